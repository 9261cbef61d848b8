#include "settings/settingsfile.h"

#include "settings/plainfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <optional>

namespace {

QString shownName(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString readFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("The settings file %1 could not be read: %2")
        .arg(shownName(path), reason);
}

QString writeFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("The settings could not be saved to %1: %2").arg(shownName(path), reason);
}

// Bytes of an old file to copy after the new head: `length` of them from
// `from` in the file open as `fd`.
struct OldTail
{
    int fd = -1;
    qint64 from = 0;
    qint64 length = 0;
};

// Writes `head`, then the old tail by ranges with its holes kept (a huge,
// mostly empty file costs neither memory nor disk), into a new file that
// replaces the old one only once it is complete, so a crash or a full disk
// never leaves it damaged or shortened.
QString writeSafely(const QString& path, const QByteArray& head, const OldTail& tail)
{
    if (QFileInfo(path).isDir())
        return writeFailure(path, QStringLiteral("a directory of that name is in the way"));
    QSaveFile file(path);
    // Unbuffered, and written until every byte is out: a write that fails
    // shows here with its reason. Buffered, it would fail only in the flush
    // inside commit(), which then still puts the cut-short file in place of
    // the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return writeFailure(path, file.errorString());
    for (qint64 written = 0; written < head.size();) {
        const qint64 n = file.write(head.constData() + written, head.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return writeFailure(path, reason);
        }
        written += n;
    }
    QString reason;
    if (tail.length > 0
        && !copyRangeKeepingHoles(tail.fd, tail.from, file.handle(), head.size(), tail.length,
                                  &reason)) {
        file.cancelWriting();
        return writeFailure(path, reason);
    }
    if (!file.commit())
        return writeFailure(path, file.errorString());
    return QString();
}

} // namespace

SettingsFileRead readSettingsFile(const QString& path)
{
    // Never waits: a pipe in the file's place is refused, not opened.
    const PlainFileForReading plain(path);
    if (plain.missing())
        return {};
    if (!plain.isOpen())
        return {.error = readFailure(path, plain.error())};
    QFile file;
    if (!file.open(plain.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {.error = readFailure(path, file.errorString())};
    // The record and the longest extension block a header can announce;
    // whatever follows is no concern of the load.
    const QByteArray bytes = file.read(SETTINGS_RECORD_SIZE + SETTINGS_EXTENSION_MAX_SIZE);
    if (file.error() != QFileDevice::NoError)
        return {.error = readFailure(path, file.errorString())};
    const QByteArrayView afterRecord =
        QByteArrayView(bytes).sliced(std::min(bytes.size(), SETTINGS_RECORD_SIZE));
    return {.record = unpackSettingsRecord(bytes),
            .extension = unpackSettingsExtension(afterRecord).extension};
}

QString writeSettingsFile(const QString& path, const SettingsRecord& record, OldBlock oldBlock)
{
    const QFileInfo target(path);
    if (target.isDir())
        return writeFailure(path, QStringLiteral("a directory of that name is in the way"));

    // What an existing file holds after the record stays where it is. When
    // the old file cannot be read (or is a pipe or a device) it is left alone
    // rather than cut short.
    std::optional<PlainFileForReading> old;
    OldTail tail;
    if (target.exists()) {
        old.emplace(path);
        if (!old->isOpen())
            return writeFailure(path, old->error());
        if (old->size() > SETTINGS_RECORD_SIZE) {
            tail.fd = old->fd();
            tail.from = SETTINGS_RECORD_SIZE;
            if (oldBlock == OldBlock::Drop) {
                QFile head;
                if (!head.open(old->fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
                    || !head.seek(SETTINGS_RECORD_SIZE))
                    return writeFailure(path, head.errorString());
                const QByteArray block = head.read(SETTINGS_EXTENSION_MAX_SIZE);
                if (head.error() != QFileDevice::NoError)
                    return writeFailure(path, head.errorString());
                tail.from += unpackSettingsExtension(block).size;
            }
            tail.length = std::max<qint64>(old->size() - tail.from, 0);
        }
    }
    return writeSafely(path, packSettingsRecord(record), tail);
}

QString writeWholeSettingsFile(const QString& path, const QByteArray& bytes)
{
    return writeSafely(path, bytes, {});
}
