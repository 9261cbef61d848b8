#include "converter/scenery_text_output.h"

#include "converter/scenery_line.h"

#include <QFileInfo>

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
    // Unbuffered: the lines are gathered in m_buffer, and a failing write then
    // shows at once, with its reason, instead of at some later flush.
    if (mode == Mode::Append) {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            m_error = m_file.errorString();
            return false;
        }
        m_lengthAtOpen = m_file.size();
        m_device = &m_file;
        return true;
    }
    const QFileInfo target(m_path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        // A device or a pipe: a second file renamed into its place would put a
        // plain file where it stood, so the lines go straight into it.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            m_error = m_file.errorString();
            return false;
        }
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
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        m_error = m_file.errorString();
        return false;
    }
    m_oldBytes = m_file.readAll();
    if (m_file.error() != QFileDevice::NoError || !m_file.seek(0)) {
        m_error = m_file.errorString();
        m_file.close();
        m_oldBytes.clear();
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
    if (m_inPlace && !m_file.resize(m_written))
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
        if (m_touched) {
            // The old bytes go back where they stood, into room the file
            // already has, and the file is cut to its old length.
            const QString reason = m_error;
            const bool restored = m_file.seek(0)
                                  && writeAll(m_file, m_oldBytes.constData(), m_oldBytes.size())
                                  && m_file.resize(m_oldBytes.size());
            m_error = reason;
            if (!restored)
                m_error += QStringLiteral(" The old lines could not all be put back.");
        }
        m_file.close();
    } else {
        if (m_existedBefore)
            m_file.resize(m_lengthAtOpen);
        m_file.close();
        if (!m_existedBefore)
            m_file.remove();
    }
    m_oldBytes.clear();
    m_device = nullptr;
}
