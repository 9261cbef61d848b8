// Fuzz target for the number texts.
//
// Input layout: byte 0 chooses the pattern (its value modulo the number of
// patterns the programs use); the remaining bytes are a text, decoded as
// UTF-8, that leadingNumber reads. The number read is then written back with
// every pattern and with plainNumberText and decimalText, and those texts
// must read back as numbers again without fault.

#include "numtext/numtext.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::array<QString, 8> patterns = {
        QStringLiteral("##0"),    QStringLiteral("####0.0"), QStringLiteral("##0.0###"),
        QStringLiteral("000.00"), QStringLiteral("000.0"),   QStringLiteral("000"),
        QStringLiteral("00"),     QStringLiteral("#.#")};
    if (size == 0)
        return 0;
    const QString& pattern = patterns[data[0] % patterns.size()];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1),
                                           static_cast<qsizetype>(size - 1));

    const double x = leadingNumber(text);
    // A huge magnitude under a digit pattern writes hundreds of digits; that
    // is fine, but stay within what a caller would format.
    if (std::abs(x) < 1e300)
        (void)leadingNumber(patternText(x, pattern));
    (void)leadingNumber(plainNumberText(x));
    (void)leadingNumber(decimalText(x));
    (void)coordinateText(x);
    (void)toInt16(x);
    // The text itself as a pattern: any characters, any length.
    if (text.size() < 64)
        (void)patternText(x, text);
    return 0;
}
