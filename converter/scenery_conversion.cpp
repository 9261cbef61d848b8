#include "converter/scenery_conversion.h"

#include <QFile>

SceneryFileResult convertSceneryFile(const QString& path, SceneryKinds kinds,
                                     SceneryTextOutput& output)
{
    SceneryFileResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = SceneryFileResult::Outcome::Unreadable;
        result.error = file.errorString();
        return result;
    }
    // The whole file is read before any line is written, so an output file
    // that is also among the inputs never reads back its own new lines.
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.outcome = SceneryFileResult::Outcome::Unreadable;
        result.error = file.errorString();
        return result;
    }
    file.close();
    const WalkEnd end = decodeSceneryFile(
        data, kinds, [&output](const SceneryRecord& record) { output.writeLine(record); });
    if (end == WalkEnd::DataEnded)
        result.outcome = SceneryFileResult::Outcome::EndedEarly;
    else if (end == WalkEnd::TooManyRepeats)
        result.outcome = SceneryFileResult::Outcome::Repeats;
    return result;
}
