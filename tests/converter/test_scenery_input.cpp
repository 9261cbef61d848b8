// Reading a scenery file for the conversion: a plain file is mapped, and
// another program cutting it shorter while it is read neither stops the
// converter nor puts lines made of bytes the file no longer has into the
// output.

#include "converter/scenery_conversion.h"
#include "converter/scenery_line.h"
#include "scenery_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(SceneryInput::Reading)

namespace {

const SceneryKinds ALL_KINDS =
    SceneryKind::Vor | SceneryKind::Ils | SceneryKind::Airport | SceneryKind::Ndb;

constexpr qint64 NDB_SIZE = 42;

// One NDB list of `count` stations, the first at listStart; the entries of
// station i begin at listStart + 42 i.
QByteArray ndbFile(int count, qint64* listStart)
{
    SceneryWriter w;
    w.beginNdbList();
    *listStart = w.size();
    for (int i = 0; i < count; ++i)
        w.ndb(std::int16_t(0x0300 + i % 0x100), std::uint8_t(i % 10), w.lat(i % 90), w.lon(i % 360),
              "N" + QByteArray::number(i));
    w.end();
    return w.bytes;
}

// The output lines of the first `count` stations of ndbFile().
QByteArray ndbLines(const QByteArray& file, int count)
{
    QByteArray lines;
    int written = 0;
    decodeSceneryFile(file, SceneryKind::Ndb, [&](const SceneryRecord& r) {
        if (written++ < count)
            appendSceneryLine(lines, r, "\r\n");
    });
    return lines;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

class TestSceneryInput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsTheFileBytes_data();
    void readsTheFileBytes();
    void largeMappedFileConvertsAsReadWhole();
    void fileCutWhileMapped_data();
    void fileCutWhileMapped();

private:
    SceneryFileResult convert(const SceneryInput& input);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSceneryInput::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestSceneryInput::cleanup()
{
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

SceneryFileResult TestSceneryInput::convert(const SceneryInput& input)
{
    SceneryTextOutput output(QStringLiteral("out.txt"));
    if (!output.open(SceneryTextOutput::Mode::Overwrite))
        return {};
    const SceneryFileResult result = convertSceneryInput(input, ALL_KINDS, output);
    output.finish();
    return result;
}

void TestSceneryInput::readsTheFileBytes_data()
{
    QTest::addColumn<SceneryInput::Reading>("reading");
    QTest::addColumn<int>("stations");
    QTest::newRow("mapped") << SceneryInput::Reading::Mapped << 100;
    QTest::newRow("whole") << SceneryInput::Reading::Whole << 100;
    QTest::newRow("mapped, empty file") << SceneryInput::Reading::Mapped << -1;
}

void TestSceneryInput::readsTheFileBytes()
{
    QFETCH(SceneryInput::Reading, reading);
    QFETCH(int, stations);
    qint64 list = 0;
    const QByteArray bytes = stations < 0 ? QByteArray() : ndbFile(stations, &list);
    writeFile("in.bgl", bytes);
    const SceneryInput input = readSceneryInput("in.bgl", reading);
    QVERIFY(input.readable());
    QCOMPARE(input.data(), QByteArrayView(bytes));
    QCOMPARE(input.cutAt(), qint64(-1));

    const SceneryInput missing = readSceneryInput("missing.bgl", reading);
    QVERIFY(!missing.readable());
    QVERIFY(!missing.error().isEmpty());
    QVERIFY(missing.data().isEmpty());
}

// Far more stations than are written between two hand-backs of the pages
// read: every line is there as it is from the bytes read whole.
void TestSceneryInput::largeMappedFileConvertsAsReadWhole()
{
    qint64 list = 0;
    const QByteArray bytes = ndbFile(100000, &list);
    writeFile("in.bgl", bytes);
    const SceneryFileResult result = convert(readSceneryInput("in.bgl"));
    QCOMPARE(result.outcome, SceneryFileResult::Outcome::Converted);
    QCOMPARE(result.stations, qint64(100000));
    QCOMPARE(readFile("out.txt"), ndbLines(bytes, 100000));
}

// The file is cut after it has been opened for the conversion and before it
// is read. Read whole, it is converted as it was; mapped, the conversion ends
// where the file now ends and says so.
void TestSceneryInput::fileCutWhileMapped_data()
{
    QTest::addColumn<SceneryInput::Reading>("reading");
    QTest::addColumn<int>("cutAtStation"); // the file is cut where this entry begins
    QTest::addColumn<int>("pageCut");      // or at this page boundary, when not 0
    QTest::addColumn<int>("written");      // stations written
    QTest::addColumn<qint64>("stoppedAt");

    qint64 list = 0;
    ndbFile(1, &list);
    // An entry crosses the page boundary at 8192: it is not written, nor
    // anything after it.
    const int before8192 = int((8192 - list) / NDB_SIZE);
    QTest::newRow("mapped, cut at a page boundary")
        << SceneryInput::Reading::Mapped << 0 << 8192 << before8192 << qint64(8192);
    // Within a page the bytes past the new end read as zeros without an error;
    // a zero ends the list, and the file's new length tells where it was cut.
    QTest::newRow("mapped, cut within a page at an entry")
        << SceneryInput::Reading::Mapped << 150 << 0 << 150 << list + 150 * NDB_SIZE;
    QTest::newRow("mapped, cut to nothing")
        << SceneryInput::Reading::Mapped << 0 << -1 << 0 << qint64(0);
    QTest::newRow("whole") << SceneryInput::Reading::Whole << 150 << 0 << 400 << qint64(-1);
}

void TestSceneryInput::fileCutWhileMapped()
{
    QFETCH(SceneryInput::Reading, reading);
    QFETCH(int, cutAtStation);
    QFETCH(int, pageCut);
    QFETCH(int, written);
    QFETCH(qint64, stoppedAt);
    qint64 list = 0;
    const QByteArray bytes = ndbFile(400, &list);
    QVERIFY(bytes.size() > 4 * 4096);
    writeFile("in.bgl", bytes);

    const SceneryInput input = readSceneryInput("in.bgl", reading);
    QVERIFY(input.readable());
    const qint64 cut = pageCut > 0 ? pageCut : pageCut < 0 ? 0 : list + cutAtStation * NDB_SIZE;
    QVERIFY(QFile::resize("in.bgl", cut));
    const SceneryFileResult result = convert(input);

    QCOMPARE(result.stations, qint64(written));
    QCOMPARE(readFile("out.txt"), ndbLines(bytes, written));
    QCOMPARE(result.stoppedAt, stoppedAt);
    if (stoppedAt < 0) {
        QCOMPARE(result.outcome, SceneryFileResult::Outcome::Converted);
    } else {
        QCOMPARE(result.outcome, SceneryFileResult::Outcome::CutWhileRead);
        QCOMPARE(sceneryFileEndText(result),
                 "  Ends early at byte " + QString::number(stoppedAt)
                     + " (the file was cut shorter while it was read): stations may be missing.");
    }
}

QTEST_APPLESS_MAIN(TestSceneryInput)
#include "test_scenery_input.moc"
