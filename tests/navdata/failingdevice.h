#pragma once
// A device that delivers `goodBytes` of its bytes and then fails every read,
// as a disk or a network share does when it goes away during a read.

#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <utility>

class FailingDevice final : public QIODevice
{
public:
    FailingDevice(QByteArray bytes, qint64 goodBytes)
        : m_bytes(std::move(bytes))
        , m_good(goodBytes)
    {
        open(QIODevice::ReadOnly);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_pos >= m_good)
            return -1;
        const qint64 n = std::min(maxSize, m_good - m_pos);
        std::memcpy(data, m_bytes.constData() + m_pos, static_cast<std::size_t>(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_good;
    qint64 m_pos = 0;
};
