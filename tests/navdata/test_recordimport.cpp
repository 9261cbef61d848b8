/*
 * Tests the way of a record file from bytes to entries: lines cut from a device, bytes decoded to
 * text, one line turned into an entry, and whole files read with their counts. Three checks build
 * the expected result a second, plainer way from random input with a fixed seed: line ends byte by
 * byte, entries from the field operations, and file entries from each line's text. Others run over
 * tables filled by their _data slots. The input comes from buffers in memory and from devices that
 * fail or keep growing, so no file on disk is needed.
 */
#include "navdata/importinput.h"
#include "navdata/recordfields.h"
#include "navdata/recordimport.h"
#include "navdata/recordtext.h"
#include "numtext/numtext.h"
#include "tests/navdata/failingdevice.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QtTest>
#include <bit>

namespace {

// Collects the lines that readRecordLines hands over, copying each, so that the list does not
// depend on how long the bytes behind the view live. The result of the reading goes out through
// complete, which callers may leave null.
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
    void recordsAsTheFieldOperationsMakeThem();
    void fileBytesReadAsTheirText();
    void countsOfAFile_data();
    void countsOfAFile();
    void labelFieldsChooseTheLabel_data();
    void labelFieldsChooseTheLabel();
    void encodingsOfAWholeFile_data();
    void encodingsOfAWholeFile();
    void growingFileIsReadToItsFirstSize();
    void readingStopsAtItsBounds();
    void lineText_data();
    void lineText();
    void windows1252EveryByte();
};

void TestRecordImport::lineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");

    using L = QList<QByteArray>;
    // CR LF, CR and LF each end a line, and CR LF counts once. An end behind the last line adds no
    // empty line after it, so these bytes are two lines and not three.
    QTest::newRow("CR LF") << QByteArray("A\r\nB\r\n") << L{"A", "B"};
    QTest::newRow("CR alone") << QByteArray("A\rB\r") << L{"A", "B"};
    QTest::newRow("LF alone") << QByteArray("A\nB\nC") << L{"A", "B", "C"};
    QTest::newRow("mixed") << QByteArray("A\nB\r\nC\rD\n") << L{"A", "B", "C", "D"};
    QTest::newRow("last line without end") << QByteArray("A\r\nB") << L{"A", "B"};
    // A LF belongs to a CR only when it comes right behind it. LF CR is therefore two ends with an
    // empty line between them.
    QTest::newRow("LF CR is two ends") << QByteArray("A\n\rB") << L{"A", "", "B"};
    QTest::newRow("LF before CR LF") << QByteArray("A\n\r\nB") << L{"A", "", "B"};
    QTest::newRow("only one LF belongs to CR") << QByteArray("A\r\n\nB") << L{"A", "", "B"};
    // CR LF ends an empty line, LF a second one, CR ends A, and the last CR LF ends another empty
    // line. Empty lines have to be handed over because the line numbers of the import count them.
    QTest::newRow("blank lines") << QByteArray("\r\n\nA\r\r\n") << L{"", "", "A", ""};
    QTest::newRow("empty file") << QByteArray() << L{};
    // The length is given because a QByteArray made from a bare literal stops at the first zero
    // byte. The reader has to keep such a byte as part of the line.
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
            // With boundary - 1 bytes in front, the first byte of the line end is the last one
            // before the boundary and the second is the first one after it. CR LF then gives two
            // lines; LF LF gives three, the middle one empty.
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
    // Three times 256 KiB and 17 bytes more, so the data does not end on a round size. Of ten
    // picks, 0 is CR, 1 is LF and the others are the letters c to j, so about one byte in five is
    // a line end.
    QRandomGenerator random(12);
    QByteArray bytes(3 * 256 * 1024 + 17, Qt::Uninitialized);
    for (char& c : bytes) {
        const quint32 pick = random.bounded(10);
        c = pick == 0 ? '\r' : pick == 1 ? '\n' : char('a' + pick);
    }
    QList<QByteArray> expected;
    QByteArray line;
    // Other bytes join the line. A CR steps over a LF right behind it, so that the pair ends one
    // line, and the line is then added even if it is empty.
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
    // Bytes behind the last line end form a line of their own. If the data closes with a line end,
    // there is nothing left to add.
    if (!line.isEmpty())
        expected.append(line);
    QCOMPARE(linesOf(bytes), expected);
}

void TestRecordImport::lineOfMegabytesIsOneLine()
{
    // A line has no length limit. Vertical tab and form feed, which some readers take for line
    // ends, must stay in it as plain bytes.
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
    // The first 8 bytes are A, CR, LF, B, CR, LF, C and D. CD must not be handed over, as a cut
    // line could pass for a whole record. complete starts as true, so the check needs linesOf to
    // set it to false.
    FailingDevice device(bytes, 8); // fails inside "CDEF"
    bool complete = true;
    const QList<QByteArray> lines = linesOf(device, &complete);
    QVERIFY(!complete);
    QCOMPARE(lines, (QList<QByteArray>{"A", "B"}));
}

void TestRecordImport::records_data()
{
    // label, latText and lonText are compared only in rows that give an entry. In skipped rows
    // their values are not looked at.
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
    // The fields outside the two coordinate runs make up the label in the order of the line, with
    // CR LF in place of each delimiter.
    QTest::newRow("defaults") << "N0353045,E1353045,ALPHA,000.0" << 1 << 2 << 1 << comma << false
                              << "ALPHA\r\n000.0"
                              << "35.5125"
                              << "135.5125";
    // A position names the first field of a run. With a field count of 3 the latitude is fields 1
    // to 3 and the longitude fields 4 to 6, and the blanks inside a run separate degrees, minutes
    // and seconds.
    QTest::newRow("space, three fields each")
        << "N35 30 45 E135 30 45 ALPHA 113.80" << 1 << 4 << 3 << space << false << "ALPHA\r\n113.80"
        << "35.5125"
        << "135.5125";
    QTest::newRow("latitude after longitude")
        << "NAME,W0100000,S0353045,X" << 3 << 2 << 1 << comma << false << "NAME\r\nX"
        << "-35.5125"
        << "350";
    // Both coordinates are read from field 1, so both are 35.5125. The label comes from cutting
    // twice at position 1: first N0353045 goes, then E1353045, which has moved up into its place.
    // ALPHA and B are left.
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
    QTest::newRow("header LATITUDE, LONGITUDE: no digit, no entry")
        << "LATITUDE,LONGITUDE,NAME" << 1 << 2 << 1 << comma << true << ""
        << ""
        << "";
    // The two minus signs differ in effect: the latitude stays -33.9461, while the longitude
    // becomes 360 - 70.7858 = 289.2142.
    QTest::newRow("signed decimal degrees, south and west")
        << "-33.9461,-70.7858,SCEL" << 1 << 2 << 1 << comma << false << "SCEL"
        << "-33.9461"
        << "289.2142";
    QTest::newRow("blank after the comma")
        << "YSSY, -33.9461, 151.1772" << 2 << 3 << 1 << comma << false << "YSSY"
        << "-33.9461"
        << "151.1772";
    // The comma in the name must neither split the field nor turn into a line end in the label, so
    // the label has two lines and not three.
    QTest::newRow("quoted fields, comma in the name")
        << R"("-33.9461","151.1772","YSSY","Sydney, Kingsford Smith")" << 1 << 2 << 1 << comma
        << false << "YSSY\r\nSydney, Kingsford Smith"
        << "-33.9461"
        << "151.1772";
    QTest::newRow("quoted fields cut in the middle") << R"("A",-10.5,"B ""b""",20.25,"C")" << 2 << 4
                                                     << 1 << comma << false << "A\r\nB \"b\"\r\nC"
                                                     << "-10.5"
                                                     << "20.25";
    // With TAB as the delimiter the quotes stay part of the first field, and a coordinate text
    // with quotes is refused although it holds a digit.
    QTest::newRow("quotes mean nothing with TAB")
        << "\"1\"\t2\tA" << 1 << 2 << 1 << QStringLiteral("\t") << true << ""
        << ""
        << "";
    QTest::newRow("blank line") << "" << 1 << 2 << 1 << comma << true << ""
                                << ""
                                << "";
    // A run of no fields is an empty text, and an empty text is no coordinate, so the line is
    // skipped and not read as 0.
    QTest::newRow("field count 0") << "N0353045,E1353045,A" << 1 << 2 << 0 << comma << true << ""
                                   << ""
                                   << "";
    QTest::newRow("longitude missing") << "N0353045" << 1 << 2 << 1 << comma << true << ""
                                       << ""
                                       << "";
    // Points of the earth only: latitude -90 to 90, longitude 0 to 360 after
    // the west rule, both ends included.
    const auto onEarth = [&](const char* name, const char* lat, const char* lon, bool skipped) {
        // The expected texts are worked out from the same coordinate texts. value() throws for a
        // text that cannot be read, so rows need readable ones. coordToDegrees fits the longitude
        // as long as no row gives it a minus sign, which coordToLongitude would read as west.
        QTest::newRow(name) << QStringLiteral("%1,%2,A").arg(lat, lon) << 1 << 2 << 1 << comma
                            << skipped << "A"
                            << decimalText(coordToDegrees(QString::fromLatin1(lat)).value())
                            << decimalText(coordToDegrees(QString::fromLatin1(lon)).value());
    };
    onEarth("latitude 90", "90", "10", false);
    onEarth("latitude -90", "S90", "10", false);
    onEarth("latitude 90.0001", "90.0001", "10", true);
    onEarth("latitude -95", "S95", "10", true);
    // 91 degrees fails the limit directly. In the next row the west rule makes 360 - 10 = 350 of
    // the latitude, which fails the same limit, so a wrong mark needs no check of its own.
    onEarth("packed latitude above 90", "N0910000", "10", true);
    onEarth("west mark on a latitude", "W0100000", "10", true);
    onEarth("longitude 0", "10", "0", false);
    onEarth("longitude 0 west is 360", "10", "W0000000", false);
    onEarth("longitude 360", "10", "360", false);
    onEarth("longitude 400", "10", "400", true);
    onEarth("longitude 360.0001", "10", "360.0001", true);
    // 360 - 400 is -40, which is below 0 and is not brought back into range by adding another
    // turn. S0100000 fails the same way as -10.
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

    // The last member lists the label fields. Left empty, it sends the fields outside both runs
    // into the label.
    const RecordLayout layout{static_cast<std::int16_t>(latPosition),
                              static_cast<std::int16_t>(lonPosition),
                              static_cast<std::int16_t>(fieldCount),
                              delimiter,
                              {}};
    const std::optional<NavaidEntry> entry = entryFromRecord(line, layout);
    QCOMPARE(!entry, skipped);
    if (skipped)
        return;
    QTEST(entry->label, "label");
    QTEST(entry->latText, "latText");
    QTEST(entry->lonText, "lonText");
}

// The entry of a line is the composition of the field operations: the
// coordinate runs read, the later run cut first, the rest's delimiters made
// line ends. Held against that composition for random lines of random
// fields, with every layout, delimiters of one character and of more, so
// that no shortcut of the reading parts from it.
void TestRecordImport::recordsAsTheFieldOperationsMakeThem()
{
    // The pieces hold no quotes, as the expected entry is built from operations on the plain line.
    // They mix readable coordinates with a lone mark, a header word, a letter outside ASCII and
    // blanks, which become field limits when the delimiter is a blank.
    const QStringList pieces = {"N0353045", "W1353045", "35 30", "-12.5", "S", "", "ALPHA",
                                "a b",      "\u00fc",   "000.0", "LAT",   " ", "9"};
    const QStringList delimiters = {",", "\t", " ", ";;", "ab"};
    QRandomGenerator random(23);
    int entries = 0;
    for (int i = 0; i < 20000; ++i) {
        const QString delimiter = delimiters[random.bounded(int(delimiters.size()))];
        QString line;
        // A line has 1 to 7 fields, and one time in four a delimiter follows the last, which adds
        // an empty field. One delimiter in six is cut to its first character; for the
        // two-character delimiters that is half of one, which must not split the line by itself.
        for (int field = random.bounded(7); field >= 0; --field) {
            line += pieces[random.bounded(int(pieces.size()))];
            if (field > 0 || random.bounded(4) == 0)
                line += random.bounded(6) == 0 ? QString(delimiter[0]) : delimiter;
        }
        // Positions from -1 to 5 and counts from 0 to 3 let runs overlap, start below 1 and reach
        // past the end. Braces evaluate from left to right, so the seed gives the same layouts
        // with any compiler.
        const RecordLayout layout{std::int16_t(random.bounded(-1, 6)),
                                  std::int16_t(random.bounded(-1, 6)),
                                  std::int16_t(random.bounded(0, 4)),
                                  delimiter,
                                  {}};

        const Degrees lat =
            coordToDegrees(getFields(line, layout.latPosition, layout.fieldCount, delimiter));
        const Degrees lon =
            coordToLongitude(getFields(line, layout.lonPosition, layout.fieldCount, delimiter));
        std::optional<NavaidEntry> expected;
        if (lat && lon && *lat >= -90 && *lat <= 90 && *lon >= 0 && *lon <= 360) {
            // The run further back is cut first, so that the position of the other still holds. In
            // A,LAT,LON,B cutting field 2 first would move LON into its place, and the cut at 3
            // would then take B. Equal positions cut twice at the same place.
            const bool latLater = layout.latPosition > layout.lonPosition;
            const QString rest = cutFields(
                cutFields(line, latLater ? layout.latPosition : layout.lonPosition,
                          layout.fieldCount, delimiter),
                latLater ? layout.lonPosition : layout.latPosition, layout.fieldCount, delimiter);
            expected = NavaidEntry{replaceAll(rest, delimiter, u"\r\n"), decimalText(*lat),
                                   decimalText(*lon)};
        }
        const std::optional<NavaidEntry> entry = entryFromRecord(line, layout);
        // Both sides must agree on whether there is an entry at all. After that, expected has a
        // value wherever entry has one, and it can be dereferenced below.
        QCOMPARE(bool(entry), bool(expected));
        if (!entry)
            continue;
        ++entries;
        QCOMPARE(entry->label, expected->label);
        QCOMPARE(entry->latText, expected->latText);
        QCOMPARE(entry->lonText, expected->lonText);
    }
    // Enough of the lines give an entry for the labels to count.
    QVERIFY(entries > 2000);
}

// Whole files of random lines, read from their bytes, against each line's
// text read on its own: every entry, its texts and the numbers kept with the
// coordinates the same. The pieces are what can go wrong in bytes and not in
// text: UTF-8 of two, three and four bytes (also as a delimiter's neighbour
// and in a coordinate), Windows-1252 bytes, byte order marks, quotes, blanks,
// empty fields, long fields, lines of many fields; the line ends vary and the last line may have
// none.
void TestRecordImport::fileBytesReadAsTheirText()
{
    // Some literals are written in two parts because a hex escape takes in the hex digits that
    // follow it, and 12 or 30 would become part of the byte. No piece holds CR, LF, 0xFE or 0xFF,
    // so none can end a line or start a file with a UTF-16 mark.
    const QList<QByteArray> pieces = {"N0353045",
                                      "W1353045",
                                      "S0900000",
                                      "s0353045",
                                      "w1800001",
                                      "0353045",
                                      "03530451",
                                      "E135304",
                                      "35 30",
                                      "-12.5",
                                      "s35.5",
                                      "E\xC2\xB0"
                                      "12",
                                      "12\xC2\xB0"
                                      "30",
                                      "",
                                      "ALPHA",
                                      "a b",
                                      "\xC3\xBC",
                                      "\xE2\x82\xAC",
                                      "\xF0\x9F\x98\x80",
                                      "\xFC",
                                      "\x80\x9F",
                                      "\"Q,R\"",
                                      "x\"y",
                                      " ",
                                      "\t",
                                      "\xEF\xBB\xBF",
                                      "9",
                                      "000.0",
                                      "LAT",
                                      "+7.25",
                                      "ABCDEFGHIJKLMNOP",
                                      "Kingsford Smith International"};
    const QList<QByteArray> lineEnds = {"\r\n", "\n", "\r"};
    const QStringList delimiters = {",", "\t", " ", ";"};
    QRandomGenerator random(29);
    qsizetype entriesSeen = 0;
    for (int file = 0; file < 450; ++file) {
        const QString delimiter = delimiters[random.bounded(int(delimiters.size()))];
        const RecordLayout layout{std::int16_t(random.bounded(0, 5)),
                                  std::int16_t(random.bounded(0, 5)),
                                  std::int16_t(random.bounded(0, 4)),
                                  delimiter,
                                  {}};
        QList<QByteArray> lines;
        QByteArray bytes;
        for (int n = random.bounded(1, 60); n > 0; --n) {
            QByteArray line;
            // The mark goes before one line in ten, wherever the line stands in the file. As a
            // piece it can also turn up inside a line.
            if (random.bounded(10) == 0)
                line += "\xEF\xBB\xBF";
            // Now and then a line of many fields, more than a line's
            // delimiters are looked for at once.
            const int fields = random.bounded(12) == 0 ? 70 : 7;
            for (int field = random.bounded(fields); field >= 0; --field) {
                line += pieces[random.bounded(int(pieces.size()))];
                if (field > 0 || random.bounded(4) == 0)
                    line += delimiter.toLatin1();
            }
            lines.append(line);
            // The bytes can have a line less than the list: an empty line between a CR and a LF
            // melts into one CR LF. The results still match, because an empty line gives no entry
            // in either reading.
            bytes += line;
            if (n > 1 || random.bounded(2) == 0)
                bytes += lineEnds[random.bounded(int(lineEnds.size()))];
        }

        NavaidEntries expected;
        // The plain way: each line is decoded and read by itself. The three lists grow together,
        // so that one index stands for the same entry in all of them.
        for (const QByteArray& line : lines) {
            if (const std::optional<NavaidEntry> entry =
                    entryFromRecord(recordLineText(line), layout)) {
                expected.labels.append(entry->label);
                expected.latTexts.append(entry->latText);
                expected.lonTexts.append(entry->lonText);
            }
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        NavaidEntries entries;
        readRecords(buffer, layout, entries);
        QCOMPARE(entries.labels.toStringList(), expected.labels.toStringList());
        QCOMPARE(entries.latTexts.toStringList(), expected.latTexts.toStringList());
        QCOMPARE(entries.lonTexts.toStringList(), expected.lonTexts.toStringList());
        // The number kept with a coordinate must be what its text reads back as, to the last bit.
        // QCOMPARE on doubles would hide a difference in the last places, so the bits are
        // compared.
        for (const TextList* list : {&entries.latTexts, &entries.lonTexts})
            for (qsizetype i = 0; i < list->size(); ++i)
                QCOMPARE(std::bit_cast<quint64>(list->numbers()[std::size_t(i)]),
                         std::bit_cast<quint64>(leadingNumber(list->at(i))));
        entriesSeen += entries.size();
    }
    // Enough of the lines give an entry for the labels to count.
    QVERIFY(entriesSeen > 1500);
}

void TestRecordImport::countsOfAFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("layoutFits");
    QTest::addColumn<qint64>("added");
    QTest::addColumn<qint64>("skipped");
    QTest::addColumn<qint64>("firstSkippedLine");
    QTest::addColumn<bool>("header");

    const QByteArray file = "LAT,LON\n"  // 1: header, not counted
                            "1,2,A\r\n"  // 2
                            "\n"         // 3: blank
                            " \t \r"     // 4: blanks and a tab only
                            "95,2,OFF\n" // 5: off the earth
                            "3,4,B\r"    // 6
                            "x";         // 7: skipped
    QTest::newRow("entries, skips, header and blank lines not counted")
        << file << true << qint64(2) << qint64(2) << qint64(5) << true;
    QTest::newRow("settings beyond 16 bits skip every record line")
        << file << false << qint64(0) << qint64(5) << qint64(1) << false;
    QTest::newRow("first skip after entries")
        << QByteArray("1,2,A\n\n\nB,C\n") << true << qint64(1) << qint64(1) << qint64(4) << false;
    // A first skipped line of 0 means that none was skipped, since the lines are numbered from 1.
    QTest::newRow("blank lines only")
        << QByteArray("\r\n \n\t\r") << true << qint64(0) << qint64(0) << qint64(0) << false;
    // Neither the blank line nor the byte order mark may hide the header. Once the quotes are off,
    // both coordinate fields are words without a digit.
    QTest::newRow("quoted header after a blank line and a mark")
        << QByteArray("\r\n\xEF\xBB\xBF\"latitude_deg\",\"longitude_deg\",\"ident\"\r\n-1,-2,A\r\n")
        << true << qint64(1) << qint64(0) << qint64(0) << true;
    QTest::newRow("only the first record line can be a header")
        << QByteArray("1,2,A\nLAT,LON\n") << true << qint64(1) << qint64(1) << qint64(2) << false;
    // A header needs both coordinate fields without a digit. Here 12 can be read as a longitude,
    // so the line is counted as a record that failed.
    QTest::newRow("no digit in one coordinate only: a skipped line")
        << QByteArray("LAT,12\n1,2,A\n") << true << qint64(1) << qint64(1) << qint64(1) << false;
}

void TestRecordImport::countsOfAFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, layoutFits);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QList<NavaidEntry> entries;
    // nullopt stands for settings that do not fit a layout. The default layout takes the latitude
    // from field 1 and the longitude from field 2, split at commas, so the rows have to be written
    // that way.
    const ImportCounts counts =
        readRecords(buffer, layoutFits ? std::optional(RecordLayout{}) : std::nullopt, entries);
    QTEST(counts.added, "added");
    QTEST(qint64(entries.size()), "added");
    QTEST(counts.skipped, "skipped");
    QTEST(counts.firstSkippedLine, "firstSkippedLine");
    QTEST(counts.headerSkipped, "header");
    QVERIFY(counts.readComplete);
    QCOMPARE(counts.stop, ImportCounts::Stop::None);
}

void TestRecordImport::labelFieldsChooseTheLabel_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("labelFields");
    QTest::addColumn<QString>("label");

    // The quoted comma does not split, so the name is field 4 and the coordinates are fields 5 and
    // 6. The label follows the order of the chosen numbers: 4,2 puts the name first.
    const QString csv = R"(507,"YSSY","large_airport","Sydney, Kingsford Smith",-33.9461,151.177)";
    QTest::newRow("name then ident") << csv << "4,2"
                                     << "Sydney, Kingsford Smith\r\nYSSY";
    QTest::newRow("range") << csv << "2-4"
                           << "YSSY\r\nlarge_airport\r\nSydney, Kingsford Smith";
    QTest::newRow("a coordinate field may be chosen") << csv << "5"
                                                      << "-33.9461";
    // There is no field 40, and no empty line is left for it. A field that exists but is empty
    // does give one: fields 2 and 5 of the last row make an empty line and y.
    QTest::newRow("fields past the end give no line") << csv << "2,40,3"
                                                      << "YSSY\r\nlarge_airport";
    QTest::newRow("an empty field is an empty line") << "x,,-1,2,y"
                                                     << "2,5"
                                                     << "\r\ny";
}

void TestRecordImport::labelFieldsChooseTheLabel()
{
    QFETCH(QString, line);
    QFETCH(QString, labelFields);
    // value() throws if a row's list cannot be read, so the rows need readable lists. Lines that
    // begin with x have their coordinates in fields 3 and 4 and are read with the shifted layout.
    const RecordLayout layout{5, 6, 1, QStringLiteral(","), labelFieldNumbers(labelFields).value()};
    RecordLayout shifted = layout;
    shifted.latPosition = 3;
    shifted.lonPosition = 4;
    const std::optional<NavaidEntry> entry =
        entryFromRecord(line, line.startsWith(u'x') ? shifted : layout);
    QVERIFY(entry);
    QTEST(entry->label, "label");
}

// UTF-16 with its byte order mark reads as the same file in UTF-8; without
// the mark, and a file of zero bytes, is refused unread.
void TestRecordImport::encodingsOfAWholeFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("stop");

    // The text holds a letter outside ASCII and a character above U+FFFF. The second is two
    // QChars, so the loop below writes its surrogate pair unit by unit, low byte first for little
    // endian and high byte first for big endian.
    const QString text = u"N0353045,E1353045,Z\u00FCrich\r\n-1.5,-2.5,\U0001F6E9\r\n"_qs;
    QByteArray little("\xFF\xFE");
    QByteArray big("\xFE\xFF");
    for (const QChar c : text) {
        little += char(c.unicode() & 0xFF);
        little += char(c.unicode() >> 8);
        big += char(c.unicode() >> 8);
        big += char(c.unicode() & 0xFF);
    }
    QTest::newRow("UTF-16 little endian") << little << int(ImportCounts::Stop::None);
    QTest::newRow("UTF-16 big endian") << big << int(ImportCounts::Stop::None);
    QTest::newRow("UTF-8") << text.toUtf8() << int(ImportCounts::Stop::None);
    // Without its two mark bytes the file must be refused under a reason of its own, apart from a
    // file of nothing but zero bytes. Both byte orders have to be recognised.
    QTest::newRow("UTF-16 without a mark")
        << little.sliced(2) << int(ImportCounts::Stop::Utf16WithoutMark);
    QTest::newRow("big endian without a mark")
        << big.sliced(2) << int(ImportCounts::Stop::Utf16WithoutMark);
    QTest::newRow("zero bytes") << QByteArray(10000, '\0') << int(ImportCounts::Stop::ZeroBytes);
}

void TestRecordImport::encodingsOfAWholeFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, stop);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QList<NavaidEntry> entries;
    const ImportCounts counts = readRecords(buffer, RecordLayout{}, entries);
    QCOMPARE(int(counts.stop), stop);
    // A refused file must leave the list empty and both counts at 0, so that no part of it passes
    // for an import.
    if (stop != int(ImportCounts::Stop::None)) {
        QVERIFY(entries.isEmpty());
        QCOMPARE(counts.added + counts.skipped, 0);
        return;
    }
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].label, u"Z\u00FCrich"_qs);
    QCOMPARE(entries[0].lonText, QStringLiteral("135.5125"));
    QCOMPARE(entries[1].label, u"\U0001F6E9"_qs);
    QCOMPARE(entries[1].latText, QStringLiteral("-1.5"));
    // -2.5 is stored by the west rule as 360 - 2.5 = 357.5, the same from each encoding.
    QCOMPARE(entries[1].lonText, QStringLiteral("357.5"));
}

namespace {

// A file that another program keeps appending to: its size grows with
// every read, and it never ends.
class GrowingDevice final : public QIODevice
{
public:
    // Opens itself for reading, so it can be handed to readRecords as it is.
    GrowingDevice() { open(QIODevice::ReadOnly); }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Each byte is picked by its place in the stream, pos() plus i, modulo the 6 bytes of the
        // line, so a record goes on unbroken from one read to the next. The size then grows by
        // 1000 more than was asked for, so it stays ahead of the reading.
        const QByteArray line("1,2,A\n");
        for (qint64 i = 0; i < maxSize; ++i)
            data[i] = line[int((pos() + i) % line.size())];
        m_size += maxSize + 1000;
        return maxSize;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // 1000 records of 6 bytes: the size seen by a reader that asks before its first read.
    qint64 m_size = 6 * 1000;
};

} // namespace

void TestRecordImport::growingFileIsReadToItsFirstSize()
{
    GrowingDevice growing;
    QList<NavaidEntry> entries;
    // The 6000 bytes of the first size give 1000 entries. Reaching that size is a normal end,
    // hence no stop reason. Reading on while the size grows would not come to an end.
    const ImportCounts counts = readRecords(growing, RecordLayout{}, entries);
    QCOMPARE(counts.added, 1000);
    QCOMPARE(counts.stop, ImportCounts::Stop::None);
}

void TestRecordImport::readingStopsAtItsBounds()
{
    // Entries: reading stops once the list is full, with what was read.
    QByteArray bytes = QByteArray("1,2,A\n").repeated(100);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QList<NavaidEntry> entries;
    const ImportCounts counts = readRecords(buffer, RecordLayout{}, entries, 7);
    QCOMPARE(counts.added, 7);
    QCOMPARE(entries.size(), 7);
    QCOMPARE(counts.stop, ImportCounts::Stop::EntryBound);

    // Bytes: a device read through the bound gives no more than it allows.
    QBuffer source(&bytes);
    QVERIFY(source.open(QIODevice::ReadOnly));
    // This bound counts bytes and not lines: 10 bytes are the first record and 1,2, of the second.
    // reachedBound tells a cut like this from the end of the source.
    BoundedInput input(source, 10);
    QCOMPARE(input.readAll(), bytes.first(10));
    QVERIFY(input.reachedBound());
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
    // The mark goes even when the rest is not UTF-8. Otherwise its three bytes would be read as
    // Windows-1252 and stand as stray letters before the first field.
    QTest::newRow("byte order mark before 8-bit text")
        << QByteArray("\xEF\xBB\xBFZ\xFCrich") << u"Z\u00FCrich"_qs;
    QTest::newRow("Windows-1252") << QByteArray("Z\xFCrich") << u"Z\u00FCrich"_qs;
    // From 0x80 to 0x9F Windows-1252 differs from Latin-1: 0x80 is the euro sign there and a
    // control character in Latin-1.
    QTest::newRow("Windows-1252 printable 0x80-0x9F")
        << QByteArray("\x80\x85\x92\x96\x9F") << u"\u20AC\u2026\u2019\u2013\u0178"_qs;
    // Windows-1252 assigns no character to these five bytes. They become the code points of the
    // same number, so none is dropped or replaced.
    QTest::newRow("Windows-1252 undefined bytes kept")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << u"\u0081\u008D\u008F\u0090\u009D"_qs;
    // Not UTF-8 although they look like it: the whole line is 8-bit text.
    QTest::newRow("overlong form")
        << QByteArray("\xC0\xAFx\xC3\xA9") << u"\u00C0\u00AFx\u00C3\u00A9"_qs;
    // The three bytes would make the surrogate U+D800, which UTF-8 does not allow, so each is read
    // as Windows-1252. The last one, 0x80, becomes the euro sign.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << u"\u00ED\u00A0\u20AC"_qs;
    QTest::newRow("above U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80") << u"\u00F4\u0090\u20AC\u20AC"_qs;
    QTest::newRow("sequence cut at the end") << QByteArray("Z\xC3") << u"Z\u00C3"_qs;
    // Bytes and expected text both carry a length of 3, since without it they would end at the
    // zero and the row would compare A with A.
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
    // Outside 0x80 to 0x9F the code point equals the byte, as in Latin-1. These checks need no
    // converter and have run by the time the comparison below may be skipped.
    for (int b = 0; b < 256; ++b)
        if (b < 0x80 || b > 0x9F)
            QCOMPARE(text[b].unicode(), char16_t(b));

    // The system's own converter, where it has one, agrees on every byte.
    QStringDecoder system("windows-1252");
    // Which converters QStringDecoder knows by name depends on the platform and on how Qt was
    // built. A missing one skips the comparison and does not fail the test.
    if (!system.isValid())
        QSKIP("no Windows-1252 converter on this system to compare with");
    QCOMPARE(text, QString(system.decode(every)));
}

// No QCoreApplication is created, so nothing tested here may depend on one. The moc file has to
// come after the class, as the meta-object code in it needs the full declaration.
QTEST_APPLESS_MAIN(TestRecordImport)
#include "test_recordimport.moc"
