/*
 * Tests the functions that take one record line apart: cutting runs of fields, replacing text,
 * reading coordinates as degrees, reading a list of field numbers and telling digits from other
 * characters. A slot whose name ends in _data fills a table, and Qt Test runs the slot of the same
 * name once per row, fetching the columns by name. Two checks have no table and hold one way of
 * reading against another: fields split beforehand against the operations on the whole line, and
 * packed coordinates read from bytes against the same text. The slots share no state.
 */
#include "navdata/recordfields.h"

#include <QRandomGenerator>
#include <QtTest>

#include <bit>
#include <cmath>

// Qt Test finds the private slots by name through the meta-object. The shared name alone ties a
// _data slot to its check, so both have to be renamed together.
class TestRecordFields : public QObject
{
    Q_OBJECT

private slots:
    void fieldRuns_data();
    void fieldRuns();
    void replaceAllReplacesEveryOccurrence_data();
    void replaceAllReplacesEveryOccurrence();
    void coordinateTexts_data();
    void coordinateTexts();
    void longitudeTexts_data();
    void longitudeTexts();
    void quotedFields_data();
    void quotedFields();
    void splitFieldsCutAsTheLineOperations();
    void labelFieldLists_data();
    void labelFieldLists();
    void digitCharacters_data();
    void digitCharacters();
    void packedBytesReadAsTheirText();
};

void TestRecordFields::fieldRuns_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("cut");

    const QString comma = QStringLiteral(",");
    // Positions count from 1. Two fields from position 2 of A,B,C,D are B,C, and the cut joins the
    // rest, A and D, with one delimiter.
    QTest::newRow("middle run") << "A,B,C,D" << 2 << 2 << comma << "B,C"
                                << "A,D";
    QTest::newRow("first field") << "A,B,C,D" << 1 << 1 << comma << "A"
                                 << "B,C,D";
    // Positions below 1 are read as 1, for reading and cutting alike, so 0 here and -3 further
    // down both give A.
    QTest::newRow("position 0 reads field 1") << "A,B,C,D" << 0 << 1 << comma << "A"
                                              << "B,C,D";
    // Cutting the last field takes the delimiter before it along, or the rest would end in a comma
    // and gain an empty field.
    QTest::newRow("last field") << "A,B,C" << 3 << 1 << comma << "C"
                                << "A,B";
    QTest::newRow("run past the end") << "A,B,C" << 2 << 5 << comma << "B,C"
                                      << "A";
    QTest::newRow("position past the end") << "A,B" << 4 << 1 << comma << ""
                                           << "A,B";
    // An empty field gives the same empty run as a position past the end. The cut tells the two
    // apart: here one comma goes, there the line stays whole.
    QTest::newRow("empty field") << "A,,C" << 2 << 1 << comma << ""
                                 << "A,C";
    QTest::newRow("count 0") << "A,B,C" << 2 << 0 << comma << ""
                             << "A,B,C";
    QTest::newRow("negative position reads field 1") << "A,B" << -3 << 1 << comma << "A"
                                                     << "B";
    QTest::newRow("leading delimiter") << ",B,C" << 1 << 1 << comma << ""
                                       << "B,C";
    QTest::newRow("field after a trailing delimiter") << "A,B," << 3 << 1 << comma << ""
                                                      << "A,B";
    // Neighbouring delimiters are not merged. The fields are A, an empty one and B, so B is field
    // 3, and the rest is A, a blank and the empty field.
    QTest::newRow("two blanks make an empty field")
        << "A  B" << 3 << 1 << QStringLiteral(" ") << "B"
        << "A ";
    QTest::newRow("tab") << "A\tB\tC" << 2 << 1 << QStringLiteral("\t") << "B"
                         << "A\tC";
    QTest::newRow("no delimiter: one field") << "A,B" << 1 << 1 << QString() << "A,B"
                                             << "";
}

void TestRecordFields::fieldRuns()
{
    QFETCH(QString, line);
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(QString, delimiter);
    QFETCH(QString, fields);
    QFETCH(QString, cut);

    // The rows keep plain int, and the functions are called with 16-bit numbers. A row beyond that
    // range would test a wrapped value.
    const auto p = static_cast<std::int16_t>(position);
    const auto c = static_cast<std::int16_t>(count);
    QCOMPARE(getFields(line, p, c, delimiter), fields);
    QCOMPARE(cutFields(line, p, c, delimiter), cut);
}

void TestRecordFields::replaceAllReplacesEveryOccurrence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");

    QTest::newRow("delimiter to line break") << "ALPHA,000.0"
                                             << ","
                                             << "\r\n"
                                             << "ALPHA\r\n000.0";
    QTest::newRow("consecutive occurrences") << "a,,b"
                                             << ","
                                             << "+"
                                             << "a++b";
    QTest::newRow("not present") << "abc"
                                 << ","
                                 << "+"
                                 << "abc";
    QTest::newRow("case sensitive") << "aAa"
                                    << "a"
                                    << "-"
                                    << "-A-";
    // The search runs from the front and goes on behind each match: aa is taken first, the third a
    // stands alone, and the result is ba.
    QTest::newRow("no overlap") << "aaa"
                                << "aa"
                                << "b"
                                << "ba";
    QTest::newRow("empty search changes nothing") << "abc"
                                                  << ""
                                                  << "+"
                                                  << "abc";
}

void TestRecordFields::replaceAllReplacesEveryOccurrence()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QCOMPARE(replaceAll(text, search, replacement), expected);
}

void TestRecordFields::coordinateTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rejected");
    QTest::addColumn<double>("degrees");

    // Both helpers fill the same three columns. The 0.0 of a rejected row is a filler, as the
    // check returns before it gets to the degrees.
    const auto row = [](const char* name, const QString& text, double degrees) {
        QTest::newRow(name) << text << false << degrees;
    };
    const auto rejected = [](const char* name, const QString& text) {
        QTest::newRow(name) << text << true << 0.0;
    };

    // Three digits of degrees, two of minutes, two of seconds: 0353045 is 35 + 30/60 + 45/3600 =
    // 35.5125. South negates the value and west takes it from 360, so W1353045 is 360 - 135.5125 =
    // 224.4875.
    row("packed north", "N0353045", 35.5125);
    row("packed south", "S0353045", -35.5125);
    row("packed east", "E1353045", 135.5125);
    row("packed west", "W1353045", 224.4875);
    row("west 10", "W0100000", 350);
    // West is a plain subtraction, so 360 - 0 stays 360. Code that checks the range of a longitude
    // has to let 360 through.
    row("west 0 is 360, not folded", "W0000000", 360);
    row("packed without mark", "0353045", 35.5125);
    row("eighth digit ignored", "03530451", 35.5125);
    row("two digits", "35", 35);
    // The first three digits are the degrees even in a short text: 3530 is 353 degrees with a 0
    // left over, not 35 degrees 30 minutes.
    row("three degree digits first", "3530", 353);
    row("separated", "35 30 15", 35.5041666666667);
    row("separated with decimal seconds", "N35 30 15.5", 35.5043055555556);
    row("empty seconds", "35 30 ", 35.5);
    row("colon", "35:30", 35.5);
    row("decimal degrees", "35.5", 35.5);
    // A point belongs to the number and does not separate parts: this is 35.30 with the rest
    // dropped, while 35:30 above is 35 degrees 30 minutes.
    row("second point ends the number", "35.30.15", 35.3);
    row("minus makes it negative", "-35.5", -35.5);
    row("minus after blanks", "  -33.9461", -33.9461);
    row("minus on the packed form", "-0353045", -35.5125);
    row("minus on separated degrees", "-35 30 15", -35.5041666666667);
    row("plus dropped", "+35.5", 35.5);
    row("plus after a blank", " +35.5", 35.5);
    rejected("letter mark and minus contradict", "S-33.5");
    rejected("north mark and minus", "N-33.5");
    rejected("minus and a letter mark", "-S33.5");
    rejected("minus alone", "-");
    rejected("two minus signs", "--35");
    rejected("blank between minus and number", "- 35");
    row("lower-case south", "s35.5", -35.5);
    row("lower-case west", "w73.5", 286.5);
    // A mark and a blank, or two blanks, are passed over before the number. With three blanks the
    // third is a separator: the degrees are empty, and 35 is read as minutes, 35/60 = 0.58333.
    row("two leading characters dropped", "N 35.5", 35.5);
    row("two blanks", "  35", 35);
    row("third blank separates", "   35", 0.583333333333333);
    // A text without a digit must not become 0, which is a valid coordinate. The header rows of
    // the import tests rest on this.
    rejected("two letters: no digit", "NE");
    rejected("header word: no digit", "LONGITUDE");
    rejected("lone point: no digit", ".");
    // Quotes are taken off when a line is cut into fields; a coordinate
    // text that still has them is no coordinate.
    rejected("quoted header word", "\"latitude_deg\"");
    rejected("quoted signed degrees", "\"-33.9461\"");
    rejected("quoted degrees", "\"35.5\"");
    rejected("separator at the end after letters", "LAT");
    rejected("separator at the end", "35 ");
    rejected("lone mark", "N");
    rejected("empty", "");
}

void TestRecordFields::coordinateTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, rejected);
    QFETCH(double, degrees);

    const Degrees result = coordToDegrees(text);
    // value_or puts a number into the message without throwing when the result is empty, as it
    // should be here.
    if (rejected) {
        QVERIFY2(!result, qPrintable(QStringLiteral("read as %1").arg(result.value_or(0))));
        return;
    }
    QVERIFY(result);
    // The expected values are written to 15 significant digits.
    if (std::abs(*result - degrees) > 1e-12)
        QFAIL(qPrintable(QStringLiteral("%1 read as %2, expected %3")
                             .arg(text)
                             .arg(*result, 0, 'g', 17)
                             .arg(degrees, 0, 'g', 17)));
}

// A minus sign on a longitude means west and is stored by the west rule;
// every other text reads as a latitude does.
void TestRecordFields::longitudeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("degrees");
    QTest::newRow("minus is west") << "-73.5" << 286.5;
    QTest::newRow("minus after a blank") << " -151.1772" << 208.8228;
    QTest::newRow("minus 180") << "-180" << 180.0;
    // The sign has to come from the text, since -0 and 0 compare equal as numbers. With the sign
    // kept, the result is 360 - 0 = 360.
    QTest::newRow("minus 0 is 360 like W0000000") << "-0" << 360.0;
    QTest::newRow("plus") << "+151.1772" << 151.1772;
    QTest::newRow("west letter as before") << "W0100000" << 350.0;
    // The south letter still negates, which gives a longitude below 0. The reading passes it on;
    // the import tests check that such a record is skipped.
    QTest::newRow("south letter as before, off the earth") << "S0100000" << -10.0;
    QTest::newRow("rejected as a latitude is") << "W-73.5" << qQNaN();
}

void TestRecordFields::longitudeTexts()
{
    QFETCH(QString, text);
    QFETCH(double, degrees);
    const Degrees result = coordToLongitude(text);
    // NaN in the column marks a text to be refused. It is handled first because no result could
    // pass the comparison below against NaN.
    if (qIsNaN(degrees)) {
        QVERIFY(!result);
        return;
    }
    QVERIFY(result);
    QVERIFY2(std::abs(*result - degrees) < 1e-9, qPrintable(QString::number(*result, 'g', 17)));
}

// Fields of a line with quotes, delimiter ",": the fields split, and the
// run of field 2 (two fields) as the coordinate reading takes it.
void TestRecordFields::quotedFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("run");

    QTest::newRow("comma inside quotes")
        << R"("-33.9461","151.1772","YSSY","Sydney, Kingsford Smith")"
        << QStringList{"-33.9461", "151.1772", "YSSY", "Sydney, Kingsford Smith"}
        << "151.1772,YSSY";
    // Two quotes inside a quoted field stand for one. The resulting text is nowhere in the line as
    // one piece, so a view of this field cannot point into the line.
    QTest::newRow("doubled quote")
        << R"(1,"say ""hi""",3)" << QStringList{"1", R"(say "hi")", "3"} << R"(say "hi",3)";
    // A quote opens a quoted field as its first character; in the middle it is plain text, and the
    // comma behind it still splits.
    QTest::newRow("quote in the middle of an unquoted field")
        << R"(1,ab"c,d)" << QStringList{"1", R"(ab"c)", "d"} << R"(ab"c,d)";
    QTest::newRow("unclosed quote runs to the end of the line")
        << R"(1,"open, still open)" << QStringList{"1", "open, still open"} << "open, still open";
    QTest::newRow("text after the closing quote kept")
        << R"(1,"ab"cd,3)" << QStringList{"1", "abcd", "3"} << "abcd,3";
    QTest::newRow("empty quoted and empty fields") << R"("",,"")" << QStringList{"", "", ""} << ",";
    QTest::newRow("blank before a quote: not quoted")
        << R"(1, "a,b")" << QStringList{"1", R"( "a)", R"(b")"} << R"( "a,b")";
    QTest::newRow("quote as the last character") << R"(1,")" << QStringList{"1", ""} << "";
}

void TestRecordFields::quotedFields()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    RecordFieldList split;
    split.split(line, u",");
    QStringList got;
    for (const QStringView field : split.views())
        got.append(field.toString());
    QCOMPARE(got, fields);
    QTEST(fieldRunOf(split.views(), 2, 2, u","), "run");
    // Each row has a quote somewhere, and even one in the middle of a field is enough here. With
    // TAB as the delimiter the same lines count as having no quoted fields.
    QVERIFY(hasQuotedFields(line, u","));
    QVERIFY(!hasQuotedFields(line, u"\t"));
}

// Without quotes the operations on a split line give what the operations
// on the line give, for every row of the field table and random lines.
void TestRecordFields::splitFieldsCutAsTheLineOperations()
{
    // The fixed seed brings a failing line back on the next run. The pieces must stay free of
    // quotes, because the two ways are held to agree on plain lines.
    QRandomGenerator random(7);
    const QStringList pieces = {"A", "", "BC", " ", "35.5"};
    for (int i = 0; i < 5000; ++i) {
        QString line;
        // bounded(6) gives 0 to 5 and the loop counts down to 0, so a line has 1 to 6 fields.
        // Positions from -1 to 6 and counts from 0 to 3 bring starts on both sides of the line and
        // runs past its end.
        for (int f = random.bounded(6); f >= 0; --f)
            line += pieces[random.bounded(int(pieces.size()))] + (f > 0 ? "," : "");
        const auto position = std::int16_t(random.bounded(-1, 7));
        const auto count = std::int16_t(random.bounded(0, 4));
        RecordFieldList split;
        split.split(line, u",");
        const QList<QStringView> fields = split.views();
        QCOMPARE(fieldRunOf(fields, position, count, u","), getFields(line, position, count, u","));
        QStringList cut;
        for (const QStringView field : cutFieldsOf(fields, position, count))
            cut.append(field.toString());
        QCOMPARE(cut.join(u','), cutFields(line, position, count, u","));
    }
}

void TestRecordFields::labelFieldLists_data()
{
    // Three results have to be kept apart: no value for a text that cannot be read, an empty list
    // for an empty text, and a list of numbers.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QList<int>>("numbers");

    using N = QList<int>;
    QTest::newRow("empty: every field") << "" << true << N{};
    QTest::newRow("blanks: every field") << "  " << true << N{};
    QTest::newRow("list") << "3,4" << true << N{3, 4};
    QTest::newRow("order kept") << "4,2" << true << N{4, 2};
    QTest::newRow("range") << "3-5" << true << N{3, 4, 5};
    QTest::newRow("falling range") << "5-3" << true << N{5, 4, 3};
    QTest::newRow("mixed with blanks") << " 2 , 6 - 7 " << true << N{2, 6, 7};
    // One bad item spoils the whole text: 2,a is refused although 2 is fine. A 0 is refused as
    // well and not raised to 1, as a position is in getFields.
    QTest::newRow("zero") << "0,2" << false << N{};
    QTest::newRow("letter") << "2,a" << false << N{};
    QTest::newRow("empty item") << "2,,3" << false << N{};
    QTest::newRow("open range") << "3-" << false << N{};
    QTest::newRow("beyond 16 bits") << "40000" << false << N{};
    // This row and the next fix the limit from both sides: 64 numbers are written out, 65 are
    // refused as a whole and not cut short.
    QTest::newRow("too many") << "1-65" << false << N{};
    QTest::newRow("as many as allowed") << "1-64" << true << [] {
        N all;
        for (int n = 1; n <= 64; ++n)
            all.append(n);
        return all;
    }();
}

void TestRecordFields::labelFieldLists()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(QList<int>, numbers);
    const std::optional<QList<std::int16_t>> result = labelFieldNumbers(text);
    QCOMPARE(bool(result), readable);
    if (!result)
        return;
    QList<int> got;
    for (const std::int16_t n : *result)
        got.append(n);
    QCOMPARE(got, numbers);
}

void TestRecordFields::digitCharacters_data()
{
    QTest::addColumn<QChar>("character");
    QTest::addColumn<bool>("digit");
    QTest::addColumn<bool>("digitOrPoint");

    QTest::newRow("0") << QChar(u'0') << true << true;
    QTest::newRow("9") << QChar(u'9') << true << true;
    QTest::newRow("point") << QChar(u'.') << false << true;
    QTest::newRow("comma") << QChar(u',') << false << false;
    QTest::newRow("minus") << QChar(u'-') << false << false;
    QTest::newRow("plus") << QChar(u'+') << false << false;
    QTest::newRow("blank") << QChar(u' ') << false << false;
    // The slash and the colon stand directly before 0 and after 9 in the character table, so a
    // range check that is off by one fails here.
    QTest::newRow("slash, below 0") << QChar(u'/') << false << false;
    QTest::newRow("colon, above 9") << QChar(u':') << false << false;
    // QChar::isDigit accepts this character and the next, since Unicode counts both as decimal
    // digits. The functions tested here take the ASCII digits alone.
    QTest::newRow("full-width 5") << QChar(0xFF15) << false << false;
    QTest::newRow("Arabic-Indic 5") << QChar(0x0665) << false << false;
}

void TestRecordFields::digitCharacters()
{
    QFETCH(QChar, character);
    QFETCH(bool, digit);
    QFETCH(bool, digitOrPoint);
    QCOMPARE(isDigitChar(character), digit);
    QCOMPARE(isDigitOrPoint(character), digitOrPoint);
}

// The packed form read straight from bytes gives what the text gives, bit
// for bit, or leaves the line to the text's reading: every byte value in
// every place of a packed coordinate, with and without its mark, and every
// mark.
void TestRecordFields::packedBytesReadAsTheirText()
{
    QList<QByteArray> texts;
    for (const QByteArray& packed : {QByteArray("N0353045"), QByteArray("0895959")})
        for (qsizetype at = 0; at < packed.size(); ++at)
            for (int byte = 0; byte < 256; ++byte) {
                QByteArray text = packed;
                text[at] = char(byte);
                texts << text;
            }
    texts << ""
          << "N035304"
          << "N03530450"
          << "W1800000"
          << "s0000000"
          << "E3595959";
    // The total at the end is 195: 2 * 26 letters as the mark, 7 * 10 digits behind it, 7 * 10
    // digits in the form without a mark, and the last three texts added above. Without the total,
    // a reader that turned everything down would pass.
    int read = 0;
    for (const QByteArray& text : std::as_const(texts)) {
        double degrees = 0;
        if (!readPackedDegrees(text, degrees))
            continue;
        ++read;
        // fromLatin1 makes one character of each byte, so places and length stay the same. The
        // bits are compared because QCOMPARE on doubles lets small differences through and takes
        // -0.0 for 0.0.
        const Degrees expected = coordToDegrees(QString::fromLatin1(text));
        QVERIFY2(expected, text.constData());
        QCOMPARE(std::bit_cast<quint64>(degrees), std::bit_cast<quint64>(*expected));
    }
    // Every mark letter and every digit in every place is read.
    QCOMPARE(read, 2 * 26 + 7 * 10 + 7 * 10 + 3);
}

// The main function made here creates no QCoreApplication. The moc file is included below because
// the class with Q_OBJECT is declared in this .cpp, and its meta-object code needs the
// declaration.
QTEST_APPLESS_MAIN(TestRecordFields)
#include "test_recordfields.moc"
