#pragma once
// Small pieces the converter-window tests share: files written and read back
// whole, the progress list as lines, a folder that takes no new files, and a
// file size limit that makes writes fail as a full disk would.

#include <QByteArray>
#include <QFile>
#include <QListWidget>
#include <QStringList>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "(missing)";
    return f.readAll();
}

inline QStringList listLines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// A folder in which no file can be created while this object lives, though
// the files already in it can be written: without write permission, or, for
// root, whom permissions do not stop, marked immutable. locked() is false
// where neither works.
class LockedFolder
{
public:
    explicit LockedFolder(const QString& path)
        : m_path(QFile::encodeName(path))
    {
        if (geteuid() != 0)
            m_byPermission =
                QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        else
            m_byFlag = setImmutable(true);
        QFile probe(path + QStringLiteral("/probe"));
        m_locked = !probe.open(QIODevice::WriteOnly);
        if (!m_locked)
            probe.remove();
    }
    ~LockedFolder()
    {
        if (m_byFlag)
            setImmutable(false);
        if (m_byPermission)
            QFile::setPermissions(QFile::decodeName(m_path), QFileDevice::ReadOwner
                                                                 | QFileDevice::WriteOwner
                                                                 | QFileDevice::ExeOwner);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool locked() const { return m_locked; }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray m_path;
    bool m_byPermission = false;
    bool m_byFlag = false;
    bool m_locked = false;
};

// While it lives, a file may grow to `bytes` only: a write past that fails
// as on a full disk (the signal it would raise is ignored so that the write
// reports it).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};
