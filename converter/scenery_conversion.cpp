#include "converter/scenery_conversion.h"

#include <QFile>

namespace {

// Stations written between two hand-backs of the mapped pages read so far:
// often enough that the pages held stay a few megabytes, rarely enough that
// reading them again costs nothing to speak of.
constexpr qint64 STATIONS_PER_RELEASE = 1 << 12;

} // namespace

SceneryInput readSceneryInput(const QString& path, SceneryInput::Reading reading)
{
    SceneryInput input;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        input.m_error = file.errorString();
        return input;
    }
    // The mapping stays valid after the file is closed.
    if (reading == SceneryInput::Reading::Mapped && input.m_mapped.map(file)) {
        input.m_readable = true;
        return input;
    }
    // The whole file is read before any of its lines is written.
    input.m_whole = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        input.m_error = file.errorString();
        input.m_whole.clear();
        return input;
    }
    input.m_readable = true;
    return input;
}

SceneryFileResult convertSceneryInput(const SceneryInput& input, SceneryKinds kinds,
                                      SceneryTextOutput& output)
{
    SceneryFileResult result;
    if (!input.readable()) {
        result.outcome = SceneryFileResult::Outcome::Unreadable;
        result.error = input.error();
        return result;
    }
    const WalkResult walk =
        decodeSceneryFile(input.data(), kinds, [&](const SceneryRecord& record) {
            // A station read across the place where the file was cut would carry
            // zero bytes that were never the file's: from there on nothing is
            // written.
            if (input.cutSeen())
                return;
            output.writeLine(record);
            if (++result.stations % STATIONS_PER_RELEASE == 0)
                input.releasePages();
        });
    input.releasePages();
    result.stoppedAt = walk.offset;
    result.stoppedIn = walk.part;
    if (input.cutAt() >= 0) {
        // What was read after the cut were zero bytes, not the file's.
        result.outcome = SceneryFileResult::Outcome::CutWhileRead;
        result.stoppedAt = input.cutAt();
        result.stoppedIn = SceneryPart::None;
    } else if (walk.end == WalkEnd::DataEnded) {
        result.outcome = SceneryFileResult::Outcome::EndedEarly;
    } else if (walk.end == WalkEnd::TooManyRepeats) {
        result.outcome = SceneryFileResult::Outcome::Repeats;
    }
    return result;
}

SceneryFileResult convertSceneryFile(const QString& path, SceneryKinds kinds,
                                     SceneryTextOutput& output)
{
    return convertSceneryInput(readSceneryInput(path), kinds, output);
}

QString sceneryFileEndText(const SceneryFileResult& result)
{
    const QString at = QString::number(result.stoppedAt);
    const QString part = QString::fromLatin1(sceneryPartName(result.stoppedIn));
    switch (result.outcome) {
    case SceneryFileResult::Outcome::EndedEarly:
        return QStringLiteral("  Ends early at byte %1 (%2): stations may be missing.")
            .arg(at, part);
    case SceneryFileResult::Outcome::CutWhileRead:
        return QStringLiteral(
                   "  Ends early at byte %1 (the file was cut shorter while it was read):"
                   " stations may be missing.")
            .arg(at);
    case SceneryFileResult::Outcome::Repeats:
        return QStringLiteral("  Stopped at byte %1 (%2): the same lists are read again and again;"
                              " %3 stations written.")
            .arg(at, part, QString::number(result.stations));
    case SceneryFileResult::Outcome::Converted:
    case SceneryFileResult::Outcome::Unreadable:
        break;
    }
    return {};
}
