#include "navdata/recordtext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr QByteArrayView UTF8_BYTE_ORDER_MARK("\xEF\xBB\xBF");

// Windows-1252 from 0x80 to 0x9F; the undefined bytes keep their own code.
constexpr std::array<char16_t, 32> WINDOWS_1252_80_9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

char16_t windows1252Char(uchar byte)
{
    return byte >= 0x80 && byte <= 0x9F ? WINDOWS_1252_80_9F[byte - 0x80] : char16_t(byte);
}

bool isAscii(QByteArrayView bytes)
{
    // Eight bytes at a time: a line is ASCII when no byte has its top bit.
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    std::uint64_t bits = 0;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        bits |= word;
    }
    for (; p < end; ++p)
        bits |= uchar(*p);
    return (bits & 0x8080808080808080U) == 0;
}

// ASCII bytes as the characters they are: sixteen, eight and four at a
// time where the processor can, the last few one by one.
char16_t* widened(const uchar* from, const uchar* to, char16_t* out)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; to - from >= 16; from += 16, out += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
    }
    if (to - from >= 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
        from += 8;
        out += 8;
    }
    if (to - from >= 4) {
        std::int32_t four = 0;
        std::memcpy(&four, from, sizeof four);
        const __m128i chars = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), chars);
        from += 4;
        out += 4;
    }
#endif
    return std::copy(from, to, out);
}

} // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    // Everything but 0x80 to 0x9F is Latin-1, which Qt converts fast; the
    // few characters of that range are put right afterwards.
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text) {
        const char16_t code = c.unicode();
        if (code >= 0x80 && code <= 0x9F)
            c = QChar(WINDOWS_1252_80_9F[code - 0x80]);
    }
    return text;
}

QString recordLineText(QByteArrayView line)
{
    QString text;
    recordLineTextInto(line, text);
    return text;
}

void recordLineTextInto(QByteArrayView line, QString& text)
{
    line = withoutByteOrderMark(line);
    // Most lines are ASCII, the same in both encodings: widened byte by
    // byte into the room of the last line, without a string of their own.
    if (isAscii(line)) {
        text.resize(line.size());
        writeRecordText(line, LineEncoding::Ascii, reinterpret_cast<char16_t*>(text.data()));
        return;
    }
    text = line.isValidUtf8() ? QString::fromUtf8(line) : fromWindows1252(line);
}

QByteArrayView withoutByteOrderMark(QByteArrayView line)
{
    return line.startsWith(UTF8_BYTE_ORDER_MARK) ? line.sliced(UTF8_BYTE_ORDER_MARK.size()) : line;
}

LineEncoding lineEncoding(QByteArrayView line)
{
    if (isAscii(line))
        return LineEncoding::Ascii;
    return line.isValidUtf8() ? LineEncoding::Utf8 : LineEncoding::Windows1252;
}

qsizetype recordTextSize(QByteArrayView bytes, LineEncoding encoding)
{
    if (encoding != LineEncoding::Utf8)
        return bytes.size();
    // Valid UTF-8: a character begins at every byte that does not continue
    // one, and one beyond U+FFFF (four bytes, a lead from 0xF0) takes two
    // UTF-16 units.
    qsizetype size = 0;
    for (const char c : bytes)
        size += qsizetype((uchar(c) & 0xC0) != 0x80) + qsizetype(uchar(c) >= 0xF0);
    return size;
}

char16_t* writeRecordText(QByteArrayView bytes, LineEncoding encoding, char16_t* out)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = p + bytes.size();
    switch (encoding) {
    case LineEncoding::Ascii:
        return widened(p, end, out);
    case LineEncoding::Windows1252:
        return std::transform(p, end, out, windows1252Char);
    case LineEncoding::Utf8:
        break;
    }
    // Valid UTF-8, known to be so: each sequence is read by its lead byte.
    constexpr auto tail = [](uchar c) { return char32_t(c & 0x3F); };
    while (p < end) {
        const uchar lead = *p;
        if (lead < 0x80) {
            *out++ = lead;
            ++p;
        } else if (lead < 0xE0) {
            *out++ = char16_t((char32_t(lead & 0x1F) << 6) | tail(p[1]));
            p += 2;
        } else if (lead < 0xF0) {
            *out++ = char16_t((char32_t(lead & 0x0F) << 12) | (tail(p[1]) << 6) | tail(p[2]));
            p += 3;
        } else {
            const char32_t code =
                (char32_t(lead & 0x07) << 18) | (tail(p[1]) << 12) | (tail(p[2]) << 6) | tail(p[3]);
            *out++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
            p += 4;
        }
    }
    return out;
}
