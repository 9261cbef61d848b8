#pragma once
// What the import reads of a file before it cuts it into lines: never more
// than the file held when it was opened (a file that keeps growing, a device
// that never ends), and a file in UTF-16 turned into the UTF-8 the line
// reading knows.

#include <QByteArrayView>
#include <QIODevice>
#include <QStringDecoder>

// Bytes of a file that tells no size (a pipe, a file of /proc) read at most.
inline constexpr qint64 UNSIZED_INPUT_MAX_BYTES = qint64(2) * 1024 * 1024 * 1024;

// At most `bound` bytes of `source`, read through without a buffer of its
// own. Sequential when the source is.
class BoundedInput final : public QIODevice
{
public:
    BoundedInput(QIODevice& source, qint64 bound);

    bool isSequential() const override;
    qint64 size() const override;
    // True once all `bound` bytes have been read.
    bool reachedBound() const { return m_read >= m_bound; }
    // Every later read finds the end.
    void stop() { m_stopped = true; }
    // True once a read of the source failed.
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& m_source;
    qint64 m_bound;
    qint64 m_read = 0;
    bool m_stopped = false;
    bool m_failed = false;
};

// How the bytes of a file are to be read, told by its first bytes.
enum class InputEncoding
{
    LineByLine,        // each line UTF-8 when it is valid UTF-8, else Windows-1252
    Utf16LittleEndian, // begins with the byte order mark FF FE
    Utf16BigEndian,    // begins with FE FF
    Utf16WithoutMark,  // half its bytes zero, all on one side: refused
    ZeroBytes,         // nothing but zero bytes: no text at all, refused
};
// How many first bytes of a file tell its encoding.
inline constexpr qint64 ENCODING_SAMPLE_BYTES = 4096;
// From the first ENCODING_SAMPLE_BYTES bytes of a file (or fewer).
InputEncoding inputEncoding(QByteArrayView head);

// The UTF-16 text of `source` as UTF-8, byte order mark dropped.
class Utf16Input final : public QIODevice
{
public:
    Utf16Input(QIODevice& source, QStringConverter::Encoding encoding);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& m_source;
    QStringDecoder m_decoder;
    QByteArray m_pending; // converted, not yet read
    qsizetype m_pendingFrom = 0;
    QByteArray m_chunk;
};

class QFile;

// Opens `path` for reading into `file` without ever blocking: opened with
// O_NONBLOCK, so that a named pipe without a writer cannot hold the window,
// and refused unless it is a regular file (a pipe, a socket, a device or a
// folder gives no navaid file and may never end); for a regular file the
// flag is cleared again. The empty text on success, otherwise the message
// that names the file (`shownName`) and what is wrong.
QString openInputFile(const QString& path, const QString& shownName, QFile& file);
