// Reading and writing the settings file and the program's own settings file
// in a directory of their own.

#include "settings/ownsettingsfile.h"
#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A bare name with no directory, so each use resolves against the current directory. Error checks
// elsewhere must therefore build the absolute path with QDir::current().
const QString fileName = QString::fromLatin1(SETTINGS_FILE_NAME);

// The longitude of 140 and the height of 12.5 are deliberately not zero: the short file test can
// then tell a value that was read from one that its missing bytes left at 0.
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

// The block an earlier version kept after the record.
SettingsExtension sampleExtension()
{
    return {35.5522, 139.7797, 1};
}

// What the sample writes: the record alone.
QByteArray sampleBytes()
{
    return packSettingsRecord(sampleRecord());
}

// Returns the writer's error text, so callers compare it with an empty string to check for
// success. The existing file at that name decides what else ends up after the record.
QString writeSample()
{
    return writeSettingsFile(fileName, sampleRecord());
}

// Gives an empty array both for an empty file and for one that can't be opened. A comparison with
// the expected bytes then fails instead of stopping here.
QByteArray fileBytes()
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file. The local QFile closes on return, so the bytes are on disk before the
// caller reads them. A failed check returns from this helper, not from the test that called it.
void putFile(const QByteArray& bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Qt Test calls init before and cleanup after each test slot, and does so for each data row as
// well. No test sees files that another one left.
class SettingsFileTest : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test and owned here; deleting it removes the directory with its contents.
    QTemporaryDir* m_dir = nullptr;
    QString m_previousDir;

private slots:
    void init()
    {
        // Must be taken before setCurrent below, as cleanup returns to it.
        m_previousDir = QDir::currentPath();
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }

    void cleanup()
    {
        // Leave the directory before deleting it: some platforms refuse to remove a process's
        // current directory.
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

    void writesTheRecordAloneAndReadsItBack()
    {
        QCOMPARE(writeSample(), QString());
        QCOMPARE(fileBytes(), sampleBytes());
        const SettingsFileRead read = readSettingsFile(fileName);
        QVERIFY(read.error.isEmpty());
        // The first operand guards the second: an empty optional must not be dereferenced.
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

        // The write starts from the 48-byte file, so it must also extend it to the full record
        // without taking the old bytes for something to keep.
        QCOMPARE(writeSample(), QString());
        QCOMPARE(fileBytes(), sampleBytes());
    }

    // What follows the record in a file, and the file written over it:
    // another program's bytes stay at their own offsets, a damaged block is
    // such bytes too, and an earlier version's block is read and dropped,
    // what followed it moving back to byte 194 (by the block's own length
    // when it is of a newer version).
    void bytesAfterTheRecord_data()
    {
        // Column names and types must match the QFETCH lines in bytesAfterTheRecord. "after" is
        // what the file holds from byte 194 on, "written" what must be there once the record is
        // rewritten.
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("blockRead");
        QTest::addColumn<QByteArray>("written");
        const QByteArray sound = packSettingsExtension(sampleExtension());
        const QByteArray peer("PEERDATA!!");
        // The length is given because the text holds a zero byte that would otherwise end it. The
        // 33 bytes are 30 characters, the zero, 0xFF and the literal's own closing zero.
        const QByteArray binary("bytes of another program's own\0\xFF", 33);
        // Each damaged copy differs from the sound block in a single byte, so a row fails for that
        // one reason.
        QByteArray wrongMagic = sound;
        wrongMagic[0] = 'k';
        QByteArray tooShort = sound;
        tooShort[6] = 17;
        QByteArray tooLong = sound;
        tooLong[6] = 19;
        // Version byte 2, and a length that covers the known fields plus the six bytes appended
        // below. The known fields must still be read, and skipping only the known size would leave
        // those six bytes in front of the peer's data.
        QByteArray newer = sound;
        newer[4] = 2;
        newer[6] = char(SETTINGS_EXTENSION_FIELDS_SIZE + 6);
        newer += QByteArray("\x01\x02\x03\x04\x05\x06", 6);

        QTest::newRow("nothing") << QByteArray() << false << QByteArray();
        QTest::newRow("another program's text") << peer << false << peer;
        QTest::newRow("another program's bytes") << binary << false << binary;
        QTest::newRow("old block alone") << sound << true << QByteArray();
        QTest::newRow("old block, then another's") << sound + peer << true << peer;
        QTest::newRow("newer block, then another's") << newer + peer << true << peer;
        QTest::newRow("damaged: cut by one byte") << sound.chopped(1) << false << sound.chopped(1);
        QTest::newRow("damaged: the magic word alone") << sound.left(4) << false << sound.left(4);
        QTest::newRow("damaged: wrong magic") << wrongMagic << false << wrongMagic;
        QTest::newRow("damaged: length 17") << tooShort << false << tooShort;
        // The added byte supplies what the longer length asks for, so the block is refused for its
        // length and not because the file ends too soon.
        QTest::newRow("damaged: length 19, then a byte") << tooLong + "x" << false << tooLong + "x";
    }

    void bytesAfterTheRecord()
    {
        QFETCH(QByteArray, after);
        QFETCH(bool, blockRead);
        QFETCH(QByteArray, written);
        // The filler differs from the sample, so a write that left old record bytes would show.
        // Eight 0x55 bytes also form a finite double, which equals itself; eight 0xFF bytes would
        // be a NaN and break the comparison below.
        putFile(QByteArray(194, '\x55') + after);
        const SettingsFileRead read = readSettingsFile(fileName);
        QVERIFY(read.record);
        QVERIFY(*read.record == unpackSettingsRecord(QByteArray(194, '\x55')));
        QCOMPARE(read.extension.has_value(), blockRead);
        if (blockRead)
            QVERIFY(*read.extension == sampleExtension());

        QCOMPARE(writeSample(), QString());
        QCOMPARE(fileBytes(), sampleBytes() + written);
        // A second write keeps them once, where they are.
        QCOMPARE(writeSample(), QString());
        QCOMPARE(fileBytes(), sampleBytes() + written);
    }

    // Where the block's values could not be kept elsewhere the block stays.
    void oldBlockKeptWhenAsked()
    {
        // Without OldBlock::Keep the same file would end up with only the ten bytes of PEERDATA!!
        // after the record, as the "old block, then another's" row shows.
        const QByteArray after = packSettingsExtension(sampleExtension()) + "PEERDATA!!";
        putFile(QByteArray(194, '\x55') + after);
        QCOMPARE(writeSettingsFile(fileName, sampleRecord(), OldBlock::Keep), QString());
        QCOMPARE(fileBytes(), sampleBytes() + after);
    }

    // kartovo.ini: sections by window, numbers to the last digit, text in
    // UTF-8; keys the program did not write stay.
    void ownSettingsRoundTrip()
    {
        const QString ini = QString::fromLatin1(OWN_SETTINGS_FILE_NAME);
        // A file that does not exist yet counts as no settings, not as an error.
        QVERIFY(readOwnSettingsFile(ini).values.isEmpty());
        QVERIFY(readOwnSettingsFile(ini).error.isEmpty());
        {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Later]\nsomething=kept\n");
        }
        // The part before the slash becomes the section. The latitude has 17 significant digits;
        // rounded to 15 it would come back as 35.5523.
        const OwnSettings values{{"Coordinate/originLat", "35.552299999999995"},
                                 {"Coordinate/originLon", "-0.1"},
                                 {"Setting/name", QStringLiteral("Zürich, Kloten")}};
        QCOMPARE(writeOwnSettingsFile(ini, values), QString());
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Checks the raw bytes, including key order and line ends within the section, but leaves
        // the order of the sections open.
        QVERIFY2(text.contains("[Coordinate]\noriginLat=35.552299999999995\noriginLon=-0.1\n"),
                 text.constData());
        QVERIFY2(text.contains("[Later]\nsomething=kept\n"), text.constData());
        QVERIFY2(text.contains(QStringLiteral("Zürich").toUtf8()), text.constData());

        OwnSettings expected = values;
        expected.insert("Later/something", "kept");
        QCOMPARE(readOwnSettingsFile(ini).values, expected);
        // A change on disk is read as it stands, also within the same second.
        QVERIFY(QFile::remove(ini));
        QCOMPARE(writeOwnSettingsFile(ini, {{"Setting/keepLabelsApart", "1"}}), QString());
        // The three values and Later/something from before must be gone; a reader that answered
        // from a remembered copy would still return them.
        QCOMPARE(readOwnSettingsFile(ini).values, (OwnSettings{{"Setting/keepLabelsApart", "1"}}));
    }

    void ownSettingsInTheWayOfADirectory()
    {
        const QString ini = QString::fromLatin1(OWN_SETTINGS_FILE_NAME);
        QVERIFY(QDir().mkdir(ini));
        const OwnSettingsRead read = readOwnSettingsFile(ini);
        // The caller passes a relative name, yet the message must give the full path.
        QVERIFY2(read.error.contains(QDir::current().absoluteFilePath(ini)),
                 qPrintable(read.error));
        const QString error = writeOwnSettingsFile(ini, {{"Coordinate/originLat", "1"}});
        QVERIFY2(error.contains(QDir::current().absoluteFilePath(ini)), qPrintable(error));
        QVERIFY(QFileInfo(ini).isDir());
    }

    void directoryInTheWayIsReportedAndLeftAlone()
    {
        QVERIFY(QDir().mkdir(fileName));
        // The file inside makes the directory non-empty, and its survival is checked at the end.
        // The test's own source serves as a file sure to exist.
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

    // The writer does not create the parent directory: it returns an error with the full path, and
    // nothing appears at that path.
    void missingDirectoryIsReported()
    {
        const QString path = QStringLiteral("gone/") + fileName;
        const QString error = writeSettingsFile(path, sampleRecord());
        QVERIFY2(error.contains(QDir::current().absoluteFilePath(path)), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }
};

// Runs the tests without creating an application object. The moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(SettingsFileTest)
#include "test_settingsfile.moc"
