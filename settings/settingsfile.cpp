#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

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
    if (!QFileInfo::exists(path))
        return {};
    if (QFileInfo(path).isDir())
        return {.error = readFailure(path, QStringLiteral("it is a directory"))};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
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
    // the old file cannot be read it is left alone rather than cut short.
    QByteArray tail;
    if (target.exists()) {
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly))
            return writeFailure(path, old.errorString());
        const QByteArray oldBytes = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return writeFailure(path, old.errorString());
        if (oldBytes.size() > SETTINGS_RECORD_SIZE) {
            tail = oldBytes.mid(SETTINGS_RECORD_SIZE);
            if (oldBlock == OldBlock::Drop)
                tail.remove(0, unpackSettingsExtension(tail).size);
        }
    }
    return writeWholeSettingsFile(path, packSettingsRecord(record) + tail);
}

QString writeWholeSettingsFile(const QString& path, const QByteArray& bytes)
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
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return writeFailure(path, reason);
        }
        written += n;
    }
    if (!file.commit())
        return writeFailure(path, file.errorString());
    return QString();
}
