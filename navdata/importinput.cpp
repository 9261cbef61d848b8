/*
 * Stands between a file on disk and the record readers: openInputFile lets only regular files
 * through, inputEncoding judges the first bytes, and two read-only devices wrap the source.
 * BoundedInput limits how many bytes are taken and remembers a failure, and Utf16Input converts to
 * UTF-8, so that the readers behind it deal with 8-bit text only. They can be stacked, with the
 * bound underneath counting raw bytes.
 */
#include "navdata/importinput.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 UTF16_CHUNK_BYTES = 64 * 1024;

} // namespace

// A negative bound counts as zero. The device opens itself, so it can be read as soon as it is
// built; the source must be open already and outlive it.
BoundedInput::BoundedInput(QIODevice& source, qint64 bound)
    : m_source(source)
    , m_bound(std::max<qint64>(bound, 0))
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool BoundedInput::isSequential() const
{
    return m_source.isSequential();
}

qint64 BoundedInput::size() const
{
    return isSequential() ? 0 : m_bound;
}

qint64 BoundedInput::readData(char* data, qint64 maxSize)
{
    if (m_stopped)
        return 0;
    // With a bound of 65536 and 65000 bytes read, a request for 4096 is cut to 536. After that the
    // result is 0, which readers take for the end of the file.
    const qint64 wanted = std::min(maxSize, m_bound - m_read);
    if (wanted <= 0)
        return 0;
    const qint64 read = m_source.read(data, wanted);
    if (read < 0) {
        m_failed = true;
        setErrorString(m_source.errorString());
        return -1;
    }
    m_read += read;
    return read;
}

InputEncoding inputEncoding(QByteArrayView head)
{
    if (head.startsWith("\xFF\xFE"))
        return InputEncoding::Utf16LittleEndian;
    if (head.startsWith("\xFE\xFF"))
        return InputEncoding::Utf16BigEndian;
    if (head.isEmpty())
        return InputEncoding::LineByLine;
    // All zeros must be caught here: the test below wants one half of the pairs nearly free of
    // zeros, so such a file would pass as 8-bit text.
    if (std::all_of(head.begin(), head.end(), [](char c) { return c == 0; }))
        return InputEncoding::ZeroBytes;
    // Text in UTF-16 without a mark, as some programs write it, has a zero
    // byte beside nearly every character: the even or the odd bytes are
    // zeros, the others are not. Text in an 8-bit encoding has none.
    const qsizetype pairs = head.size() / 2;
    if (pairs < 2)
        return InputEncoding::LineByLine;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i + 1 < head.size(); i += 2) {
        evenZeros += head[i] == 0;
        oddZeros += head[i + 1] == 0;
    }
    // At least three quarters and at most one quarter, in whole numbers. "N45," in little endian
    // has 4 pairs with 4 odd zeros and no even ones: 16 >= 12 and 0 <= 4, so it is UTF-16.
    const auto most = [pairs](qsizetype n) { return 4 * n >= 3 * pairs; };
    const auto few = [pairs](qsizetype n) { return 4 * n <= pairs; };
    if ((most(evenZeros) && few(oddZeros)) || (most(oddZeros) && few(evenZeros)))
        return InputEncoding::Utf16WithoutMark;
    return InputEncoding::LineByLine;
}

Utf16Input::Utf16Input(QIODevice& source, QStringConverter::Encoding encoding)
    : m_source(source)
    , m_decoder(encoding)
    , m_chunk(UTF16_CHUNK_BYTES, Qt::Uninitialized)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 Utf16Input::readData(char* data, qint64 maxSize)
{
    // A loop, because a chunk can decode to nothing, such as a single byte that is half a
    // character; returning 0 then would look like the end. The decoder keeps that half for the
    // next chunk.
    while (m_pendingFrom == m_pending.size()) {
        const qint64 read = m_source.read(m_chunk.data(), m_chunk.size());
        if (read < 0) {
            setErrorString(m_source.errorString());
            return -1;
        }
        if (read == 0)
            return 0;
        m_pending = QString(m_decoder.decode(QByteArrayView(m_chunk.constData(), read))).toUtf8();
        m_pendingFrom = 0;
    }
    // What does not fit stays in m_pending for the next call, so a UTF-8 character may be split
    // between two calls.
    const qint64 n = std::min<qint64>(maxSize, m_pending.size() - m_pendingFrom);
    std::memcpy(data, m_pending.constData() + m_pendingFrom, std::size_t(n));
    m_pendingFrom += n;
    return n;
}

namespace {

// What a file that is not a regular file is, for the message.
QString fileKind(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    return QStringLiteral("no regular file");
}

} // namespace

QString openInputFile(const QString& path, const QString& shownName, QFile& file)
{
    const auto cannotOpen = [&shownName](int error) {
        return QStringLiteral("The file %1 cannot be opened:\n%2.")
            .arg(shownName, QString::fromLocal8Bit(std::strerror(error)));
    };
    const auto notAFile = [&shownName](mode_t mode) {
        return QStringLiteral("%1 is %2, not a file of navaids: it cannot be imported.")
            .arg(shownName, fileKind(mode));
    };
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang the window before its
    // kind could be tested. O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, since the stat below can overwrite errno.
        const int error = errno;
        // A socket cannot be opened at all; say what it is all the same.
        struct stat info
        {};
        if (::stat(name.constData(), &info) == 0 && S_ISSOCK(info.st_mode))
            return notAFile(info.st_mode);
        return cannotOpen(error);
    }
    struct stat info
    {};
    // Asks the open descriptor and not the path, so the file tested is the one read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return cannotOpen(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return notAFile(info.st_mode);
    }
    // Non-blocking mode was needed only for the opening and is taken off again. Once file.open
    // succeeds, the QFile owns the descriptor and closes it; until then each failing path has to
    // close it.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int error = errno;
        ::close(fd);
        return cannotOpen(error);
    }
    return {};
}
