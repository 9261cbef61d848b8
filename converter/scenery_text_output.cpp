#include "converter/scenery_text_output.h"

#include "converter/scenery_line.h"

#include <QFileInfo>

namespace {

constexpr qsizetype ChunkSize = 1 << 20;

} // namespace

SceneryTextOutput::SceneryTextOutput(const QString &path) : file_(path) {}

SceneryTextOutput::~SceneryTextOutput()
{
    if (file_.isOpen())
        finish();
}

bool SceneryTextOutput::open(Mode mode)
{
    existedBefore_ = QFileInfo::exists(file_.fileName());
    // Unbuffered: the lines are gathered in buffer_, and a failing write then
    // shows at once instead of at some later flush.
    const QIODevice::OpenMode how =
        QIODevice::WriteOnly | QIODevice::Unbuffered
        | (mode == Mode::Append ? QIODevice::Append : QIODevice::Truncate);
    if (!file_.open(how)) {
        error_ = file_.errorString();
        return false;
    }
    lengthAtOpen_ = mode == Mode::Append ? file_.size() : 0;
    buffer_.reserve(ChunkSize + 256);
    return true;
}

void SceneryTextOutput::writeLine(const SceneryRecord &record)
{
    if (failed_)
        return;
    appendSceneryLine(buffer_, record);
    buffer_ += "\r\n";
    if (buffer_.size() >= ChunkSize)
        flushBuffer();
}

void SceneryTextOutput::flushBuffer()
{
    if (failed_ || buffer_.isEmpty())
        return;
    const qint64 written = file_.write(buffer_);
    if (written != buffer_.size())
        fail(file_.errorString());
    buffer_.clear();
}

void SceneryTextOutput::fail(const QString &reason)
{
    failed_ = true;
    error_ = reason;
}

bool SceneryTextOutput::finish()
{
    if (!file_.isOpen())
        return !failed_;
    flushBuffer();
    if (!failed_ && !file_.flush())
        fail(file_.errorString());
    if (failed_) {
        if (existedBefore_)
            file_.resize(lengthAtOpen_);
        file_.close();
        if (!existedBefore_)
            file_.remove();
        return false;
    }
    file_.close();
    if (file_.error() != QFileDevice::NoError) {
        fail(file_.errorString());
        return false;
    }
    return true;
}
