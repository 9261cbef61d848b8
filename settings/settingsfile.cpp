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

QString writeSettingsFile(const QString& path, const SettingsRecord& record,
                          const SettingsExtension& extension)
{
    const QFileInfo target(path);
    if (target.isDir())
        return writeFailure(path, QStringLiteral("a directory of that name is in the way"));

    // What an existing file holds after the record stays as it is, but for
    // an extension block of ours at its front, which the new one replaces.
    // Bytes that are not such a block (another program's, a damaged block)
    // cannot be told apart from each other and are kept, after the new block:
    // the block always sits right after the record, where the load looks for
    // it. When the old file cannot be read it is left alone rather than cut
    // short.
    // The tail is copied by ranges, its holes kept, so that a huge file
    // costs neither memory nor disk.
    std::optional<PlainFileForReading> old;
    qint64 tailFrom = 0;
    qint64 tailLength = 0;
    if (target.exists()) {
        old.emplace(path);
        if (!old->isOpen())
            return writeFailure(path, old->error());
        if (old->size() > SETTINGS_RECORD_SIZE) {
            QFile head;
            if (!head.open(old->fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
                || !head.seek(SETTINGS_RECORD_SIZE))
                return writeFailure(path, head.errorString());
            const QByteArray block = head.read(SETTINGS_EXTENSION_MAX_SIZE);
            if (head.error() != QFileDevice::NoError)
                return writeFailure(path, head.errorString());
            tailFrom = SETTINGS_RECORD_SIZE + unpackSettingsExtension(block).size;
            tailLength = std::max<qint64>(old->size() - tailFrom, 0);
        }
    }

    QSaveFile file(path);
    // Unbuffered, and written until every byte is out: a write that fails
    // shows here with its reason. Buffered, it would fail only in the flush
    // inside commit(), which then still puts the cut-short file in place of
    // the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return writeFailure(path, file.errorString());
    const QByteArray bytes = packSettingsRecord(record) + packSettingsExtension(extension);
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return writeFailure(path, reason);
        }
        written += n;
    }
    QString reason;
    if (tailLength > 0
        && !copyRangeKeepingHoles(old->fd(), tailFrom, file.handle(), bytes.size(), tailLength,
                                  &reason)) {
        file.cancelWriting();
        return writeFailure(path, reason);
    }
    if (!file.commit())
        return writeFailure(path, file.errorString());
    return QString();
}
