#include "navdata/recordfields.h"

#include <QtTest>

#include <cmath>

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
    void digitCharacters_data();
    void digitCharacters();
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
    QTest::newRow("middle run") << "A,B,C,D" << 2 << 2 << comma << "B,C"
                                << "A,D";
    QTest::newRow("first field") << "A,B,C,D" << 1 << 1 << comma << "A"
                                 << "B,C,D";
    QTest::newRow("position 0 reads field 1") << "A,B,C,D" << 0 << 1 << comma << "A"
                                              << "B,C,D";
    QTest::newRow("last field") << "A,B,C" << 3 << 1 << comma << "C"
                                << "A,B";
    QTest::newRow("run past the end") << "A,B,C" << 2 << 5 << comma << "B,C"
                                      << "A";
    QTest::newRow("position past the end") << "A,B" << 4 << 1 << comma << ""
                                           << "A,B";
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

    const auto row = [](const char* name, const QString& text, double degrees) {
        QTest::newRow(name) << text << false << degrees;
    };
    const auto rejected = [](const char* name, const QString& text) {
        QTest::newRow(name) << text << true << 0.0;
    };

    row("packed north", "N0353045", 35.5125);
    row("packed south", "S0353045", -35.5125);
    row("packed east", "E1353045", 135.5125);
    row("packed west", "W1353045", 224.4875);
    row("west 10", "W0100000", 350);
    row("west 0 is 360, not folded", "W0000000", 360);
    row("packed without mark", "0353045", 35.5125);
    row("eighth digit ignored", "03530451", 35.5125);
    row("two digits", "35", 35);
    row("three degree digits first", "3530", 353);
    row("separated", "35 30 15", 35.5041666666667);
    row("separated with decimal seconds", "N35 30 15.5", 35.5043055555556);
    row("empty seconds", "35 30 ", 35.5);
    row("colon", "35:30", 35.5);
    row("decimal degrees", "35.5", 35.5);
    row("second point ends the number", "35.30.15", 35.3);
    row("minus dropped like a letter", "-35.5", 35.5);
    row("lower-case south", "s35.5", -35.5);
    row("lower-case west", "w73.5", 286.5);
    row("two leading characters dropped", "N 35.5", 35.5);
    row("two blanks", "  35", 35);
    row("third blank separates", "   35", 0.583333333333333);
    row("two letters", "NE", 0);
    row("header word", "LONGITUDE", 0);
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
    QTest::newRow("slash, below 0") << QChar(u'/') << false << false;
    QTest::newRow("colon, above 9") << QChar(u':') << false << false;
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

QTEST_APPLESS_MAIN(TestRecordFields)
#include "test_recordfields.moc"
