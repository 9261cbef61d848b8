#include "settings/ownsettingsfile.h"

#include "settings/plainfile.h"
#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>

namespace {

QString shownName(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The bytes of the file at `path`, or nothing with `error` set.
std::optional<QByteArray> fileBytes(const QString& path, QString& error)
{
    // Never waits: a pipe or a device in the file's place is refused.
    const PlainFileForReading plain(path);
    if (!plain.isOpen()) {
        error = plain.error();
        return std::nullopt;
    }
    QFile file;
    if (!file.open(plain.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        error = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

// The INI writer works on a copy of the file's bytes in a folder of its own:
// the file itself is only ever replaced whole, by writeWholeSettingsFile.
class IniCopy
{
public:
    explicit IniCopy(const QByteArray& bytes)
    {
        if (!m_folder.isValid()) {
            m_error = m_folder.errorString();
            return;
        }
        m_path = m_folder.filePath(QString::fromLatin1(OWN_SETTINGS_FILE_NAME));
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            m_error = file.errorString();
    }

    QString error() const { return m_error; }
    QString path() const { return m_path; }

private:
    QTemporaryDir m_folder;
    QString m_path;
    QString m_error;
};

QString readStatusText(QSettings::Status status)
{
    return status == QSettings::FormatError ? QStringLiteral("it is not in INI form")
                                            : QStringLiteral("it could not be read");
}

} // namespace

QString ownNumberText(double x)
{
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

std::optional<std::int16_t> storedBoxValue(const OwnSettings& values, const QString& key,
                                           int highest)
{
    bool ok = false;
    const int value = values.value(key).toInt(&ok);
    return ok && value >= 0 && value <= highest ? std::optional<std::int16_t>(value) : std::nullopt;
}

OwnSettingsRead readOwnSettingsFile(const QString& path)
{
    const auto failure = [&path](const QString& reason) {
        return OwnSettingsRead{{},
                               QStringLiteral("The settings file %1 could not be read: %2")
                                   .arg(shownName(path), reason)};
    };
    if (!QFileInfo::exists(path))
        return {};
    // Never waits: a pipe or a device in the file's place is refused.
    if (const PlainFileForReading plain(path); !plain.isOpen())
        return failure(plain.error());
    // Read where it is, at start-up speed. (The reader keeps what it read of
    // a file while the program runs and reads it again when its size or its
    // time of change differ: the program itself reads it once, at start.)
    const QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return failure(readStatusText(ini.status()));
    OwnSettingsRead read;
    for (const QString& key : ini.allKeys())
        read.values.insert(key, ini.value(key).toString());
    return read;
}

QString writeOwnSettingsFile(const QString& path, const OwnSettings& values)
{
    const auto failure = [&path](const QString& reason) {
        return QStringLiteral("The settings could not be saved to %1: %2")
            .arg(shownName(path), reason);
    };
    QByteArray old;
    if (QFileInfo::exists(path)) {
        QString error;
        const std::optional<QByteArray> bytes = fileBytes(path, error);
        if (!bytes)
            return failure(error);
        old = *bytes;
    }
    const IniCopy copy(old);
    if (!copy.error().isEmpty())
        return failure(copy.error());
    {
        QSettings ini(copy.path(), QSettings::IniFormat);
        for (auto value = values.begin(); value != values.end(); ++value)
            ini.setValue(value.key(), value.value());
        ini.sync();
        // The writer gives no reason; the disk full or a size limit are
        // the likely ones.
        if (ini.status() != QSettings::NoError)
            return failure(QStringLiteral("the values could not be written out in full"));
    }
    QString error;
    const std::optional<QByteArray> bytes = fileBytes(copy.path(), error);
    if (!bytes)
        return failure(error);
    return writeWholeSettingsFile(path, *bytes);
}
