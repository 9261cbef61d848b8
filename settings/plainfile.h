#pragma once
// Files where a plain file is expected: opened without waiting (a pipe would
// hold the program in open() until a writer comes), and bytes copied from
// one to another by ranges, holes kept as holes, so that a huge, mostly empty
// file costs neither memory nor disk.

#include <QString>
#include <QtGlobal>

// An open file descriptor for reading a plain file, or why there is none: the
// name is missing, cannot be opened, or stands for a pipe, a socket, a device
// or a directory. The descriptor is closed with the object.
class PlainFileForReading
{
public:
    explicit PlainFileForReading(const QString& path);
    ~PlainFileForReading();
    PlainFileForReading(const PlainFileForReading&) = delete;
    PlainFileForReading& operator=(const PlainFileForReading&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // Whether the name was not there at all.
    bool missing() const { return m_missing; }
    // Why it is not open: "it is a pipe (FIFO), not a file", the system's reason.
    QString error() const { return m_error; }
    qint64 size() const { return m_size; }

private:
    int m_fd = -1;
    bool m_missing = false;
    qint64 m_size = 0;
    QString m_error;
};

// Why a file of this type is not read or written as a plain file, or empty for
// a plain file. `mode` is a stat() st_mode.
QString notAPlainFileReason(unsigned mode);

// Copies `length` bytes of `from`, starting at fromOffset, to `to` at
// toOffset, a megabyte at a time. The holes of `from` (where the file system
// tells them) are not written: they stay holes in `to`, which is made at
// least toOffset + length long. False with the system's reason on failure.
bool copyRangeKeepingHoles(int from, qint64 fromOffset, int to, qint64 toOffset, qint64 length,
                           QString* error);
