#pragma once
// Small pieces the converter-window tests share: files written and read back
// whole, the progress list as lines, a folder that takes no new files, and a
// file size limit that makes writes fail as a full disk would.

#include "tests/filesizelimit.h"

#include <QByteArray>
#include <QFile>
#include <QListWidget>
#include <QStringList>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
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
