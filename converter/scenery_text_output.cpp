#include "converter/scenery_text_output.h"

#include "converter/scenery_line.h"

#include <QFileInfo>

namespace {

constexpr qsizetype CHUNK_SIZE = 1 << 20;

} // namespace

SceneryTextOutput::SceneryTextOutput(const QString& path)
    : m_file(path)
{}

SceneryTextOutput::~SceneryTextOutput()
{
    if (m_file.isOpen())
        finish();
}

bool SceneryTextOutput::open(Mode mode)
{
    m_existedBefore = QFileInfo::exists(m_file.fileName());
    // Unbuffered: the lines are gathered in m_buffer, and a failing write then
    // shows at once instead of at some later flush.
    const QIODevice::OpenMode how =
        QIODevice::WriteOnly | QIODevice::Unbuffered
        | (mode == Mode::Append ? QIODevice::Append : QIODevice::Truncate);
    if (!m_file.open(how)) {
        m_error = m_file.errorString();
        return false;
    }
    m_lengthAtOpen = mode == Mode::Append ? m_file.size() : 0;
    m_buffer.reserve(CHUNK_SIZE + 256);
    return true;
}

void SceneryTextOutput::writeLine(const SceneryRecord& record)
{
    if (m_failed)
        return;
    appendSceneryLine(m_buffer, record);
    m_buffer += "\r\n";
    if (m_buffer.size() >= CHUNK_SIZE)
        flushBuffer();
}

void SceneryTextOutput::flushBuffer()
{
    if (m_failed || m_buffer.isEmpty())
        return;
    const qint64 written = m_file.write(m_buffer);
    if (written != m_buffer.size())
        fail(m_file.errorString());
    m_buffer.clear();
}

void SceneryTextOutput::fail(const QString& reason)
{
    m_failed = true;
    m_error = reason;
}

bool SceneryTextOutput::finish()
{
    if (!m_file.isOpen())
        return !m_failed;
    flushBuffer();
    if (!m_failed && !m_file.flush())
        fail(m_file.errorString());
    if (m_failed) {
        if (m_existedBefore)
            m_file.resize(m_lengthAtOpen);
        m_file.close();
        if (!m_existedBefore)
            m_file.remove();
        return false;
    }
    m_file.close();
    if (m_file.error() != QFileDevice::NoError) {
        fail(m_file.errorString());
        return false;
    }
    return true;
}
