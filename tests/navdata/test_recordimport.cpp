#include "navdata/recordimport.h"
#include "tests/navdata/failingdevice.h"

#include <QBuffer>
#include <QtTest>

namespace {

QList<QByteArray> linesOf(QIODevice& device, bool* complete = nullptr)
{
    QList<QByteArray> lines;
    const bool ok =
        readRecordLines(device, [&](QByteArrayView line) { lines.append(line.toByteArray()); });
    if (complete)
        *complete = ok;
    return lines;
}

QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return linesOf(buffer);
}

} // namespace

class TestRecordImport : public QObject
{
    Q_OBJECT

private slots:
    void lineEnds_data();
    void lineEnds();
    void lineEndAcrossReadChunks();
    void lineOfMegabytesIsOneLine();
    void readFailureKeepsCompletedLines();
    void records_data();
    void records();
};

void TestRecordImport::lineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");

    using L = QList<QByteArray>;
    QTest::newRow("CR LF") << QByteArray("A\r\nB\r\n") << L{"A", "B"};
    QTest::newRow("CR alone") << QByteArray("A\rB\r") << L{"A", "B"};
    QTest::newRow("last line without end") << QByteArray("A\r\nB") << L{"A", "B"};
    QTest::newRow("LF alone stays in the text") << QByteArray("A\nB\nC") << L{"A\nB\nC"};
    QTest::newRow("LF before CR stays") << QByteArray("A\n\r\nB") << L{"A\n", "B"};
    QTest::newRow("only one LF belongs to the end") << QByteArray("A\r\n\nB") << L{"A", "\nB"};
    QTest::newRow("blank lines") << QByteArray("\r\n\r\nA\r\n\r\n") << L{"", "", "A", ""};
    QTest::newRow("empty file") << QByteArray() << L{};
    QTest::newRow("zero bytes pass") << QByteArray("A\0B\rC", 5) << L{QByteArray("A\0B", 3), "C"};
}

void TestRecordImport::lineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);
    QCOMPARE(linesOf(bytes), lines);
}

void TestRecordImport::lineEndAcrossReadChunks()
{
    // CR and LF fall on both sides of every power-of-two read boundary up to
    // a megabyte; the LF must still count as part of the line end.
    for (qsizetype boundary = 4096; boundary <= 1024 * 1024; boundary *= 2) {
        QByteArray bytes(boundary - 1, 'x');
        bytes += "\r\nB\r\n";
        const QList<QByteArray> lines = linesOf(bytes);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].size(), boundary - 1);
        QCOMPARE(lines[1], QByteArray("B"));
    }
}

void TestRecordImport::lineOfMegabytesIsOneLine()
{
    QByteArray bytes(5 * 1024 * 1024, 'y');
    bytes[1000] = '\n';
    const QList<QByteArray> lines = linesOf(bytes);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0], bytes);
}

void TestRecordImport::readFailureKeepsCompletedLines()
{
    const QByteArray bytes("A\r\nB\r\nCDEF\r\n");
    FailingDevice device(bytes, 8); // fails inside "CDEF"
    bool complete = true;
    const QList<QByteArray> lines = linesOf(device, &complete);
    QVERIFY(!complete);
    QCOMPARE(lines, (QList<QByteArray>{"A", "B"}));
}

void TestRecordImport::records_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("latPosition");
    QTest::addColumn<int>("lonPosition");
    QTest::addColumn<int>("fieldCount");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<bool>("skipped");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("latText");
    QTest::addColumn<QString>("lonText");

    const QString comma = QStringLiteral(",");
    const QString space = QStringLiteral(" ");
    QTest::newRow("defaults") << "N0353045,E1353045,ALPHA,000.0" << 1 << 2 << 1 << comma << false
                              << "ALPHA\r\n000.0"
                              << "35.5125"
                              << "135.5125";
    QTest::newRow("space, three fields each")
        << "N35 30 45 E135 30 45 ALPHA 113.80" << 1 << 4 << 3 << space << false << "ALPHA\r\n113.80"
        << "35.5125"
        << "135.5125";
    QTest::newRow("latitude after longitude")
        << "NAME,W0100000,S0353045,X" << 3 << 2 << 1 << comma << false << "NAME\r\nX"
        << "-35.5125"
        << "350";
    QTest::newRow("equal positions lose the run and the one after")
        << "N0353045,E1353045,ALPHA,B" << 1 << 1 << 1 << comma << false << "ALPHA\r\nB"
        << "35.5125"
        << "35.5125";
    QTest::newRow("delimiter inside a name splits it")
        << "N0353045,E1353045,SAN JOSE,INTL" << 1 << 2 << 1 << comma << false << "SAN JOSE\r\nINTL"
        << "35.5125"
        << "135.5125";
    QTest::newRow("no label fields") << "N0353045,E1353045" << 1 << 2 << 1 << comma << false << ""
                                     << "35.5125"
                                     << "135.5125";
    QTest::newRow("header with LAT is skipped")
        << "LAT,LON,NAME" << 1 << 2 << 1 << comma << true << ""
        << ""
        << "";
    QTest::newRow("header LATITUDE, LONGITUDE gives an entry at 0")
        << "LATITUDE,LONGITUDE,NAME" << 1 << 2 << 1 << comma << false << "NAME"
        << "0"
        << "0";
    QTest::newRow("blank line") << "" << 1 << 2 << 1 << comma << true << ""
                                << ""
                                << "";
    QTest::newRow("field count 0") << "N0353045,E1353045,A" << 1 << 2 << 0 << comma << true << ""
                                   << ""
                                   << "";
    QTest::newRow("longitude missing") << "N0353045" << 1 << 2 << 1 << comma << true << ""
                                       << ""
                                       << "";
}

void TestRecordImport::records()
{
    QFETCH(QString, line);
    QFETCH(int, latPosition);
    QFETCH(int, lonPosition);
    QFETCH(int, fieldCount);
    QFETCH(QString, delimiter);
    QFETCH(bool, skipped);

    const RecordLayout layout{static_cast<std::int16_t>(latPosition),
                              static_cast<std::int16_t>(lonPosition),
                              static_cast<std::int16_t>(fieldCount), delimiter};
    const std::optional<NavaidEntry> entry = entryFromRecord(line, layout);
    QCOMPARE(!entry, skipped);
    if (skipped)
        return;
    QTEST(entry->label, "label");
    QTEST(entry->latText, "latText");
    QTEST(entry->lonText, "lonText");
}

QTEST_APPLESS_MAIN(TestRecordImport)
#include "test_recordimport.moc"
