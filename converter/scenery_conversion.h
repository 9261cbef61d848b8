#pragma once
// One scenery file converted into the output: decoded, and every station of a
// wanted kind written as its line.

#include "converter/mapped_file.h"
#include "converter/scenery_file.h"
#include "converter/scenery_text_output.h"

#include <QByteArray>
#include <QString>

// A scenery file's bytes, or why it could not be read. A plain file is mapped
// into memory (see MappedFile), so that a file of any size takes no more
// memory than a small one; a pipe or a device, or a file that cannot be
// mapped, is read whole.
class SceneryInput
{
public:
    enum class Reading
    {
        Mapped, // mapped where it can be
        Whole   // read whole now, as it is before anything else changes it
    };

    bool readable() const { return m_readable; }
    QString error() const { return m_error; }
    QByteArrayView data() const { return m_mapped.isMapped() ? m_mapped.data() : m_whole; }

    // Gives back the memory of the mapped pages read so far.
    void releasePages() const { m_mapped.releasePages(); }
    // Whether a mapped file has been seen cut shorter while it is read, and
    // where, or -1.
    bool cutSeen() const { return m_mapped.cutSeen(); }
    qint64 cutAt() const { return m_mapped.cutAt(); }

private:
    friend SceneryInput readSceneryInput(const QString& path, Reading reading);

    bool m_readable = false;
    QString m_error;
    MappedFile m_mapped;
    QByteArray m_whole;
};

SceneryInput readSceneryInput(const QString& path,
                              SceneryInput::Reading reading = SceneryInput::Reading::Mapped);

struct SceneryFileResult
{
    enum class Outcome
    {
        Converted,    // every list ended where it should
        EndedEarly,   // converted up to where the file ended in the middle of a list
        CutWhileRead, // converted up to where another program cut the file shorter
        Repeats,      // converted until its lists had been walked again too often
        Unreadable    // could not be opened or read; nothing was written for it
    };
    Outcome outcome = Outcome::Converted;
    QString error;       // why the file could not be read
    qint64 stations = 0; // lines written for it
    // Where the walk stopped when it did not complete: the offset of the part
    // it could not read whole, or from which the file had been cut.
    qint64 stoppedAt = -1;
    SceneryPart stoppedIn = SceneryPart::None;
};

SceneryFileResult convertSceneryInput(const SceneryInput& input, SceneryKinds kinds,
                                      SceneryTextOutput& output);
SceneryFileResult convertSceneryFile(const QString& path, SceneryKinds kinds,
                                     SceneryTextOutput& output);

// The progress list's line for a file whose walk did not complete, without
// the file's name: "  Ends early at byte 1234 (VOR entry): stations may be
// missing." Empty for a file converted whole or not read at all.
QString sceneryFileEndText(const SceneryFileResult& result);
