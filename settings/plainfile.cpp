/*
 * Opens plain files for reading by descriptor and copies byte ranges between two open descriptors.
 * Opening does not wait, then asks the descriptor itself what it stands for, and keeps it only
 * when every step succeeded. The copy alternates between finding a stretch of data and moving it
 * at explicit offsets. Both report failures as text built from errno.
 */
#include "settings/plainfile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 COPY_CHUNK = 1 << 20;

// Takes the error as a value, so a caller can save errno before another call changes it.
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString notAPlainFileReason(unsigned mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe (FIFO), not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    if (S_ISDIR(mode))
        return QStringLiteral("it is a directory");
    return {};
}

PlainFileForReading::PlainFileForReading(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK lets the open of a pipe without a writer return at once; O_CLOEXEC keeps the
    // descriptor from programs started later.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved now, because the stat() below may overwrite errno.
        const int error = errno;
        m_missing = error == ENOENT;
        // A socket cannot be opened at all: say what it is.
        struct stat info = {};
        if (::stat(name.constData(), &info) == 0)
            m_error = notAPlainFileReason(info.st_mode);
        if (m_error.isEmpty())
            m_error = systemError(error);
        return;
    }
    struct stat info = {};
    // Asks the open descriptor, not the name, which could stand for another file by now.
    if (fstat(fd, &info) != 0) {
        m_error = systemError(errno);
        ::close(fd);
        return;
    }
    m_error = notAPlainFileReason(info.st_mode);
    // Waiting was to be avoided only while opening, so that one flag is taken off and the others
    // are kept.
    const int flags = fcntl(fd, F_GETFL);
    if (m_error.isEmpty() && (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
        m_error = systemError(errno);
    if (!m_error.isEmpty()) {
        ::close(fd);
        return;
    }
    // Set last: the failing paths above have closed the descriptor themselves, and the destructor
    // closes only one stored here.
    m_fd = fd;
    m_size = info.st_size;
}

PlainFileForReading::~PlainFileForReading()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool copyRangeKeepingHoles(int from, qint64 fromOffset, int to, qint64 toOffset, qint64 length,
                           QString* error)
{
    // At least one byte, so the buffer is not empty even for a length of 0.
    std::vector<char> chunk(std::size_t(std::min(COPY_CHUNK, std::max<qint64>(length, 1))));
    const qint64 end = fromOffset + length;
    qint64 at = fromOffset;
    while (at < end) {
        // The next stretch of data, and where it ends; a file system that
        // cannot tell holes gives all of it as data.
        off_t data = lseek(from, off_t(at), SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break; // nothing but a hole up to the end
            // EINVAL means that this kind of seek is not supported; the rest then counts as data.
            if (errno != EINVAL) {
                *error = systemError(errno);
                return false;
            }
            data = off_t(at);
        }
        if (data >= end)
            break;
        off_t hole = lseek(from, data, SEEK_HOLE);
        if (hole < 0)
            hole = off_t(end);
        // The stretch may run past the range asked for, so it is cut at `end`.
        const qint64 stretchEnd = std::min<qint64>(hole, end);
        for (qint64 pos = data; pos < stretchEnd;) {
            const qint64 want = std::min<qint64>(qint64(chunk.size()), stretchEnd - pos);
            const ssize_t n = ::pread(from, chunk.data(), std::size_t(want), off_t(pos));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                *error = systemError(errno);
                return false;
            }
            if (n == 0) {
                *error = QStringLiteral("the file became shorter while it was copied");
                return false;
            }
            // pwrite() may take fewer bytes than offered. With fromOffset 100 and toOffset 0, the
            // byte at 150 lands at 50.
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::pwrite(to, chunk.data() + done, std::size_t(n - done),
                                           off_t(toOffset + pos - fromOffset + done));
                if (w < 0 && errno == EINTR)
                    continue;
                // A result of 0 is a failure too, or this loop would never end.
                if (w <= 0) {
                    *error = w < 0 ? systemError(errno) : QStringLiteral("the disk may be full");
                    return false;
                }
                done += w;
            }
            pos += n;
        }
        at = stretchEnd;
    }
    // A hole at the end is not written: the length makes it.
    struct stat info = {};
    if (fstat(to, &info) != 0) {
        *error = systemError(errno);
        return false;
    }
    // Only lengthens: a target that is already longer keeps its size.
    if (info.st_size < toOffset + length && ftruncate(to, off_t(toOffset + length)) != 0) {
        *error = systemError(errno);
        return false;
    }
    return true;
}
