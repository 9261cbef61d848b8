#include "navdata/recordfields.h"
#include "navdata/recordimport.h"
#include "navdata/recordtext.h"
#include "numtext/numtext.h"
#include "tests/navdata/failingdevice.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QStringDecoder>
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
    void lineEndsOfRandomBytes();
    void lineOfMegabytesIsOneLine();
    void readFailureKeepsCompletedLines();
    void records_data();
    void records();
    void countsOfAFile_data();
    void countsOfAFile();
    void lineText_data();
    void lineText();
    void windows1252EveryByte();
};

void TestRecordImport::lineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");

    using L = QList<QByteArray>;
    QTest::newRow("CR LF") << QByteArray("A\r\nB\r\n") << L{"A", "B"};
    QTest::newRow("CR alone") << QByteArray("A\rB\r") << L{"A", "B"};
    QTest::newRow("LF alone") << QByteArray("A\nB\nC") << L{"A", "B", "C"};
    QTest::newRow("mixed") << QByteArray("A\nB\r\nC\rD\n") << L{"A", "B", "C", "D"};
    QTest::newRow("last line without end") << QByteArray("A\r\nB") << L{"A", "B"};
    QTest::newRow("LF CR is two ends") << QByteArray("A\n\rB") << L{"A", "", "B"};
    QTest::newRow("LF before CR LF") << QByteArray("A\n\r\nB") << L{"A", "", "B"};
    QTest::newRow("only one LF belongs to CR") << QByteArray("A\r\n\nB") << L{"A", "", "B"};
    QTest::newRow("blank lines") << QByteArray("\r\n\nA\r\r\n") << L{"", "", "A", ""};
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
    // Line ends fall on both sides of every power-of-two read boundary up to
    // a megabyte: a LF right after a CR in the next read is still part of
    // that line end, a LF after a LF is a line of its own.
    for (qsizetype boundary = 4096; boundary <= 1024 * 1024; boundary *= 2) {
        for (const QByteArray& end : {QByteArray("\r\n"), QByteArray("\n\n")}) {
            QByteArray bytes(boundary - 1, 'x');
            bytes += end + "B\r\n";
            const QList<QByteArray> lines = linesOf(bytes);
            QCOMPARE(lines.size(), end == "\r\n" ? 2 : 3);
            QCOMPARE(lines[0].size(), boundary - 1);
            QCOMPARE(lines.last(), QByteArray("B"));
        }
    }
}

// Line ends in every order, over several reads, against the rule written
// out byte by byte.
void TestRecordImport::lineEndsOfRandomBytes()
{
    QRandomGenerator random(12);
    QByteArray bytes(3 * 256 * 1024 + 17, Qt::Uninitialized);
    for (char& c : bytes) {
        const quint32 pick = random.bounded(10);
        c = pick == 0 ? '\r' : pick == 1 ? '\n' : char('a' + pick);
    }
    QList<QByteArray> expected;
    QByteArray line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') {
            line += bytes[i];
            continue;
        }
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        expected.append(line);
        line.clear();
    }
    if (!line.isEmpty())
        expected.append(line);
    QCOMPARE(linesOf(bytes), expected);
}

void TestRecordImport::lineOfMegabytesIsOneLine()
{
    QByteArray bytes(5 * 1024 * 1024, 'y');
    bytes[1000] = '\v';
    bytes[2000] = '\f';
    const QList<QByteArray> lines = linesOf(bytes + "\n");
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
    // Points of the earth only: latitude -90 to 90, longitude 0 to 360 after
    // the west rule, both ends included.
    const auto onEarth = [&](const char* name, const char* lat, const char* lon, bool skipped) {
        QTest::newRow(name) << QStringLiteral("%1,%2,A").arg(lat, lon) << 1 << 2 << 1 << comma
                            << skipped << "A"
                            << decimalText(coordToDegrees(QString::fromLatin1(lat)).value())
                            << decimalText(coordToDegrees(QString::fromLatin1(lon)).value());
    };
    onEarth("latitude 90", "90", "10", false);
    onEarth("latitude -90", "S90", "10", false);
    onEarth("latitude 90.0001", "90.0001", "10", true);
    onEarth("latitude -95", "S95", "10", true);
    onEarth("packed latitude above 90", "N0910000", "10", true);
    onEarth("west mark on a latitude", "W0100000", "10", true);
    onEarth("longitude 0", "10", "0", false);
    onEarth("longitude 0 west is 360", "10", "W0000000", false);
    onEarth("longitude 360", "10", "360", false);
    onEarth("longitude 400", "10", "400", true);
    onEarth("longitude 360.0001", "10", "360.0001", true);
    onEarth("west longitude beyond 360", "10", "W400", true);
    onEarth("south mark on a longitude", "10", "S0100000", true);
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

void TestRecordImport::countsOfAFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("layoutFits");
    QTest::addColumn<qint64>("added");
    QTest::addColumn<qint64>("skipped");
    QTest::addColumn<qint64>("firstSkippedLine");

    const QByteArray file = "LAT,LON\n"  // 1: header, skipped
                            "1,2,A\r\n"  // 2
                            "\n"         // 3: blank
                            " \t \r"     // 4: blanks and a tab only
                            "95,2,OFF\n" // 5: off the earth
                            "3,4,B\r"    // 6
                            "x";         // 7: skipped
    QTest::newRow("entries, skips, blank lines not counted")
        << file << true << qint64(2) << qint64(3) << qint64(1);
    QTest::newRow("settings beyond 16 bits skip every record line")
        << file << false << qint64(0) << qint64(5) << qint64(1);
    QTest::newRow("first skip after entries")
        << QByteArray("1,2,A\n\n\nB,C\n") << true << qint64(1) << qint64(1) << qint64(4);
    QTest::newRow("blank lines only")
        << QByteArray("\r\n \n\t\r") << true << qint64(0) << qint64(0) << qint64(0);
}

void TestRecordImport::countsOfAFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, layoutFits);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QList<NavaidEntry> entries;
    const ImportCounts counts =
        readRecords(buffer, layoutFits ? std::optional(RecordLayout{}) : std::nullopt, entries);
    QTEST(counts.added, "added");
    QTEST(qint64(entries.size()), "added");
    QTEST(counts.skipped, "skipped");
    QTEST(counts.firstSkippedLine, "firstSkippedLine");
    QVERIFY(counts.readComplete);
}

void TestRecordImport::lineText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("N0353045,ALPHA") << "N0353045,ALPHA";
    QTest::newRow("UTF-8") << QByteArray("Z\xC3\xBCrich") << u"Z\u00FCrich"_qs;
    QTest::newRow("UTF-8, four bytes") << QByteArray("A\xF0\x9F\x9B\xA9") << u"A\U0001F6E9"_qs;
    QTest::newRow("UTF-8 byte order mark dropped")
        << QByteArray("\xEF\xBB\xBFS0100000") << "S0100000";
    QTest::newRow("byte order mark before 8-bit text")
        << QByteArray("\xEF\xBB\xBFZ\xFCrich") << u"Z\u00FCrich"_qs;
    QTest::newRow("Windows-1252") << QByteArray("Z\xFCrich") << u"Z\u00FCrich"_qs;
    QTest::newRow("Windows-1252 printable 0x80-0x9F")
        << QByteArray("\x80\x85\x92\x96\x9F") << u"\u20AC\u2026\u2019\u2013\u0178"_qs;
    QTest::newRow("Windows-1252 undefined bytes kept")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << u"\u0081\u008D\u008F\u0090\u009D"_qs;
    // Not UTF-8 although they look like it: the whole line is 8-bit text.
    QTest::newRow("overlong form")
        << QByteArray("\xC0\xAFx\xC3\xA9") << u"\u00C0\u00AFx\u00C3\u00A9"_qs;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << u"\u00ED\u00A0\u20AC"_qs;
    QTest::newRow("above U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80") << u"\u00F4\u0090\u20AC\u20AC"_qs;
    QTest::newRow("sequence cut at the end") << QByteArray("Z\xC3") << u"Z\u00C3"_qs;
    QTest::newRow("zero byte") << QByteArray("A\0B", 3) << QString::fromUtf16(u"A\0B", 3);
}

void TestRecordImport::lineText()
{
    QFETCH(QByteArray, bytes);
    QTEST(recordLineText(bytes), "text");
}

void TestRecordImport::windows1252EveryByte()
{
    QByteArray every(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        every[b] = char(b);
    const QString text = fromWindows1252(every);
    QCOMPARE(text.size(), 256);
    for (int b = 0; b < 256; ++b)
        if (b < 0x80 || b > 0x9F)
            QCOMPARE(text[b].unicode(), char16_t(b));

    // The system's own converter, where it has one, agrees on every byte.
    QStringDecoder system("windows-1252");
    if (!system.isValid())
        QSKIP("no Windows-1252 converter on this system to compare with");
    QCOMPARE(text, QString(system.decode(every)));
}

QTEST_APPLESS_MAIN(TestRecordImport)
#include "test_recordimport.moc"
