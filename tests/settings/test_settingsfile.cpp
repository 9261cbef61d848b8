// Reading and writing the settings file in a directory of its own.

#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString fileName = QString::fromLatin1(SETTINGS_FILE_NAME);

SettingsRecord sampleRecord()
{
    SettingsRecord r;
    r.saveFlags.fill(1);
    r.originLat = 36;
    r.originLon = 140;
    r.heightDeg = 12.5;
    r.leaderAngles = {30, -30, -30};
    r.windows[8] = {4080, 360};
    return r;
}

QByteArray fileBytes()
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putFile(const QByteArray& bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class SettingsFileTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir* m_dir = nullptr;
    QString m_previousDir;

private slots:
    void init()
    {
        m_previousDir = QDir::currentPath();
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }

    void cleanup()
    {
        QDir::setCurrent(m_previousDir);
        delete m_dir;
        m_dir = nullptr;
    }

    void missingFileGivesNothing()
    {
        const SettingsFileRead read = readSettingsFile(fileName);
        QVERIFY(!read.record);
        QVERIFY(read.error.isEmpty());
    }

    void writesTheRecordAndReadsItBack()
    {
        QCOMPARE(writeSettingsFile(fileName, sampleRecord()), QString());
        QCOMPARE(fileBytes(), packSettingsRecord(sampleRecord()));
        const SettingsFileRead read = readSettingsFile(fileName);
        QVERIFY(read.error.isEmpty());
        QVERIFY(read.record && *read.record == sampleRecord());
    }

    void shortFileReadsAsFarAsItGoesAndIsWrittenWhole()
    {
        const QByteArray whole = packSettingsRecord(sampleRecord());
        putFile(whole.left(48)); // the flags and the latitude
        const SettingsFileRead read = readSettingsFile(fileName);
        QVERIFY(read.record);
        QCOMPARE(read.record->originLat, 36);
        QCOMPARE(read.record->originLon, 0); // its bytes were not in the file
        QCOMPARE(read.record->heightDeg, 0.0);

        QCOMPARE(writeSettingsFile(fileName, sampleRecord()), QString());
        QCOMPARE(fileBytes(), whole);
    }

    void longFileKeepsItsTail()
    {
        const QByteArray tail("bytes of another program's own\0\xFF", 33);
        putFile(QByteArray(194, '\x55') + tail);

        const SettingsFileRead read = readSettingsFile(fileName);
        QVERIFY(read.record);
        QVERIFY(*read.record == unpackSettingsRecord(QByteArray(194, '\x55')));

        QCOMPARE(writeSettingsFile(fileName, sampleRecord()), QString());
        QCOMPARE(fileBytes(), packSettingsRecord(sampleRecord()) + tail);
    }

    void directoryInTheWayIsReportedAndLeftAlone()
    {
        QVERIFY(QDir().mkdir(fileName));
        QVERIFY(QFile::copy(QFINDTESTDATA("test_settingsfile.cpp"), fileName + "/inside"));

        const SettingsFileRead read = readSettingsFile(fileName);
        QVERIFY(!read.record);
        QVERIFY2(read.error.contains(QDir::current().absoluteFilePath(fileName)),
                 qPrintable(read.error));

        const QString error = writeSettingsFile(fileName, sampleRecord());
        QVERIFY2(error.contains(QDir::current().absoluteFilePath(fileName)), qPrintable(error));
        QVERIFY2(error.contains("directory"), qPrintable(error));
        QVERIFY(QFileInfo(fileName).isDir());
        QVERIFY(QFile::exists(fileName + "/inside"));
        // No half-written file is left beside it either.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void missingDirectoryIsReported()
    {
        const QString path = QStringLiteral("gone/") + fileName;
        const QString error = writeSettingsFile(path, sampleRecord());
        QVERIFY2(error.contains(QDir::current().absoluteFilePath(path)), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_APPLESS_MAIN(SettingsFileTest)
#include "test_settingsfile.moc"
