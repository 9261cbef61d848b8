/*
 * Saves a file's bytes to a copy in the cache folder before the file is written in place, so they
 * can be put back. A caller runs take() first, then restoreInto() if the writing fails, and
 * remove() once the copy is no longer needed; m_path links the three. After a crash,
 * interruptedOverwrites() finds the remaining copies by the process number in their names.
 */
#include "converter/overwrite_backup.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <limits>
#include <unistd.h>

namespace {

constexpr qint64 COPY_CHUNK = 1 << 20;
const QString NOTE_SUFFIX = QStringLiteral(".target");

// Copies from both files' current positions, so callers seek first. A write may take fewer bytes
// than offered; the inner loop then offers the rest.
bool copyAll(QFile& from, QFile& to, QString* error)
{
    QByteArray chunk(COPY_CHUNK, Qt::Uninitialized);
    for (;;) {
        const qint64 n = from.read(chunk.data(), chunk.size());
        if (n < 0) {
            *error = from.errorString();
            return false;
        }
        if (n == 0)
            return true;
        for (qint64 done = 0; done < n;) {
            const qint64 w = to.write(chunk.constData() + done, n - done);
            if (w <= 0) {
                *error = to.error() != QFileDevice::NoError
                             ? to.errorString()
                             : QStringLiteral("the disk may be full");
                return false;
            }
            done += w;
        }
    }
}

// Whether the program of this number still runs.
bool programRuns(qint64 pid)
{
    // Zero and negative numbers would make kill() address process groups instead of one process.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 delivers nothing and only checks that the process exists; EPERM means it exists but
    // belongs to another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

qint64 pidOf(const QString& name)
{
    bool ok = false;
    // "4321-a-b.bgl-Xy12Zw" gives 4321; a name without a leading number gives -1, which
    // programRuns() counts as not running.
    const qint64 pid = name.section(u'-', 0, 0).toLongLong(&ok);
    return ok ? pid : -1;
}

} // namespace

QString OverwriteBackup::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
           + QStringLiteral("/kartovo");
}

bool OverwriteBackup::take(QFile& file, const QString& targetPath)
{
    const QString dir = folder();
    const QString name = QFileInfo(targetPath).fileName();
    if (!QDir().mkpath(dir)) {
        m_error = QStringLiteral("the folder %1 cannot be made").arg(dir);
        return false;
    }
    QTemporaryFile copy(dir + u'/' + QString::number(::getpid()) + u'-' + name
                        + QStringLiteral("-XXXXXX"));
    copy.setAutoRemove(true);
    if (!copy.open()) {
        m_error = copy.errorString();
        return false;
    }
    // flush() hands Qt's buffer to the system first, since fsync() only covers what the system
    // already has.
    if (!file.seek(0) || !copyAll(file, copy, &m_error) || !copy.flush()
        || ::fsync(copy.handle()) != 0) {
        if (m_error.isEmpty())
            m_error = copy.errorString();
        return false;
    }
    QSaveFile note(copy.fileName() + NOTE_SUFFIX);
    const QByteArray target = QFileInfo(targetPath).absoluteFilePath().toUtf8();
    if (!note.open(QIODevice::WriteOnly) || note.write(target) != target.size() || !note.commit()) {
        m_error = note.errorString();
        return false;
    }
    // Until the note is committed, each early return lets the destructor delete the copy.
    copy.setAutoRemove(false);
    m_path = copy.fileName();
    // Rewinds the file, which copyAll() left at its end.
    if (!file.seek(0)) {
        m_error = file.errorString();
        remove();
        return false;
    }
    return true;
}

bool OverwriteBackup::restoreInto(QFile& file)
{
    QFile copy(m_path);
    if (!copy.open(QIODevice::ReadOnly)) {
        m_error = copy.errorString();
        return false;
    }
    // The resize drops a longer new tail: with 100 old bytes over 150 new ones, the last 50 go.
    if (!file.seek(0) || !copyAll(copy, file, &m_error) || !file.resize(copy.size())) {
        if (m_error.isEmpty())
            m_error = file.errorString();
        return false;
    }
    return true;
}

void OverwriteBackup::remove()
{
    if (m_path.isEmpty())
        return;
    // The note first: a copy without its note is never reported.
    QFile::remove(m_path + NOTE_SUFFIX);
    QFile::remove(m_path);
    m_path.clear();
}

QList<LeftBackup> interruptedOverwrites()
{
    QList<LeftBackup> left;
    const QDir dir(OverwriteBackup::folder());
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (name.endsWith(NOTE_SUFFIX) || programRuns(pidOf(name)))
            continue;
        const QString path = dir.filePath(name);
        QFile note(path + NOTE_SUFFIX);
        if (!note.open(QIODevice::ReadOnly)) {
            // A note that exists but cannot be opened keeps its copy; only a missing note marks it
            // unfinished.
            if (!note.exists())
                QFile::remove(path);
            continue;
        }
        left.append({QString::fromUtf8(note.readAll()), path});
    }
    return left;
}
