#include "converter/scenery_text_output.h"

#include "converter/scenery_line.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype CHUNK_SIZE = 1 << 20;

// A write that stops short without an error of its own: what that means.
QString shortWriteReason()
{
    return QStringLiteral("Only a part of the lines could be written: the disk may be full.");
}

} // namespace

SceneryTextOutput::SceneryTextOutput(const QString& path)
    : m_path(path)
    , m_file(path)
{}

SceneryTextOutput::~SceneryTextOutput()
{
    discard();
}

bool SceneryTextOutput::open(Mode mode)
{
    m_mode = mode;
    m_existedBefore = QFileInfo::exists(m_path);
    m_buffer.reserve(CHUNK_SIZE + 256);
    struct stat info = {};
    const bool present = ::stat(QFile::encodeName(m_path).constData(), &info) == 0;
    if (present && S_ISSOCK(info.st_mode)) {
        m_error = QStringLiteral("it is a socket, not a file");
        return false;
    }
    if (mode == Mode::Append)
        return openAppend();
    if (present && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        // A device or a pipe: a second file renamed into its place would put a
        // plain file where it stood, so the lines go straight into it.
        if (!openDescriptor(O_WRONLY))
            return false;
        m_direct = true;
        m_device = &m_file;
        return true;
    }
    m_replacement = std::make_unique<QSaveFile>(m_path);
    if (m_replacement->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_device = m_replacement.get();
        return true;
    }
    m_error = m_replacement->errorString();
    m_replacement.reset();
    return folderCannotHoldSecondFile() && openInPlace();
}

// Opens m_file on the path without waiting for a pipe's other end: a pipe that
// no program reads is refused at once. Unbuffered: the lines are gathered in
// m_buffer, and a failing write then shows at once, with its reason, instead
// of at some later flush.
bool SceneryTextOutput::openDescriptor(int flags)
{
    const int fd =
        ::open(QFile::encodeName(m_path).constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_error = errno == ENXIO ? QStringLiteral("no program reads from this pipe")
                                 : QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int status = fcntl(fd, F_GETFL);
    struct stat info = {};
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 || fstat(fd, &info) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    }
    QIODevice::OpenMode mode = QIODevice::Unbuffered;
    mode |= (flags & O_ACCMODE) == O_RDWR ? QIODevice::ReadWrite : QIODevice::WriteOnly;
    if (flags & O_APPEND)
        mode |= QIODevice::Append;
    if (!m_file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        m_error = m_file.errorString();
        ::close(fd);
        return false;
    }
    m_regular = S_ISREG(info.st_mode);
    return true;
}

bool SceneryTextOutput::openAppend()
{
    if (!openDescriptor(O_WRONLY | O_APPEND | O_CREAT))
        return false;
    m_direct = !m_regular;
    m_lengthAtOpen = m_regular ? m_file.size() : 0;
    m_device = &m_file;
    return true;
}

// An existing plain file that may be written, in a folder where no file may be
// created.
bool SceneryTextOutput::folderCannotHoldSecondFile() const
{
    const QFileInfo target(m_path);
    if (!target.exists() || !target.isFile() || !target.isWritable())
        return false;
    return !QFileInfo(QFileInfo(target.canonicalFilePath()).absolutePath()).isWritable();
}

bool SceneryTextOutput::openInPlace()
{
    // Read and write, which keeps the old bytes until they are written over.
    if (!openDescriptor(O_RDWR))
        return false;
    if (!m_regular) {
        m_error = QStringLiteral("it is no longer a plain file");
        m_file.close();
        return false;
    }
    // Nothing is written over before a copy of the old bytes is safe.
    m_backup = std::make_unique<OverwriteBackup>();
    if (!m_backup->take(m_file, m_path)) {
        m_error = QStringLiteral("No copy of its old contents could be kept in %1 (%2):"
                                 " it is not written over.")
                      .arg(OverwriteBackup::folder(), m_backup->errorString());
        m_backup.reset();
        m_file.close();
        return false;
    }
    m_error.clear();
    m_inPlace = true;
    m_device = &m_file;
    return true;
}

void SceneryTextOutput::writeLine(const SceneryRecord& record)
{
    if (m_failed)
        return;
    appendSceneryLine(m_buffer, record, "\r\n");
    if (m_buffer.size() >= CHUNK_SIZE)
        flushBuffer();
}

bool SceneryTextOutput::takeBack(qint64 mark)
{
    if (mark >= m_written) {
        // Still in the buffer.
        m_buffer.resize(mark - m_written);
        return true;
    }
    m_buffer.resize(0);
    if (m_direct)
        return false;
    if (m_failed)
        return true;
    const qint64 length = (m_mode == Mode::Append ? m_lengthAtOpen : 0) + mark;
    if (::ftruncate(m_device->handle(), length) != 0
        || (m_mode != Mode::Append && !m_device->seek(mark))) {
        fail(QString::fromLocal8Bit(std::strerror(errno)));
        return true;
    }
    m_written = mark;
    return true;
}

void SceneryTextOutput::flushBuffer()
{
    if (m_failed || m_buffer.isEmpty())
        return;
    m_touched = true;
    if (writeAll(*m_device, m_buffer.constData(), m_buffer.size()))
        m_written += m_buffer.size();
    // Emptied, not cleared: the buffer keeps its room for the next chunk.
    m_buffer.resize(0);
}

// Writes until every byte is out. A write that takes only a part (the disk
// filled up on the way) is followed by one for the rest, which then fails with
// the system's own reason.
bool SceneryTextOutput::writeAll(QFileDevice& device, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 n = device.write(data, size);
        if (n <= 0) {
            fail(device.error() != QFileDevice::NoError ? device.errorString()
                                                        : shortWriteReason());
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void SceneryTextOutput::fail(const QString& reason)
{
    m_failed = true;
    m_error = reason;
}

bool SceneryTextOutput::finish()
{
    if (!m_device)
        return !m_failed;
    flushBuffer();
    if (m_failed) {
        putBack();
        return false;
    }
    if (m_replacement) {
        if (!m_replacement->commit())
            fail(m_replacement->errorString());
        m_replacement.reset();
        m_device = nullptr;
        return !m_failed;
    }
    if (m_inPlace && (!m_file.resize(m_written) || ::fsync(m_file.handle()) != 0))
        fail(m_file.errorString());
    if (m_failed) {
        putBack();
        return false;
    }
    m_file.close();
    m_device = nullptr;
    if (m_file.error() != QFileDevice::NoError) {
        fail(m_file.errorString());
        return false;
    }
    // The new lines are in place: the copy of the old ones goes.
    if (m_backup)
        m_backup->remove();
    m_backup.reset();
    return true;
}

void SceneryTextOutput::discard()
{
    if (m_device)
        putBack();
}

// Leaves the file as it was before open().
void SceneryTextOutput::putBack()
{
    m_buffer.clear();
    if (m_replacement) {
        // The old file was never touched; the second one goes.
        m_replacement->cancelWriting();
        m_replacement.reset();
    } else if (m_direct) {
        // What went into a device or a pipe cannot be taken back.
        m_file.close();
    } else if (m_inPlace) {
        // The old bytes go back where they stood, and the file is cut to
        // their length. Where that fails, the copy stays for the user.
        const bool restored = !m_touched || m_backup->restoreInto(m_file);
        if (restored)
            m_backup->remove();
        else
            m_error += QStringLiteral(" The old lines could not all be put back; they are in %1.")
                           .arg(m_backup->path());
        m_backup.reset();
        m_file.close();
    } else {
        if (m_existedBefore)
            m_file.resize(m_lengthAtOpen);
        m_file.close();
        if (!m_existedBefore)
            QFile::remove(m_path);
    }
    m_device = nullptr;
}
