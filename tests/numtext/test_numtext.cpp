/*
 * Exercises the conversions between numbers and their texts: reading the number at the start of a
 * text, writing fifteen-digit and pattern texts, and rounding to sixteen bits. A slot ending in
 * _data fills a table, and the slot of the same name fetches its columns row by row, so column
 * names and types must agree between the two. The larger checks build lists of doubles and hold
 * the results against std::to_chars or against leadingNumber. The last two slots run one short
 * list of texts under a decimal comma, first Qt's and then the C library's, and reset the locale
 * through a scope guard.
 */
#include "numtext/numtext.h"

#include <QLocale>
#include <QScopeGuard>
#include <QtTest>

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <optional>
#include <random>

namespace {

constexpr double MAX = std::numeric_limits<double>::max();
constexpr double INF = std::numeric_limits<double>::infinity();
// NaN is unequal to everything, itself included, so the tests look at its text or its bytes and do
// not compare it with ==.
constexpr double NA_N = std::numeric_limits<double>::quiet_NaN();

// Seventeen significant digits tell any two different finite doubles apart, so comparing these
// texts compares the numbers exactly. QCOMPARE on the doubles themselves would accept a small
// relative difference.
QByteArray exact(double v)
{
    return QByteArray::number(v, 'g', 17);
}

// The checks every locale must leave untouched: point as separator, no
// grouping, and a comma ending the number that is read.
void checkPointTexts()
{
    // A failing QCOMPARE returns from this helper only. Both callers call it last, so after a
    // failure nothing but their scope guards still runs.
    QCOMPARE(plainNumberText(1234567.25), QStringLiteral(" 1234567.25"));
    QCOMPARE(plainNumberText(-0.25), QStringLiteral("-0.25"));
    QCOMPARE(decimalText(35.5125), QStringLiteral("35.5125"));
    QCOMPARE(decimalText(2.5e20), QStringLiteral("2.5E+20"));
    QCOMPARE(patternText(12345.67, u"####0.0"), QStringLiteral("12345.7"));
    QCOMPARE(coordinateText(35.25), QStringLiteral("35.25"));
    QCOMPARE(leadingNumber(u"2.5"), 2.5);
    // The comma stops the reading after the 2, even where the locale in force would take the text
    // as two and a half.
    QCOMPARE(leadingNumber(u"2,5"), 2.0);
}

// The significant digits of a number text, without trailing zeros, and the
// place of its point counted from the first of them: "35.5125" gives
// ("355125", 2), "0.00123" ("123", -2), "1.5E+20" ("15", 21).
QPair<QString, int> digitsAndPoint(QString text)
{
    // The sign is lost here, so the digits of a negative number have to be compared with those of
    // its absolute value.
    if (text.startsWith(u'-') || text.startsWith(u' '))
        text.remove(0, 1);
    int exponent = 0;
    // Only a capital E is looked for. toInt accepts the sign, so "E+20" gives 20 and "E-16" gives
    // -16.
    if (const qsizetype e = text.indexOf(u'E'); e >= 0) {
        exponent = text.mid(e + 1).toInt();
        text.truncate(e);
    }
    // A text without a point has it behind its last digit, so "350" starts with 3. The exponent
    // must be cut off before this, or its characters would count as digits.
    const qsizetype pointAt = text.contains(u'.') ? text.indexOf(u'.') : text.size();
    QString digits = text.remove(u'.');
    int point = int(pointAt) + exponent;
    // Each zero dropped in front moves the point one place left: "0.00123" starts with the point
    // at 1, loses three zeros and ends at -2. One digit is kept so that zero does not become an
    // empty text.
    while (digits.startsWith(u'0') && digits.size() > 1) {
        digits.remove(0, 1);
        --point;
    }
    // The point is counted from the left, so zeros dropped at the end leave it alone: "350" gives
    // ("35", 3).
    while (digits.endsWith(u'0') && digits.size() > 1)
        digits.chop(1);
    return {digits, point};
}

// The fifteen significant digits std::to_chars gives, in the same form.
QPair<QString, int> toCharsDigits(double x)
{
    // The longest result is 22 characters: sign, digit, point, fourteen decimals, e, sign and
    // three exponent digits. The buffer holds that, so the error code is not looked at.
    char buffer[64];
    // The precision counts the digits behind the point; fourteen and the one before it make
    // fifteen.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14).ptr;
    // std::to_chars writes a small e and no terminating null, hence the explicit length and the
    // change to capitals that digitsAndPoint needs.
    return digitsAndPoint(QString::fromLatin1(buffer, end - buffer).toUpper());
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here, so a new test must be declared in this section to run.
class TestNumText : public QObject
{
    Q_OBJECT

private slots:
    void leadingNumberReadsTheLeadingNumber_data();
    void leadingNumberReadsTheLeadingNumber();
    void leadingNumberCopesWithHugeTexts();
    void numberTexts_data();
    void numberTexts();
    void fifteenDigitsRoundedAsToChars();
    void decimalTextReadBackAsLeadingNumber();
    void patternTexts_data();
    void patternTexts();
    void toInt16RoundsHalfToEven_data();
    void toInt16RoundsHalfToEven();
    void pointUnderQtCommaLocale();
    void pointUnderCCommaLocale();
};

void TestNumText::leadingNumberReadsTheLeadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("blank then 10") << " 10" << 10.0;
    QTest::newRow("second point ends") << "1.2.3" << 1.2;
    // The second point ends the number, so the 15 is dropped and the 30 counts as decimals, not as
    // minutes.
    QTest::newRow("coordinate with two points") << "35.30.15" << 35.3;
    QTest::newRow("minus inside ends") << "5-3" << 5.0;
    // Blanks, tabs and line ends are passed over rather than ending the number, so the two groups
    // join into 1530.
    QTest::newRow("inner blank skipped") << "15 30" << 1530.0;
    QTest::newRow("tab, line feed, return skipped") << "\t1\n2\r3 " << 123.0;
    QTest::newRow("blank after sign") << "- 5" << -5.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    // One sign is taken ahead of the digits. The second is no digit, so nothing has been read and
    // the result is 0.
    QTest::newRow("two signs") << "+-5" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("only blanks") << "  \t" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    // -0.0 == 0.0 holds, so this row depends on the sign check in the test body.
    QTest::newRow("minus zero reads as plain zero") << "-0.000" << 0.0;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("point last") << "5." << 5.0;
    QTest::newRow("negative fraction") << "-0.25" << -0.25;
    QTest::newRow("leading zeros") << "000123" << 123.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("negative exponent, capital E") << "2E-1" << 0.2;
    QTest::newRow("exponent with plus and blanks") << "1 e + 2" << 100.0;
    QTest::newRow("exponent after point") << "1.e2" << 100.0;
    // The 1 stands at the fourth decimal place and the exponent moves it back by four, which must
    // give exactly 1.
    QTest::newRow("zeros move the point") << "0.0001e4" << 1.0;
    // An E with no digits behind it is not an exponent; the mantissa already read stands as it is.
    QTest::newRow("E without digits") << "2E" << 2.0;
    QTest::newRow("E and sign without digits") << "2E-x" << 2.0;
    QTest::newRow("E without mantissa") << "e5" << 0.0;
    QTest::newRow("point and E only") << ".e5" << 0.0;
    QTest::newRow("letters after digits") << "12abc" << 12.0;
    QTest::newRow("letters only") << "abc" << 0.0;
    QTest::newRow("comma ends") << "3,75" << 3.0;
    // U+0661 is a digit to Unicode, but only the ASCII digits count, so the number ends at the 4.
    QTest::newRow("non-ASCII digits end") << QString::fromUtf8("4\u0661") << 4.0;
    QTest::newRow("15 digits back") << "35.5125000000001" << 35.5125000000001;
    // 2^53 + 1 lies midway between the doubles ending in 992 and 994; the tie goes to the even
    // mantissa, 992.
    QTest::newRow("half between doubles goes even") << "9007199254740993" << 9007199254740992.0;
    // The single 1 behind a thousand zeros lifts the value just above that midpoint, so it must
    // round to 994. A reader that cut the digits off earlier would see a tie and give 992.
    QTest::newRow("digits past 800 still round up")
        << QStringLiteral("9007199254740993.") + QString(1000, u'0') + u'1' << 9007199254740994.0;
    QTest::newRow("smallest subnormal")
        << "4.9406564584124654e-324" << std::numeric_limits<double>::denorm_min();
    QTest::newRow("largest double") << "1.7976931348623157e308" << MAX;
    // Values beyond the range are held at the largest double of their sign, so no infinity comes
    // out of a text.
    QTest::newRow("overflow gives the largest double") << "1e400" << MAX;
    QTest::newRow("negative overflow") << "-2.5e99999999999999999999999" << -MAX;
    QTest::newRow("underflow gives zero") << "1e-400" << 0.0;
    // The minus is dropped when the value shrinks to zero; the test body checks the sign bit as
    // well.
    QTest::newRow("negative underflow gives zero") << "-1e-99999999999999999999" << 0.0;
}

void TestNumText::leadingNumberReadsTheLeadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);

    const double got = leadingNumber(text);
    // Compared with == because QCOMPARE would let the last digits of a double differ.
    QVERIFY2(got == expected, exact(got) + " != " + exact(expected));
    if (got == 0)
        QVERIFY2(!std::signbit(got), "zero carries a sign");
}

void TestNumText::leadingNumberCopesWithHugeTexts()
{
    // Megabytes of digits: the point position and the exponent must both be
    // counted beyond any int, and the reading must stay linear.
    const QString manyOnes = QString(4'000'000, u'1') + QStringLiteral("e-4000000");
    // The ones put the point four million places to the right and the exponent takes it back by as
    // many, leaving 0.111 and so on.
    QCOMPARE(exact(leadingNumber(manyOnes)), exact(0.11111111111111111));

    // The 2 stands at decimal place 3000001, so an exponent of that size brings it directly before
    // the point and gives 2.5.
    const QString manyZeros =
        QStringLiteral("0.") + QString(3'000'000, u'0') + QStringLiteral("25e3000001");
    QCOMPARE(exact(leadingNumber(manyZeros)), exact(2.5));

    // Here the exponent itself has a million digits. It has to stay huge and positive while it is
    // summed; a wrap to a negative value would give 0 in place of the largest double.
    const QString longExponent = QStringLiteral("1e") + QString(1'000'000, u'9');
    QCOMPARE(leadingNumber(longExponent), MAX);
}

// In each row the two expected texts differ by no more than the blank that plainNumberText puts
// where a negative number has its minus.
void TestNumText::numberTexts_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("decimal");

    QTest::newRow("10") << 10.0 << " 10"
                        << "10";
    QTest::newRow("2.5") << 2.5 << " 2.5"
                         << "2.5";
    QTest::newRow("-3") << -3.0 << "-3"
                        << "-3";
    QTest::newRow("1111") << 1111.0 << " 1111"
                          << "1111";
    QTest::newRow("-30") << -30.0 << "-30"
                         << "-30";
    QTest::newRow("35.5") << 35.5 << " 35.5"
                          << "35.5";
    QTest::newRow("-35.5") << -35.5 << "-35.5"
                           << "-35.5";
    QTest::newRow("350") << 350.0 << " 350"
                         << "350";
    QTest::newRow("360") << 360.0 << " 360"
                         << "360";
    QTest::newRow("35.5125") << 35.5125 << " 35.5125"
                             << "35.5125";
    QTest::newRow("zero") << 0.0 << " 0"
                          << "0";
    QTest::newRow("negative zero") << -0.0 << " 0"
                                   << "0";
    QTest::newRow("fraction keeps its zero") << 0.5 << " 0.5"
                                             << "0.5";
    QTest::newRow("negative fraction") << -0.25 << "-0.25"
                                       << "-0.25";
    // The sum is 0.30000000000000004 to seventeen digits; at fifteen the trailing 4 is gone.
    QTest::newRow("binary noise dropped") << 0.1 + 0.2 << " 0.3"
                                          << "0.3";
    QTest::newRow("third cut to 15 digits") << 1.0 / 3.0 << " 0.333333333333333"
                                            << "0.333333333333333";
    QTest::newRow("15 digits rounded") << 12.3456789012345678 << " 12.3456789012346"
                                       << "12.3456789012346";
    QTest::newRow("km conversion") << 10.0 * 111.1 << " 1111"
                                   << "1111";
    QTest::newRow("largest fixed") << 999999999999999.0 << " 999999999999999"
                                   << "999999999999999";
    // Rounding to fifteen digits carries this to 1000000000000000, which has sixteen places. The
    // form is therefore chosen after the rounding, not from the size of x.
    QTest::newRow("rounds up into exponent form") << 999999999999999.9 << " 1E+15"
                                                  << "1E+15";
    QTest::newRow("1E+15") << 1e15 << " 1E+15"
                           << "1E+15";
    QTest::newRow("negative large") << -2.5e20 << "-2.5E+20"
                                    << "-2.5E+20";
    // 1E-15 still fits into fifteen decimals and is written out; the next row is smaller and takes
    // the exponent form.
    QTest::newRow("smallest fixed") << 1e-15 << " 0.000000000000001"
                                    << "0.000000000000001";
    QTest::newRow("small exponent form") << -1.5e-16 << "-1.5E-16"
                                         << "-1.5E-16";
    // Rounded up to fifteen digits, this text names a value above the largest double. Reading it
    // back is held at that double, whose text is the same again, so the round trip in the test
    // still closes.
    QTest::newRow("largest double") << MAX << " 1.79769313486232E+308"
                                    << "1.79769313486232E+308";
    QTest::newRow("infinity") << INF << " inf"
                              << "inf";
    QTest::newRow("negative infinity") << -INF << "-inf"
                                       << "-inf";
    QTest::newRow("nan") << NA_N << " nan"
                         << "nan";
}

void TestNumText::numberTexts()
{
    QFETCH(double, x);
    QFETCH(QString, plain);
    QFETCH(QString, decimal);

    QCOMPARE(plainNumberText(x), plain);
    QCOMPARE(decimalText(x), decimal);
    // The written digits read back to the same text, exponent form included.
    if (std::isfinite(x))
        QCOMPARE(decimalText(leadingNumber(decimal)), decimal);
}

// The digits of decimalText are those of std::to_chars to fifteen digits,
// rounded from the exact binary value with a half to the even digit: for
// coordinates as the import makes them, for numbers of every magnitude, for
// exact halves, and around each power of ten, where the rounding carries.
void TestNumText::fifteenDigitsRoundedAsToChars()
{
    QList<double> values;
    for (int degrees : {0, 1, 35, 89, 90, 135, 179, 359})
        for (int minutes = 0; minutes < 60; minutes += 7)
            for (int seconds = 0; seconds < 60; ++seconds) {
                // Degrees, minutes and seconds as one decimal number: 35, 7 and 30 give 35 + 7/60
                // + 30/3600 = 35.125.
                const double value = degrees + minutes / 60.0 + seconds / 3600.0;
                values << value << -value << 360 - value;
            }
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    // The binary exponents run from -24 to 55: 2^-24 is about 6E-8 and 2^56 about 7.2E+16.
    for (int i = 0; i < 20000; ++i) {
        // Any magnitude from 1E-7 to 1E+17, every bit of the mantissa random.
        values << std::ldexp(1.0 + double(random() >> 11) / double(1ULL << 53),
                             int(random() % 80) - 24);
    }
    // Exact halves: an odd number of 2^-(k+1), k = 14 - the decimal exponent,
    // has exactly sixteen digits, the last a 5.
    for (int exponent = -5; exponent <= 14; ++exponent)
        for (int i = 0; i < 50; ++i) {
            // k is the number of decimals that fifteen digits leave at this decimal exponent. At
            // 14 it is 0 and the unit 0.5, so the first value is 100000000000000.5, equally far
            // from both of its fifteen-digit neighbours.
            const int k = 14 - exponent;
            const double unit = std::ldexp(1.0, -(k + 1));
            const double start = std::pow(10.0, exponent);
            // Twice a whole number plus 1 is odd, and the step 2 * i * 7919 is even, so the factor
            // stays odd while the values spread out. An even factor would lose the closing 5.
            const double odd = 2 * std::floor(start / unit / 2) + 1 + 2 * i * 7919;
            values << odd * unit;
        }
    for (int exponent = -16; exponent <= 16; ++exponent) {
        const double power = std::pow(10.0, exponent);
        double below = power;
        double above = power;
        // Twenty neighbouring doubles on either side of the power. Just below it the fifteen
        // digits can carry into the next power: 9.999999999999998 becomes 10, that is ("1", 2).
        for (int step = 0; step < 20; ++step) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, INF);
            values << below << above;
        }
        values << power << 9.9999999999999950 * power / 10 << 9.9999999999999949 * power / 10;
    }
    for (const double x : values) {
        if (x == 0) // written "0", no digits to round
            continue;
        // Digits and point are compared instead of the texts, so fixed and exponent form can both
        // be held against the scientific form of std::to_chars.
        if (toCharsDigits(std::fabs(x)) != digitsAndPoint(decimalText(x)))
            QFAIL(qPrintable(
                QStringLiteral("%1 written %2, std::to_chars has %3")
                    .arg(QString::fromLatin1(exact(x)), decimalText(x))
                    .arg(toCharsDigits(std::fabs(x)).first
                         + QStringLiteral(" point %1").arg(toCharsDigits(std::fabs(x)).second))));
    }
}

// The number handed back with a decimal text is, bit for bit, what
// leadingNumber reads from that text: over every kind of double, the ends of
// the range, subnormals, zeros of both signs, infinities and NaN. So is the
// number decimalTextNumber gives, whose own text is the same again.
void TestNumText::decimalTextReadBackAsLeadingNumber()
{
    // The last entry is the double just below 360. At fifteen digits it is written "360", so the
    // number handed back must be 360 and not x itself.
    QList<double> values{0.0,
                         -0.0,
                         MAX,
                         -MAX,
                         INF,
                         -INF,
                         NA_N,
                         std::numeric_limits<double>::min(),
                         std::numeric_limits<double>::denorm_min(),
                         -std::numeric_limits<double>::denorm_min(),
                         1e15,
                         -1e-15,
                         90,
                         360,
                         359.99999999999994};
    std::mt19937_64 random(23);
    for (int i = 0; i < 50000; ++i) {
        // Random bits taken as a double reach all exponents, subnormals and NaN included. memcpy
        // moves them across without the undefined behaviour of reading through a cast pointer.
        const std::uint64_t bits = random();
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        values << x;
        // Mostly sizes between about 4E-15 and 5E+21, which lie on both sides of the change to
        // exponent form at 1E+15.
        values << std::ldexp(double(random() >> 11), int(random() % 120) - 100);
        // Coordinates as an import makes them.
        values << double(random() % 360) + double(random() % 60) / 60
                      + double(random() % 36000) / 36000 - 90;
    }
    for (const double x : values) {
        std::array<char16_t, DECIMAL_TEXT_MAX> text{};
        // Starting from 1, a number the call left unset would differ from what nearly every one of
        // these texts reads as.
        double number = 1;
        const qsizetype size = writeDecimalText(x, text.data(), number);
        const QString written = QString(reinterpret_cast<const QChar*>(text.data()), size);
        const double expected = leadingNumber(written);
        // The bytes are compared because == would accept a zero of the wrong sign. Infinity and
        // NaN have texts without digits, which read as 0, so 0 must be handed back for them.
        if (written != decimalText(x) || std::memcmp(&number, &expected, sizeof number) != 0)
            QFAIL(qPrintable(QStringLiteral("%1 written %2, read back as %3, leadingNumber %4")
                                 .arg(QString::fromLatin1(exact(x)), written,
                                      QString::fromLatin1(exact(number)),
                                      QString::fromLatin1(exact(expected)))));
        // Where the number alone may stand for the text, the text comes back
        // from it unchanged.
        double alone = 1;
        // For infinity the number read is 0, whose text is "0" and not "inf"; decimalTextNumber
        // has to return false there to pass.
        if (decimalTextNumber(x, alone)
            && (std::memcmp(&alone, &expected, sizeof alone) != 0 || decimalText(alone) != written))
            QFAIL(qPrintable(QStringLiteral("%1 held as %2, which reads %3")
                                 .arg(QString::fromLatin1(exact(x)),
                                      QString::fromLatin1(exact(alone)), decimalText(alone))));
    }
}

// In the expected texts a 0 in the pattern is a place that is always written and a # one written
// only when needed; the places behind the point set where the number is rounded.
void TestNumText::patternTexts_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("coordinate whole") << 35.0 << "##0.0###"
                                      << "35.0";
    QTest::newRow("coordinate two decimals") << 35.25 << "##0.0###"
                                             << "35.25";
    QTest::newRow("coordinate rounded") << 35.123456 << "##0.0###"
                                        << "35.1235";
    QTest::newRow("coordinate zero") << 0.0 << "##0.0###"
                                     << "0.0";
    // Four decimals give 35.1000. The zeros on # places fall away, while the place marked 0 keeps
    // its digit.
    QTest::newRow("coordinate trailing zeros on #") << 35.10001 << "##0.0###"
                                                    << "35.1";
    QTest::newRow("coordinate tiny") << 0.00004 << "##0.0###"
                                     << "0.0";
    QTest::newRow("coordinate tiny rounds up") << 0.00005 << "##0.0###"
                                               << "0.0001";
    QTest::newRow("coordinate carries through") << 999.99996 << "##0.0###"
                                                << "1000.0";
    QTest::newRow("heading 7") << 7.0 << "000"
                               << "007";
    // The text is a plain rounding: 360 is not turned back into 000.
    QTest::newRow("heading rounds up") << 359.6 << "000"
                                       << "360";
    QTest::newRow("minutes") << 5.0 << "00"
                             << "05";
    QTest::newRow("NDB 90") << 90.0 << "000.0"
                            << "090.0";
    // The pattern sets a least width, so a longer integer part is written in full.
    QTest::newRow("integer wider than pattern") << 1700.0 << "000.0"
                                                << "1700.0";
    QTest::newRow("VOR 108") << 108.0 << "000.00"
                             << "108.00";
    QTest::newRow("VOR 112.2") << 112.2 << "000.00"
                               << "112.20";
    QTest::newRow("scale 40.108") << 40.108 << "####0.0"
                                  << "40.1";
    QTest::newRow("scale 0.4") << 0.4 << "####0.0"
                               << "0.4";
    QTest::newRow("scale carry") << 99.95 << "####0.0"
                                 << "100.0";
    QTest::newRow("edge 45") << 45.0 << "##0"
                             << "45";
    QTest::newRow("edge 0") << 0.0 << "##0"
                            << "0";
    QTest::newRow("edge -3") << -3.0 << "##0"
                             << "-3";
    // Halves go away from zero here, whereas toInt16 below takes 2.5-like halves to the even
    // number.
    QTest::newRow("half away from zero") << 2.5 << "##0"
                                         << "3";
    QTest::newRow("negative half away from zero") << -2.5 << "##0"
                                                  << "-3";
    QTest::newRow("half below one") << 0.5 << "##0"
                                    << "1";
    // The double nearest 2.675 is slightly smaller, and rounding its exact value would give 2.67.
    // The half is judged on the written digits 2.675, hence 2.68.
    QTest::newRow("half on the written digits") << 2.675 << "0.00"
                                                << "2.68";
    QTest::newRow("exact binary half") << 0.125 << "0.00"
                                       << "0.13";
    // Once the rounded digits are all zero the minus is dropped too.
    QTest::newRow("negative rounding to zero") << -0.004 << "0.00"
                                               << "0.00";
    QTest::newRow("negative below half") << -0.4 << "##0"
                                         << "0";
    QTest::newRow("negative zero") << -0.0 << "000"
                                   << "000";
    // A pattern text writes out all the digits, where decimalText would change to the exponent
    // form.
    QTest::newRow("large integer part") << 1e20 << "000.0"
                                        << "100000000000000000000.0";
    QTest::newRow("infinity") << -INF << "000"
                              << "-inf";
    QTest::newRow("nan") << NA_N << "##0"
                         << "nan";
}

void TestNumText::patternTexts()
{
    QFETCH(double, x);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);

    QCOMPARE(patternText(x, pattern), expected);
    if (pattern == u"##0.0###")
        QCOMPARE(coordinateText(x), expected);
}

void TestNumText::toInt16RoundsHalfToEven_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<std::optional<std::int16_t>>("expected");
    using R = std::optional<std::int16_t>;

    QTest::newRow("6.5 down to even") << 6.5 << R(6);
    QTest::newRow("7.5 up to even") << 7.5 << R(8);
    QTest::newRow("-2.5 to even") << -2.5 << R(-2);
    QTest::newRow("-0.5 to zero") << -0.5 << R(0);
    QTest::newRow("1.5 to even") << 1.5 << R(2);
    // The largest double below 0.5. Adding 0.5 and rounding down would give 1, because the sum
    // itself rounds to 1.0.
    QTest::newRow("just below a half") << 0.49999999999999994 << R(0);
    QTest::newRow("-7.6") << -7.6 << R(-8);
    QTest::newRow("whole") << 12.0 << R(12);
    QTest::newRow("32767.4") << 32767.4 << R(32767);
    // The tie goes to the even 32768, which does not fit, while -32768.5 goes to -32768, which
    // does. The range therefore has to be judged after the rounding.
    QTest::newRow("32767.5 fails") << 32767.5 << R();
    QTest::newRow("-32768.5 to even") << -32768.5 << R(-32768);
    QTest::newRow("-32768.6 fails") << -32768.6 << R();
    QTest::newRow("-32769 fails") << -32769.0 << R();
    QTest::newRow("huge fails") << 1e300 << R();
    QTest::newRow("infinity fails") << -INF << R();
    QTest::newRow("nan fails") << NA_N << R();
}

void TestNumText::toInt16RoundsHalfToEven()
{
    QFETCH(double, x);
    QFETCH(std::optional<std::int16_t>, expected);

    const auto got = toInt16(x);
    // This comes first because a failing QCOMPARE returns, so an empty result is not dereferenced
    // below.
    QCOMPARE(got.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(*got, *expected);
}

void TestNumText::pointUnderQtCommaLocale()
{
    const QLocale previous;
    // A guard rather than a last statement, since a failing QCOMPARE leaves the function early and
    // later tests would run with the German default.
    const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Proves that the comma locale is in force; otherwise the checks below would pass without
    // testing anything.
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    checkPointTexts();
}

void TestNumText::pointUnderCCommaLocale()
{
    const char* found = nullptr;
    // Locale names and the set installed differ between systems, so the first one that exists and
    // has a decimal comma is used.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                             "nl_NL.UTF-8", "ru_RU.UTF-8", "de_DE", "fr_FR"}) {
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
            found = name;
            break;
        }
    }
    if (!found) {
        // A name that was accepted but had no comma has already changed the C locale, so it is
        // reset before skipping.
        std::setlocale(LC_ALL, "C");
        QSKIP("no locale with a decimal comma is installed");
    }
    // The C++ global locale is set as well, so that streams made from here on take the comma too.
    const std::locale previousGlobal = std::locale::global(std::locale(found));
    const auto restore = qScopeGuard([&previousGlobal] {
        std::locale::global(previousGlobal);
        // Comes after the C++ locale is put back, because setting a named global locale also sets
        // the C one.
        std::setlocale(LC_ALL, "C");
    });
    checkPointTexts();
}

// Builds a main function with a QCoreApplication, so no display is needed. The moc file is
// included because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestNumText)
#include "test_numtext.moc"
