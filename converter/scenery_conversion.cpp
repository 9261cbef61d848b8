#include "converter/scenery_conversion.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Stations written between two hand-backs of the mapped pages read so far:
// often enough that the pages held stay a few megabytes, rarely enough that
// reading them again costs nothing to speak of.
constexpr qint64 STATIONS_PER_RELEASE = 1 << 12;

constexpr qint64 READ_CHUNK = 1 << 20;

std::function<void(const QString&)> g_openedHook;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why a file of this kind is not read as a scenery file, or empty.
QString notAFileReason(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe (FIFO), not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    return {};
}

} // namespace

bool FileStamp::operator==(const FileStamp& o) const
{
    return device == o.device && inode == o.inode && size == o.size && modifiedSec == o.modifiedSec
           && modifiedNsec == o.modifiedNsec && changedSec == o.changedSec
           && changedNsec == o.changedNsec;
}

FileHandle::~FileHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FileStamp FileHandle::stamp() const
{
    FileStamp stamp;
    struct stat info = {};
    if (m_fd < 0 || fstat(m_fd, &info) != 0)
        return stamp;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedSec = info.st_mtim.tv_sec;
    stamp.modifiedNsec = info.st_mtim.tv_nsec;
    stamp.changedSec = info.st_ctim.tv_sec;
    stamp.changedNsec = info.st_ctim.tv_nsec;
    return stamp;
}

bool SceneryInput::changedSinceOpened() const
{
    if (m_changed || m_mapped.cutSeen())
        return true;
    return m_handle.fd() >= 0 && m_handle.stamp() != m_opened;
}

SceneryInput readSceneryInput(const QString& path, SceneryInput::Reading reading, qint64 maxWhole)
{
    SceneryInput input;
    // Without blocking: a pipe would wait here for a writer that never comes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A socket cannot be opened at all: say what it is.
        struct stat info = {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0)
            input.m_error = notAFileReason(info.st_mode);
        if (input.m_error.isEmpty())
            input.m_error = systemError(error);
        return input;
    }
    input.m_handle = FileHandle(fd);
    struct stat info = {};
    if (fstat(fd, &info) != 0) {
        input.m_error = systemError(errno);
        return input;
    }
    input.m_error = notAFileReason(info.st_mode);
    if (!input.m_error.isEmpty())
        return input;
    if (S_ISDIR(info.st_mode)) {
        input.m_error = QStringLiteral("file to open is a directory");
        return input;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        input.m_error = systemError(errno);
        return input;
    }
    input.m_opened = input.m_handle.stamp();
    if (g_openedHook)
        g_openedHook(path);

    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        input.m_error = file.errorString();
        return input;
    }
    // The mapping stays valid after the file is closed.
    if (reading == SceneryInput::Reading::Mapped && input.m_mapped.map(file)) {
        input.m_readable = true;
        return input;
    }
    // The whole file is read before any of its lines is written, in pieces,
    // so that a file that never ends stops at the bound.
    QByteArray whole;
    for (;;) {
        const qint64 room = maxWhole - whole.size();
        const qsizetype at = whole.size();
        const qint64 piece = std::min(READ_CHUNK, room + 1);
        whole.resize(at + piece);
        const qint64 n = file.read(whole.data() + at, piece);
        if (n < 0) {
            input.m_error = file.errorString();
            return input;
        }
        whole.resize(at + n);
        if (n == 0)
            break;
        if (whole.size() > maxWhole) {
            input.m_error =
                QStringLiteral("it holds more than %1 bytes, more than is read of a file")
                    .arg(maxWhole);
            return input;
        }
    }
    input.m_whole = std::move(whole);
    // What was read is a copy: later changes of the file no longer matter.
    input.m_changed = input.m_handle.stamp() != input.m_opened;
    file.close();
    input.m_handle = FileHandle();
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
    // Where this file's lines begin, to take them out again when the file
    // turns out to have changed under the reading.
    const qint64 mark = output.mark();
    bool changed = input.changedSinceOpened();
    const WalkResult walk =
        changed ? WalkResult{}
                : decodeSceneryFile(input.data(), kinds, [&](const SceneryRecord& record) {
                      // A station read across the place where the file was cut
                      // would carry zero bytes that were never the file's: from
                      // there on nothing is written.
                      if (input.cutSeen())
                          return;
                      output.writeLine(record);
                      if (++result.stations % STATIONS_PER_RELEASE == 0)
                          input.releasePages();
                  });
    input.releasePages();
    result.stoppedAt = walk.offset;
    result.stoppedIn = walk.part;
    changed = changed || input.changedSinceOpened();
    if (changed) {
        result.outcome = SceneryFileResult::Outcome::Changed;
        result.linesLeft = !output.takeBack(mark);
        result.stoppedAt = -1;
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
    case SceneryFileResult::Outcome::Changed:
        return result.linesLeft
                   ? QStringLiteral("  Changed while it was read: not converted, but a part of"
                                    " its lines had already been written.")
                   : QStringLiteral("  Changed while it was read: not converted.");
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

namespace sceneryinput_testing {

void setOpenedHook(std::function<void(const QString&)> hook)
{
    g_openedHook = std::move(hook);
}

} // namespace sceneryinput_testing
