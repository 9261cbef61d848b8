#include "converter/scenery_line.h"

#include "numtext/numtext.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Beyond this the fast paths below hand over to the number texts.
constexpr double FAST_LIMIT = 1e9;

// Room that every part of a line but the name takes on the fast paths, with a
// margin: "N" and seven digits twice, the field commas, and at most
// "Elev-2147483648   360deg" or ten digits, a point and two decimals. A part
// the number texts write takes the room it needs on its own.
constexpr qsizetype FIXED_ROOM = 64;

// Writes one line straight into the end of a QByteArray: the room for it is
// made once, and the parts are put in place with plain stores.
class LineWriter
{
public:
    LineWriter(QByteArray& out, qsizetype room)
        : m_out(out)
    {
        const qsizetype start = out.size();
        m_out.resize(start + room);
        m_p = m_out.data() + start;
    }

    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // Cuts the room made back to what was written.
    void finish() { m_out.resize(m_p - m_out.data()); }

    // Within the room made at the start; no check.
    void put(char c) { *m_p++ = c; }
    void put(const char* text, qsizetype length)
    {
        if (length > 0)
            std::memcpy(m_p, text, size_t(length));
        m_p += length;
    }
    template <qsizetype N>
    void putLiteral(const char (&text)[N])
    {
        put(text, N - 1);
    }

    // A whole number, with leading zeros to at least minDigits digits (at
    // most 20 in all). The one-, two- and three-digit fields of the lines take
    // the short way.
    void putDigits(std::uint64_t n, int minDigits)
    {
        if (minDigits == 1 && n < 10) {
            put(char('0' + n));
            return;
        }
        if (minDigits == 2 && n < 100) {
            putPair(n);
            return;
        }
        if (minDigits == 3 && n < 1000) {
            put(char('0' + n / 100));
            putPair(n % 100);
            return;
        }
        int length = 1;
        for (std::uint64_t rest = n / 10; rest != 0; rest /= 10)
            ++length;
        if (length < minDigits)
            length = minDigits;
        char* end = m_p + length;
        // From the last digit back; once n is used up the rest are zeros.
        for (char* d = end; d != m_p; n /= 10)
            *--d = char('0' + n % 10);
        m_p = end;
    }

    // Text of a length not known in advance, in place of a part whose room was
    // made at the start: the room grows by the text's length, so that what is
    // still to come keeps its own.
    void putText(const QByteArray& text)
    {
        const qsizetype at = m_p - m_out.data();
        m_out.resize(m_out.size() + text.size());
        m_p = m_out.data() + at;
        put(text.constData(), text.size());
    }

private:
    // Two digits of n below 100.
    void putPair(std::uint64_t n)
    {
        static constexpr char PAIRS[] = "00010203040506070809101112131415161718192021222324"
                                        "25262728293031323334353637383940414243444546474849"
                                        "50515253545556575859606162636465666768697071727374"
                                        "75767778798081828384858687888990919293949596979899";
        put(PAIRS + 2 * n, 2);
    }

    QByteArray& m_out;
    char* m_p;
};

// A whole number under "000" or "00" that the fast paths do not take.
Q_DECL_COLD_FUNCTION void putWholeText(LineWriter& w, double whole, int minDigits)
{
    w.putText(patternText(whole, minDigits == 3 ? u"000" : u"00").toLatin1());
}

void putWhole(LineWriter& w, double whole, int minDigits)
{
    if (whole >= 0 && whole < FAST_LIMIT)
        w.putDigits(std::uint64_t(whole), minDigits);
    else
        putWholeText(w, whole, minDigits);
}

// minutes / 60 for the whole minutes 0 to 59, each the same double as the
// division gives (the compiler divides with the same rounding), so that the
// seconds need no division of their own.
constexpr std::array<double, 60> MINUTES_AS_DEGREES = [] {
    std::array<double, 60> degrees{};
    for (int minutes = 0; minutes < 60; ++minutes)
        degrees[std::size_t(minutes)] = double(minutes) / 60;
    return degrees;
}();

void putDms(LineWriter& w, char letter, double m)
{
    w.put(letter);
    // Each part is cut toward zero, never rounded.
    if (m >= 0 && m < FAST_LIMIT) {
        // In this range the conversion to an integer is that cut, exactly.
        const auto wholeDegrees = std::int64_t(m);
        const double d = double(wholeDegrees);
        const auto wholeMinutes = std::int64_t((m - d) * 60);
        const double minutesAsDegrees = wholeMinutes < 60
                                            ? MINUTES_AS_DEGREES[std::size_t(wholeMinutes)]
                                            : double(wholeMinutes) / 60;
        // The seconds' difference can come out a hair below zero (0.38333...
        // leaves -2e-13); cut toward zero it is 0. It never comes near -1.
        const double seconds = (m - d - minutesAsDegrees) * 3600;
        w.putDigits(std::uint64_t(wholeDegrees), 3);
        w.putDigits(std::uint64_t(wholeMinutes), 2);
        w.putDigits(seconds < 1 ? 0 : std::uint64_t(std::int64_t(seconds)), 2);
        return;
    }
    const double d = std::trunc(m);
    const double minutes = std::trunc((m - d) * 60);
    const double seconds = std::trunc((m - d - minutes / 60) * 3600);
    putWhole(w, d, 3);
    putWhole(w, minutes, 2);
    putWhole(w, seconds, 2);
}

void putLatitude(LineWriter& w, double latitude)
{
    if (latitude >= 0)
        putDms(w, 'N', latitude);
    else
        putDms(w, 'S', std::abs(latitude));
}

void putLongitude(LineWriter& w, double longitude)
{
    if (longitude <= 180)
        putDms(w, 'E', longitude);
    else
        putDms(w, 'W', 360 - longitude);
}

// patternText(x, "000"), "000.0" or "000.00" for 0, 1 or 2 decimals. A
// frequency or heading scaled by 100 stays far below FAST_LIMIT, where the
// product differs from the exact decimal value by less than 1e-7; so unless
// the value lies within 1e-6 of a half, the nearest whole number is the one
// the number texts round to. Halves and negative values are left to them.
Q_DECL_COLD_FUNCTION void putFixedText(LineWriter& w, double x, int decimals)
{
    static const QString PATTERNS[] = {QStringLiteral("000"), QStringLiteral("000.0"),
                                       QStringLiteral("000.00")};
    w.putText(patternText(x, PATTERNS[decimals]).toLatin1());
}

void putFixed(LineWriter& w, double x, int decimals)
{
    static constexpr double SCALE[] = {1, 10, 100};
    static constexpr std::uint64_t INT_SCALE[] = {1, 10, 100};
    const double scaled = x * SCALE[decimals];
    if (!std::signbit(x) && scaled < FAST_LIMIT) {
        // Below FAST_LIMIT the conversion to an integer is the floor.
        const auto whole = std::int64_t(scaled);
        const double fraction = scaled - double(whole);
        if (std::abs(fraction - 0.5) > 1e-6) {
            const auto n = std::uint64_t(whole + (fraction > 0.5 ? 1 : 0));
            w.putDigits(n / INT_SCALE[decimals], 3);
            if (decimals > 0) {
                w.put('.');
                w.putDigits(n % INT_SCALE[decimals], decimals);
            }
            return;
        }
    }
    putFixedText(w, x, decimals);
}

// A whole number as it is printed: a blank before it unless it is negative,
// and a blank after it.
void putPrintedNumber(LineWriter& w, int n)
{
    const std::int64_t v = n;
    w.put(v < 0 ? '-' : ' ');
    w.putDigits(std::uint64_t(v < 0 ? -v : v), 1);
    w.put(' ');
}

} // namespace

QByteArray latitudeDmsText(double latitude)
{
    QByteArray text;
    LineWriter w(text, FIXED_ROOM);
    putLatitude(w, latitude);
    w.finish();
    return text;
}

QByteArray longitudeDmsText(double longitude)
{
    QByteArray text;
    LineWriter w(text, FIXED_ROOM);
    putLongitude(w, longitude);
    w.finish();
    return text;
}

void appendSceneryLine(QByteArray& out, const SceneryRecord& record, QByteArrayView lineEnd)
{
    LineWriter w(out, record.name.size() + lineEnd.size() + FIXED_ROOM);
    putLatitude(w, record.latitude);
    w.put(',');
    putLongitude(w, record.longitude);
    w.put(',');
    w.put(record.name.constData(), record.name.size());
    w.put(',');
    switch (record.kind) {
    case SceneryKind::Vor:
    case SceneryKind::Ils:
        putFixed(w, record.frequency, 2);
        break;
    case SceneryKind::Ndb:
        putFixed(w, record.frequency, 1);
        break;
    case SceneryKind::Airport:
        w.putLiteral("Elev");
        putPrintedNumber(w, record.elevation);
        w.putLiteral("  ");
        putFixed(w, record.heading, 0);
        w.putLiteral("deg");
        break;
    }
    w.put(lineEnd.data(), lineEnd.size());
    w.finish();
}

QByteArray formatSceneryLine(const SceneryRecord& record)
{
    QByteArray line;
    appendSceneryLine(line, record);
    return line;
}
