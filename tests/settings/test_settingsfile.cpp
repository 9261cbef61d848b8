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

SettingsExtension sampleExtension()
{
    return {35.5522, 139.7797, 1};
}

// The record and block the sample writes, in the file's order.
QByteArray sampleBytes()
{
    return packSettingsRecord(sampleRecord()) + packSettingsExtension(sampleExtension());
}

QString writeSample()
{
    return writeSettingsFile(fileName, sampleRecord(), sampleExtension());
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

    void writesTheRecordAndTheBlockAndReadsThemBack()
    {
        QCOMPARE(writeSample(), QString());
        QCOMPARE(fileBytes(), sampleBytes());
        const SettingsFileRead read = readSettingsFile(fileName);
        QVERIFY(read.error.isEmpty());
        QVERIFY(read.record && *read.record == sampleRecord());
        QVERIFY(read.extension && *read.extension == sampleExtension());
    }

    // Other writers of the record leave what follows it alone: the record
    // alone, with no block, reads as it always did.
    void fileWithoutBlockReadsTheRecordAlone()
    {
        putFile(packSettingsRecord(sampleRecord()));
        const SettingsFileRead read = readSettingsFile(fileName);
        QVERIFY(read.record && *read.record == sampleRecord());
        QVERIFY(!read.extension);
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
        QVERIFY(!read.extension);

        QCOMPARE(writeSample(), QString());
        QCOMPARE(fileBytes(), sampleBytes());
    }

    // Bytes after the record that are not a block of ours stay, after the
    // block; a second write replaces the block and keeps them once.
    void longFileKeepsItsTailAfterTheBlock()
    {
        const QByteArray tail("bytes of another program's own\0\xFF", 33);
        putFile(QByteArray(194, '\x55') + tail);

        const SettingsFileRead read = readSettingsFile(fileName);
        QVERIFY(read.record);
        QVERIFY(*read.record == unpackSettingsRecord(QByteArray(194, '\x55')));
        QVERIFY(!read.extension);

        QCOMPARE(writeSample(), QString());
        QCOMPARE(fileBytes(), sampleBytes() + tail);
        const SettingsExtension other{-12.25, 0.5, 0};
        QCOMPARE(writeSettingsFile(fileName, sampleRecord(), other), QString());
        QCOMPARE(fileBytes(),
                 packSettingsRecord(sampleRecord()) + packSettingsExtension(other) + tail);
        const SettingsFileRead again = readSettingsFile(fileName);
        QVERIFY(again.extension && *again.extension == other);
    }

    // A damaged block is not read; it is kept, as bytes not ours, after the
    // sound block the write puts in its place.
    void damagedBlockIsIgnoredAndRewritten_data()
    {
        QTest::addColumn<QByteArray>("after");
        const QByteArray sound = packSettingsExtension({35.5522, 139.7797, 1});
        QByteArray wrongMagic = sound;
        wrongMagic[0] = 'k';
        QByteArray tooShort = sound;
        tooShort[6] = 17;
        QByteArray tooLong = sound;
        tooLong[6] = 19;
        QTest::newRow("short: cut by one byte") << sound.chopped(1);
        QTest::newRow("short: the magic word alone") << sound.left(4);
        QTest::newRow("wrong magic") << wrongMagic;
        QTest::newRow("wrong length: 17") << tooShort;
        QTest::newRow("wrong length: 19, followed by a byte") << tooLong + "x";
    }

    void damagedBlockIsIgnoredAndRewritten()
    {
        QFETCH(QByteArray, after);
        putFile(packSettingsRecord(sampleRecord()) + after);
        const SettingsFileRead read = readSettingsFile(fileName);
        QVERIFY(read.record && *read.record == sampleRecord());
        QVERIFY(!read.extension);

        QCOMPARE(writeSample(), QString());
        QCOMPARE(fileBytes(), sampleBytes() + after);
        QVERIFY(readSettingsFile(fileName).extension == sampleExtension());
    }

    // A block of a newer version is read up to the fields this one knows;
    // the write replaces the whole of it, by its length, and keeps what
    // follows.
    void newerLongerBlockIsReadAndReplacedByItsLength()
    {
        QByteArray newer = packSettingsExtension(sampleExtension());
        newer[4] = 2;
        newer[6] = char(SETTINGS_EXTENSION_FIELDS_SIZE + 6);
        newer += QByteArray("\x01\x02\x03\x04\x05\x06", 6);
        const QByteArray tail("another's");
        putFile(packSettingsRecord(sampleRecord()) + newer + tail);

        const SettingsFileRead read = readSettingsFile(fileName);
        QVERIFY(read.extension && *read.extension == sampleExtension());

        const SettingsExtension mine{1.5, 2.5, 0};
        QCOMPARE(writeSettingsFile(fileName, sampleRecord(), mine), QString());
        QCOMPARE(fileBytes(),
                 packSettingsRecord(sampleRecord()) + packSettingsExtension(mine) + tail);
    }

    void directoryInTheWayIsReportedAndLeftAlone()
    {
        QVERIFY(QDir().mkdir(fileName));
        QVERIFY(QFile::copy(QFINDTESTDATA("test_settingsfile.cpp"), fileName + "/inside"));

        const SettingsFileRead read = readSettingsFile(fileName);
        QVERIFY(!read.record);
        QVERIFY2(read.error.contains(QDir::current().absoluteFilePath(fileName)),
                 qPrintable(read.error));

        const QString error = writeSample();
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
        const QString error = writeSettingsFile(path, sampleRecord(), sampleExtension());
        QVERIFY2(error.contains(QDir::current().absoluteFilePath(path)), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_APPLESS_MAIN(SettingsFileTest)
#include "test_settingsfile.moc"
