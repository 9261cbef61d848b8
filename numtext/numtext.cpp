#include "numtext/numtext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

// Every conversion here goes through std::to_chars / std::from_chars, which
// never look at the C or C++ locale, and builds its text from ASCII itself;
// QString::number, QLocale, printf and strtod are avoided on purpose.

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// More significant digits than any double needs for correct rounding (767);
// further digits only tell whether something nonzero follows.
constexpr int MAX_DIGITS = 800;

// Exponent digits beyond this change nothing: no text is long enough for its
// digit count to outweigh it.
constexpr std::int64_t EXPONENT_CAP = 1'000'000'000'000'000;

// Decimal digits of a finite, nonzero magnitude: value = 0.d1d2...dn x 10^pointPos.
struct DecimalDigits
{
    std::array<char, 24> digit;
    int count = 0;
    int pointPos = 0;
    // The fifteen digits as one whole number, trailing zeros kept, where
    // whole-number arithmetic made them: value = fifteen x 10^(pointPos - 15).
    // 0 where std::to_chars did.
    std::uint64_t fifteen = 0;
};

// Parses the output of std::to_chars in scientific form ("d.ddde+XX" or "de-XX").
DecimalDigits splitScientific(const char* first, const char* last)
{
    DecimalDigits d;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.')
            d.digit[static_cast<std::size_t>(d.count++)] = *p;
    }
    int exponent = 0;
    if (p != last)
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, last, exponent);
    d.pointPos = exponent + 1;
    while (d.count > 1 && d.digit[static_cast<std::size_t>(d.count - 1)] == '0')
        --d.count;
    return d;
}

// 10^0 to 10^19, all exact in 64 bits.
constexpr std::array<std::uint64_t, 20> POWERS_OF_TEN = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// "00" to "99", for writing two digits at a time.
constexpr std::array<char, 200> DIGIT_PAIRS = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Four digits of g < 10^4 to `out`, as two pairs.
void writeFourDigits(std::uint32_t g, char* out)
{
    std::memcpy(out, DIGIT_PAIRS.data() + 2 * (g / 100), 2);
    std::memcpy(out + 2, DIGIT_PAIRS.data() + 2 * (g % 100), 2);
}

// The fifteen digits of n < 10^15, leading zeros included, to `out`: split
// into groups of four first, so that the divisions need not wait for each
// other.
void writeFifteenDigits(std::uint64_t n, char* out)
{
    const auto high = static_cast<std::uint32_t>(n / 100'000'000); // seven digits
    const auto low = static_cast<std::uint32_t>(n % 100'000'000);  // eight digits
    const std::uint32_t first = high / 10'000;                     // three digits
    out[0] = static_cast<char>('0' + first / 100);
    std::memcpy(out + 1, DIGIT_PAIRS.data() + 2 * (first % 100), 2);
    writeFourDigits(high % 10'000, out + 3);
    writeFourDigits(low / 10'000, out + 7);
    writeFourDigits(low % 10'000, out + 11);
}

// Where whole-number arithmetic gives the fifteen digits: 1E-5 <= |x| < 1E+15,
// every coordinate and nearly every other number the programs write.
constexpr double FAST_DIGITS_MIN = 1e-5;
constexpr double FAST_DIGITS_MAX = 1e15;
// 10^0 to 10^22, every one exact in a double.
constexpr double EXACT_POWERS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The fifteen digits of `magnitude` as one whole number, 10^14 <= digits <
// 10^15, and the decimal exponent of the first: magnitude ~ digits x
// 10^(exponent - 14). For FAST_DIGITS_MIN <= magnitude < FAST_DIGITS_MAX.
// The value is mantissa x 2^e exactly, and mantissa x 10^k x 2^e, rounded
// to a whole number (a half to the even digit), is the fifteen digits when
// 10^14 <= it < 10^15; 128 bits hold the product.
void fastFifteenDigits(double magnitude, std::uint64_t& digitsOut, int& exponentOut)
{
    // A normal double: magnitude = mantissa / 2^shift, 3 <= shift <= 69 here.
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biasedExponent = static_cast<int>(bits >> 52);
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int shift = 1075 - biasedExponent;
    using Wide = unsigned __int128;

    // The decimal exponent from the binary one, times log10(2) ~ 1233 / 4096,
    // is the right one or one too small; a power of ten as a double tells
    // nearly always, and the whole part of the scaled value tells for sure.
    int exponent = ((biasedExponent - 1023) * 1233) >> 12;
    if (exponent + 1 < static_cast<int>(POWERS_OF_TEN.size()) && exponent + 1 >= 0
        && magnitude >= static_cast<double>(POWERS_OF_TEN[std::size_t(exponent + 1)]))
        ++exponent;
    for (;;) {
        const int k = 14 - exponent;
        if (k < 0 || k >= static_cast<int>(POWERS_OF_TEN.size())) {
            exponent += k < 0 ? -1 : 1;
            continue;
        }
        const Wide scaled = Wide(mantissa) * POWERS_OF_TEN[std::size_t(k)];
        std::uint64_t digits = static_cast<std::uint64_t>(scaled >> shift);
        if (digits < POWERS_OF_TEN[14]) {
            --exponent;
            continue;
        }
        if (digits >= POWERS_OF_TEN[15]) {
            ++exponent;
            continue;
        }
        // Rounded by the bits the shift drops. From 2^-11 on (every
        // coordinate) they lie in the low word, and 64-bit arithmetic tells.
        bool up = false;
        if (shift < 64) {
            const auto low = static_cast<std::uint64_t>(scaled);
            const std::uint64_t half = std::uint64_t(1) << (shift - 1);
            const std::uint64_t rest = low & ((half << 1) - 1);
            up = rest > half || (rest == half && (digits & 1) != 0);
        } else {
            const Wide half = Wide(1) << (shift - 1);
            const Wide rest = scaled & ((half << 1) - 1);
            up = rest > half || (rest == half && (digits & 1) != 0);
        }
        if (up)
            ++digits;
        if (digits == POWERS_OF_TEN[15]) { // 9.99...95 and up carry into the next power
            digits = POWERS_OF_TEN[14];
            ++exponent;
        }
        digitsOut = digits;
        exponentOut = exponent;
        return;
    }
}

// The fifteen significant digits of `magnitude` (finite, positive) rounded
// from its exact binary value, a half to the even digit: what std::to_chars
// gives in scientific form with precision 14. Inside the fast range the
// value is mantissa x 2^e exactly, and mantissa x 10^k x 2^e, rounded to a
// whole number, is the fifteen digits when 10^14 <= it < 10^15; 128 bits
// hold the product. std::to_chars takes the rest, and several times as long.
// Written into `d`, not returned: a copy of digits just stored one by one
// would wait for the stores.
void fifteenDigits(double magnitude, DecimalDigits& d)
{
    if (!(magnitude >= FAST_DIGITS_MIN && magnitude < FAST_DIGITS_MAX)) {
        std::array<char, 32> buf{};
        const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                       std::chars_format::scientific, 14);
        d = splitScientific(buf.data(), res.ptr);
        return;
    }
    std::uint64_t digits = 0;
    int exponent = 0;
    fastFifteenDigits(magnitude, digits, exponent);
    writeFifteenDigits(digits, d.digit.data());
    d.fifteen = digits;
    d.count = 15;
    while (d.count > 1 && d.digit[static_cast<std::size_t>(d.count - 1)] == '0')
        --d.count;
    d.pointPos = exponent + 1;
}

// The value of x's text in fixed notation from its fifteen digits and the
// exponent of the first (exponent < 15): the digits over 10^(14 - exponent),
// one correctly rounded quotient of two exact doubles, the sign of x.
double fixedNotationValue(double x, std::uint64_t digits, int exponent)
{
    const double value = double(digits) / EXACT_POWERS[14 - exponent];
    return x < 0 ? -value : value;
}

// "nan", "inf" or "-inf", with a leading blank where asked for and x is not
// negative.
const char* nonFiniteChars(double x, bool leadingBlank)
{
    if (std::isnan(x))
        return leadingBlank ? " nan" : "nan";
    if (x < 0)
        return "-inf";
    return leadingBlank ? " inf" : "inf";
}

QString nonFiniteText(double x, bool leadingBlank)
{
    return QString::fromLatin1(nonFiniteChars(x, leadingBlank));
}

// Room for the longest text writeSignificant writes (32 characters).
constexpr std::size_t NUMBER_CHARS = 48;

// The shared body of plainNumberText and decimalText, written to `out`,
// which has room for NUMBER_CHARS characters; returns the length. Fixed notation covers
// 1E-15 <= |x| < 1E+15, which holds every number an entry field, a settings
// value or a coordinate takes in practice; beyond it the exponent form keeps
// the text short. The bounds apply to the value after rounding to 15 digits.
// Written as characters of the type the caller keeps, Latin-1 or UTF-16.
template <class Char>
std::size_t writeSignificant(double x, bool leadingBlank, Char* out,
                             DecimalDigits* written = nullptr)
{
    if (!std::isfinite(x)) {
        const char* const text = nonFiniteChars(x, leadingBlank);
        const std::size_t length = std::strlen(text);
        std::copy(text, text + length, out);
        return length;
    }

    std::size_t n = 0;
    if (x < 0)
        out[n++] = '-';
    else if (leadingBlank)
        out[n++] = ' ';

    if (x == 0) {
        out[n++] = '0';
        return n;
    }

    DecimalDigits d;
    fifteenDigits(std::fabs(x), d);
    if (written)
        *written = d;
    const auto digitAt = [&d](int j) {
        return j < d.count ? d.digit[static_cast<std::size_t>(j)] : '0';
    };

    const int exponent = d.pointPos - 1;
    if (exponent >= 15 || exponent < -15) {
        out[n++] = d.digit[0];
        if (d.count > 1) {
            out[n++] = '.';
            for (int j = 1; j < d.count; ++j)
                out[n++] = d.digit[static_cast<std::size_t>(j)];
        }
        out[n++] = 'E';
        out[n++] = exponent < 0 ? '-' : '+';
        std::array<char, 8> exponentDigits{};
        const auto e =
            std::to_chars(exponentDigits.data(), exponentDigits.data() + exponentDigits.size(),
                          std::abs(exponent));
        for (const char* c = exponentDigits.data(); c != e.ptr; ++c)
            out[n++] = *c;
    } else if (d.pointPos > 0) {
        for (int j = 0; j < d.pointPos; ++j)
            out[n++] = digitAt(j);
        if (d.count > d.pointPos) {
            out[n++] = '.';
            for (int j = d.pointPos; j < d.count; ++j)
                out[n++] = d.digit[static_cast<std::size_t>(j)];
        }
    } else {
        out[n++] = '0';
        out[n++] = '.';
        for (int j = d.pointPos; j < 0; ++j)
            out[n++] = '0';
        for (int j = 0; j < d.count; ++j)
            out[n++] = d.digit[static_cast<std::size_t>(j)];
    }
    return n;
}

QString significantText(double x, bool leadingBlank)
{
    std::array<char, NUMBER_CHARS> out;
    return QString::fromLatin1(
        out.data(), static_cast<qsizetype>(writeSignificant(x, leadingBlank, out.data())));
}

} // namespace

double leadingNumber(QStringView text)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    const auto skipBlanks = [&p, end] {
        while (p != end && isBlank(*p))
            ++p;
    };

    skipBlanks();
    bool negative = false;
    if (p != end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }

    // The significant digits are collected as 0.ddd... x 10^pointPos; leading
    // zeros only move the point.
    std::array<char, MAX_DIGITS + 48> buf{};
    std::size_t n = 0;
    buf[n++] = '0';
    buf[n++] = '.';
    int digits = 0;
    bool droppedNonZero = false;
    bool anyDigit = false;
    bool seenPoint = false;
    std::int64_t pointPos = 0;

    for (;;) {
        skipBlanks();
        if (p == end)
            break;
        const char16_t c = *p;
        if (isDigit(c)) {
            anyDigit = true;
            if (digits == 0 && c == u'0') {
                if (seenPoint)
                    --pointPos;
            } else {
                if (digits < MAX_DIGITS) {
                    buf[n++] = static_cast<char>(c);
                    ++digits;
                } else if (c != u'0') {
                    droppedNonZero = true;
                }
                if (!seenPoint)
                    ++pointPos;
            }
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        ++p;
    }
    if (!anyDigit || digits == 0)
        return 0.0;

    // An exponent counts only when at least one digit follows the E and its sign.
    if (p != end && (*p == u'e' || *p == u'E')) {
        const char16_t* q = p + 1;
        const auto skipBlanksAt = [&q, end] {
            while (q != end && isBlank(*q))
                ++q;
        };
        skipBlanksAt();
        bool exponentNegative = false;
        if (q != end && (*q == u'+' || *q == u'-')) {
            exponentNegative = *q == u'-';
            ++q;
        }
        std::int64_t exponent = 0;
        bool exponentDigit = false;
        for (;;) {
            skipBlanksAt();
            if (q == end || !isDigit(*q))
                break;
            exponentDigit = true;
            if (exponent < EXPONENT_CAP)
                exponent = exponent * 10 + (*q - u'0');
            ++q;
        }
        if (exponentDigit)
            pointPos += exponentNegative ? -exponent : exponent;
    }

    // A trailing 1 stands for the dropped digits, so the rounding still sees
    // that the value lies above the kept ones.
    if (droppedNonZero)
        buf[n++] = '1';
    buf[n++] = 'e';
    const std::int64_t clamped = pointPos > 1000 ? 1000 : (pointPos < -1000 ? -1000 : pointPos);
    n = static_cast<std::size_t>(std::to_chars(buf.data() + n, buf.data() + buf.size(), clamped).ptr
                                 - buf.data());

    double value = 0.0;
    const auto res = std::from_chars(buf.data(), buf.data() + n, value);
    if (res.ec == std::errc::result_out_of_range) {
        // The digits are 0.1 or more, so a positive point position means overflow.
        if (clamped <= 0)
            return 0.0;
        value = std::numeric_limits<double>::max();
    }
    if (value == 0.0)
        return 0.0;
    return negative ? -value : value;
}

QString plainNumberText(double x)
{
    return significantText(x, true);
}

QString decimalText(double x)
{
    return significantText(x, false);
}

qsizetype writeDecimalText(double x, char16_t* out)
{
    return static_cast<qsizetype>(writeSignificant(x, false, out));
}

qsizetype writeDecimalText(double x, char16_t* out, double& number)
{
    // Every coordinate: fixed notation straight from the fifteen digits, and
    // the number from them (see below).
    const double magnitude = std::fabs(x);
    if (magnitude >= FAST_DIGITS_MIN && magnitude < FAST_DIGITS_MAX) {
        std::uint64_t digits = 0;
        int exponent = 0;
        fastFifteenDigits(magnitude, digits, exponent);
        if (exponent < 15) {
            std::array<char, 16> ascii{};
            writeFifteenDigits(digits, ascii.data());
            int count = 15;
            while (count > 1 && ascii[std::size_t(count - 1)] == '0')
                --count;
            // The digits widened, and as many characters more, so that
            // blocks of sixteen are copied whole: fixed-size copies, no
            // loop over the characters.
            std::array<char16_t, 32> wide{};
            for (std::size_t j = 0; j < 16; ++j)
                wide[j] = char16_t(ascii[j]);
            char16_t* p = out;
            if (x < 0)
                *p++ = u'-';
            const int pointPos = exponent + 1;
            if (pointPos > 0) {
                // The whole part and beyond, then the fraction from the
                // point on: at most 1 + 14 + 1 + 16 = DECIMAL_TEXT_MAX
                // characters written.
                std::memcpy(p, wide.data(), 16 * sizeof(char16_t));
                p += pointPos;
                if (count > pointPos) {
                    *p++ = u'.';
                    std::memcpy(p, wide.data() + pointPos, 16 * sizeof(char16_t));
                    p += count - pointPos;
                }
            } else {
                *p++ = u'0';
                *p++ = u'.';
                for (int j = pointPos; j < 0; ++j)
                    *p++ = u'0';
                for (int j = 0; j < count; ++j)
                    *p++ = wide[std::size_t(j)];
            }
            number = fixedNotationValue(x, digits, exponent);
            return p - out;
        }
    }
    DecimalDigits d;
    d.count = 0;
    const std::size_t size = writeSignificant(x, false, out, &d);
    // The text's value is its digits D times 10^e. D has at most 15 digits,
    // so it is a double exactly, and so is 10^e up to 10^22: one product or
    // quotient of the two is then the correctly rounded value, which is what
    // leadingNumber reads (Clinger's fast path). Where the digits came from
    // whole-number arithmetic, D is that number with its trailing zeros,
    // which leaves the value as it is.
    std::uint64_t digits = d.fifteen;
    int scale = d.pointPos - 15;
    if (digits == 0 && d.count > 0) {
        scale = d.pointPos - d.count;
        for (int j = 0; j < d.count; ++j)
            digits = digits * 10 + std::uint64_t(d.digit[std::size_t(j)] - '0');
    }
    if (d.count > 0 && scale >= -22 && scale <= 22) {
        const double power = EXACT_POWERS[std::abs(scale)];
        const double magnitude = scale >= 0 ? double(digits) * power : double(digits) / power;
        number = x < 0 ? -magnitude : magnitude;
        return static_cast<qsizetype>(size);
    }
    // Elsewhere the text is plain digits, point, sign and exponent, which
    // from_chars reads with the same correct rounding as leadingNumber. Where
    // the two could part (a zero, which leadingNumber never signs; the
    // range's ends; the texts of infinities and NaN) leadingNumber itself
    // reads it.
    std::array<char, NUMBER_CHARS> ascii;
    std::copy(out, out + size, ascii.begin());
    const auto read = std::from_chars(ascii.data(), ascii.data() + size, number);
    if (read.ec != std::errc() || read.ptr != ascii.data() + size
        || !(std::abs(number) >= std::numeric_limits<double>::min()
             && std::abs(number) <= std::numeric_limits<double>::max()))
        number = leadingNumber(QStringView(out, qsizetype(size)));
    return static_cast<qsizetype>(size);
}

bool decimalTextNumber(double x, double& number)
{
    if (x == 0) {
        number = 0;
        return true;
    }
    // As writeDecimalText's fixed notation. Fifteen significant digits
    // survive a double: the number's own fifteen digits are these again.
    const double magnitude = std::fabs(x);
    if (!(magnitude >= FAST_DIGITS_MIN && magnitude < FAST_DIGITS_MAX))
        return false;
    std::uint64_t digits = 0;
    int exponent = 0;
    fastFifteenDigits(magnitude, digits, exponent);
    if (exponent >= 15)
        return false;
    number = fixedNotationValue(x, digits, exponent);
    return true;
}

QString patternText(double x, QStringView pattern)
{
    int integerZeros = 0;
    int decimals = 0;
    int fixedDecimals = 0; // decimals up to the last "0" after the point
    bool hasPoint = false;
    for (const QChar ch : pattern) {
        const char16_t c = ch.unicode();
        if (c == u'.') {
            hasPoint = true;
        } else if (c == u'0') {
            if (hasPoint)
                fixedDecimals = ++decimals;
            else
                ++integerZeros;
        } else if (c == u'#' && hasPoint) {
            ++decimals;
        }
    }

    if (!std::isfinite(x))
        return nonFiniteText(x, false);

    // The shortest decimal text of |x| is the value that gets rounded, so a
    // number rounds the way its written form suggests.
    DecimalDigits d;
    if (x != 0) {
        std::array<char, 32> buf{};
        const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                                       std::chars_format::scientific);
        d = splitScientific(buf.data(), res.ptr);
    }

    const int kept = d.count == 0 ? 0 : d.pointPos + decimals;
    if (d.count > kept) {
        if (kept < 0) {
            d.count = 0;
        } else if (kept == 0) {
            if (d.digit[0] >= '5') {
                d.digit[0] = '1';
                d.count = 1;
                ++d.pointPos;
            } else {
                d.count = 0;
            }
        } else {
            const bool up = d.digit[static_cast<std::size_t>(kept)] >= '5';
            d.count = kept;
            if (up) {
                int j = kept - 1;
                while (j >= 0 && d.digit[static_cast<std::size_t>(j)] == '9')
                    d.digit[static_cast<std::size_t>(j--)] = '0';
                if (j < 0) {
                    d.digit[0] = '1';
                    d.count = 1;
                    ++d.pointPos;
                } else {
                    ++d.digit[static_cast<std::size_t>(j)];
                }
            }
        }
    }
    const bool zero = d.count == 0;
    const auto digitAt = [&d](int j) -> char16_t {
        return j >= 0 && j < d.count ? static_cast<char16_t>(d.digit[static_cast<std::size_t>(j)])
                                     : u'0';
    };

    const int integerDigits = zero ? 0 : std::max(d.pointPos, 0);
    const int integerWidth = std::max(integerDigits, integerZeros);
    int shownDecimals = hasPoint ? decimals : 0;
    while (shownDecimals > fixedDecimals && digitAt(d.pointPos - 1 + shownDecimals) == u'0')
        --shownDecimals;
    const bool negative = x < 0 && !zero;

    const qsizetype size =
        (negative ? 1 : 0) + integerWidth + (shownDecimals > 0 ? 1 + shownDecimals : 0);
    QString out(size, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    if (negative)
        *o++ = u'-';
    for (int k = integerDigits; k < integerWidth; ++k)
        *o++ = u'0';
    for (int j = 0; j < integerDigits; ++j)
        *o++ = digitAt(j);
    if (shownDecimals > 0) {
        *o++ = u'.';
        for (int i = 1; i <= shownDecimals; ++i)
            *o++ = digitAt(d.pointPos - 1 + i);
    }
    return out;
}

QString coordinateText(double x)
{
    return patternText(x, u"##0.0###");
}

std::optional<std::int16_t> toInt16(double x)
{
    // Written out instead of std::nearbyint so the result does not depend on
    // the floating-point rounding mode.
    if (!(x > -32769.0 && x < 32768.0))
        return std::nullopt;
    const double below = std::floor(x);
    const double fraction = x - below;
    double nearest = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        nearest = below + 1.0;
    if (nearest < -32768.0 || nearest > 32767.0)
        return std::nullopt;
    return static_cast<std::int16_t>(nearest);
}
