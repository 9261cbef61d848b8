#include "navdata/recordtext.h"

#include <array>

namespace {

constexpr QByteArrayView UTF8_BYTE_ORDER_MARK("\xEF\xBB\xBF");

// Windows-1252 from 0x80 to 0x9F; the undefined bytes keep their own code.
constexpr std::array<char16_t, 32> WINDOWS_1252_80_9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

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
    if (line.startsWith(UTF8_BYTE_ORDER_MARK))
        line = line.sliced(UTF8_BYTE_ORDER_MARK.size());
    if (line.isValidUtf8())
        return QString::fromUtf8(line);
    return fromWindows1252(line);
}
