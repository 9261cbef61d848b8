#pragma once
// One scenery file converted into the output: decoded, and every station of a
// wanted kind written as its line.

#include "converter/mapped_file.h"
#include "converter/scenery_file.h"
#include "converter/scenery_text_output.h"

#include <QByteArray>
#include <QString>
#include <functional>

// What tells one state of a file from another: which file it is, its size,
// and when it was last written or changed, to the nanosecond.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedSec = 0;
    qint64 modifiedNsec = 0;
    qint64 changedSec = 0;
    qint64 changedNsec = 0;

    bool operator==(const FileStamp& o) const;
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

// An open file descriptor of our own, closed with the object.
class FileHandle
{
public:
    FileHandle() = default;
    explicit FileHandle(int fd)
        : m_fd(fd)
    {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int fd() const { return m_fd; }
    // The file's stamp now; size -1 when it cannot be learnt.
    FileStamp stamp() const;

private:
    int m_fd = -1;
};

// A scenery file's bytes, or why it could not be read. A plain file is mapped
// into memory (see MappedFile), so that a file of any size takes no more
// memory than a small one; a file that cannot be mapped is read whole, up to
// a bound. A pipe, a socket or a device is refused: opening or reading one
// could wait for ever or never end.
//
// The file's stamp is taken when it is opened; a file whose stamp differs
// after it has been read (another program wrote it or cut it meanwhile), or
// whose mapping met a page the file no longer has, is reported as changed:
// nothing read from it can be trusted.
class SceneryInput
{
public:
    enum class Reading
    {
        Mapped, // mapped where it can be
        Whole   // read whole now, as it is before anything else changes it
    };

    // What a whole read takes at most.
    static constexpr qint64 MAX_WHOLE_READ = qint64(2) << 30;

    bool readable() const { return m_readable; }
    QString error() const { return m_error; }
    QByteArrayView data() const { return m_mapped.isMapped() ? m_mapped.data() : m_whole; }

    // Gives back the memory of the mapped pages read so far.
    void releasePages() const { m_mapped.releasePages(); }
    // Whether a mapped file has been seen cut shorter while it is read.
    bool cutSeen() const { return m_mapped.cutSeen(); }
    // Whether the file is no longer as it was when it was opened, or changed
    // while it was read whole.
    bool changedSinceOpened() const;

private:
    friend SceneryInput readSceneryInput(const QString& path, Reading reading, qint64 maxWhole);

    bool m_readable = false;
    bool m_changed = false;
    QString m_error;
    FileHandle m_handle;
    FileStamp m_opened;
    MappedFile m_mapped;
    QByteArray m_whole;
};

SceneryInput readSceneryInput(const QString& path,
                              SceneryInput::Reading reading = SceneryInput::Reading::Mapped,
                              qint64 maxWhole = SceneryInput::MAX_WHOLE_READ);

struct SceneryFileResult
{
    enum class Outcome
    {
        Converted,  // every list ended where it should
        EndedEarly, // converted up to where the file ended in the middle of a list
        Changed,    // another program wrote or cut it while it was read: its lines
                    // were taken out of the output again
        Repeats,    // converted until its lists had been walked again too often
        Unreadable  // could not be opened or read; nothing was written for it
    };
    Outcome outcome = Outcome::Converted;
    QString error;       // why the file could not be read
    qint64 stations = 0; // lines written for it
    // Changed: its lines could not all be taken back (they went into a pipe).
    bool linesLeft = false;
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
// missing.", "  Changed while it was read: not converted." Empty for a file
// converted whole or not read at all.
QString sceneryFileEndText(const SceneryFileResult& result);

namespace sceneryinput_testing {
// Called with the path of each scenery file right after its stamp is taken,
// before it is read: a test changes the file there as another program would.
void setOpenedHook(std::function<void(const QString& path)> hook);
} // namespace sceneryinput_testing
