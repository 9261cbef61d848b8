#include "converter/scenery_conversion.h"

#include <QFile>

SceneryInput readSceneryInput(const QString& path)
{
    SceneryInput input;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        input.error = file.errorString();
        return input;
    }
    // The whole file is read before any of its lines is written.
    input.data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        input.error = file.errorString();
        input.data.clear();
        return input;
    }
    input.readable = true;
    return input;
}

SceneryFileResult convertSceneryInput(const SceneryInput& input, SceneryKinds kinds,
                                      SceneryTextOutput& output)
{
    SceneryFileResult result;
    if (!input.readable) {
        result.outcome = SceneryFileResult::Outcome::Unreadable;
        result.error = input.error;
        return result;
    }
    const WalkEnd end = decodeSceneryFile(input.data, kinds, [&](const SceneryRecord& record) {
        output.writeLine(record);
        ++result.stations;
    });
    if (end == WalkEnd::DataEnded)
        result.outcome = SceneryFileResult::Outcome::EndedEarly;
    else if (end == WalkEnd::TooManyRepeats)
        result.outcome = SceneryFileResult::Outcome::Repeats;
    return result;
}

SceneryFileResult convertSceneryFile(const QString& path, SceneryKinds kinds,
                                     SceneryTextOutput& output)
{
    return convertSceneryInput(readSceneryInput(path), kinds, output);
}
