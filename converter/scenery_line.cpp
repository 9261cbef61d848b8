#include "converter/scenery_line.h"

#include "numtext/numtext.h"

#include <cmath>
#include <cstdint>

namespace {

// Beyond this the fast paths below hand over to the number texts.
constexpr double FAST_LIMIT = 1e9;

void appendDigits(QByteArray& out, std::uint64_t n, int minDigits)
{
    char digits[24];
    int length = 0;
    do {
        digits[length++] = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (length < minDigits)
        digits[length++] = '0';
    char text[24];
    for (int i = 0; i < length; ++i)
        text[i] = digits[length - 1 - i];
    out.append(text, length);
}

// A whole number under "000" or "00".
void appendWhole(QByteArray& out, double whole, int minDigits)
{
    if (whole >= 0 && whole < FAST_LIMIT)
        appendDigits(out, std::uint64_t(whole), minDigits);
    else
        out += patternText(whole, minDigits == 3 ? u"000" : u"00").toLatin1();
}

void appendDms(QByteArray& out, char letter, double m)
{
    // Each part is cut toward zero. The seconds' difference can come out a
    // hair below zero (0.38333... leaves -2e-13); cut toward zero it is 0.
    const double d = std::trunc(m);
    const double minutes = std::trunc((m - d) * 60);
    const double seconds = std::trunc((m - d - minutes / 60) * 3600);
    out += letter;
    appendWhole(out, d, 3);
    appendWhole(out, minutes, 2);
    appendWhole(out, seconds, 2);
}

void appendLatitude(QByteArray& out, double latitude)
{
    if (latitude >= 0)
        appendDms(out, 'N', latitude);
    else
        appendDms(out, 'S', std::abs(latitude));
}

void appendLongitude(QByteArray& out, double longitude)
{
    if (longitude <= 180)
        appendDms(out, 'E', longitude);
    else
        appendDms(out, 'W', 360 - longitude);
}

// patternText(x, "000"), "000.0" or "000.00" for 0, 1 or 2 decimals. A
// frequency or heading scaled by 100 stays far below FAST_LIMIT, where the
// product differs from the exact decimal value by less than 1e-7; so unless
// the value lies within 1e-6 of a half, the nearest whole number is the one
// the number texts round to. Halves and negative values are left to them.
void appendFixed(QByteArray& out, double x, int decimals)
{
    static constexpr double SCALE[] = {1, 10, 100};
    static constexpr std::uint64_t INT_SCALE[] = {1, 10, 100};
    const double scaled = x * SCALE[decimals];
    if (!std::signbit(x) && scaled < FAST_LIMIT) {
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::abs(fraction - 0.5) > 1e-6) {
            const std::uint64_t n = std::uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
            appendDigits(out, n / INT_SCALE[decimals], 3);
            if (decimals > 0) {
                out += '.';
                appendDigits(out, n % INT_SCALE[decimals], decimals);
            }
            return;
        }
    }
    static const QString PATTERNS[] = {QStringLiteral("000"), QStringLiteral("000.0"),
                                       QStringLiteral("000.00")};
    out += patternText(x, PATTERNS[decimals]).toLatin1();
}

// A whole number as it is printed: a blank before it unless it is negative,
// and a blank after it.
void appendPrintedNumber(QByteArray& out, int n)
{
    const std::int64_t v = n;
    out += v < 0 ? '-' : ' ';
    appendDigits(out, std::uint64_t(v < 0 ? -v : v), 1);
    out += ' ';
}

} // namespace

QByteArray latitudeDmsText(double latitude)
{
    QByteArray text;
    appendLatitude(text, latitude);
    return text;
}

QByteArray longitudeDmsText(double longitude)
{
    QByteArray text;
    appendLongitude(text, longitude);
    return text;
}

void appendSceneryLine(QByteArray& out, const SceneryRecord& record)
{
    appendLatitude(out, record.latitude);
    out += ',';
    appendLongitude(out, record.longitude);
    out += ',';
    out += record.name;
    out += ',';
    switch (record.kind) {
    case SceneryKind::Vor:
    case SceneryKind::Ils:
        appendFixed(out, record.frequency, 2);
        break;
    case SceneryKind::Ndb:
        appendFixed(out, record.frequency, 1);
        break;
    case SceneryKind::Airport:
        out += "Elev";
        appendPrintedNumber(out, record.elevation);
        out += "  ";
        appendFixed(out, record.heading, 0);
        out += "deg";
        break;
    }
}

QByteArray formatSceneryLine(const SceneryRecord& record)
{
    QByteArray line;
    appendSceneryLine(line, record);
    return line;
}
