#pragma once
// Conversions between numbers and texts, shared by the chart program and the
// converter. Pure functions: no state, no locale. The decimal separator is
// always the point, whatever the user's locale says.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// The number a text begins with. Blanks (spaces, tabs, line feeds, carriage
// returns) anywhere in the text are skipped; then an optional sign, digits with
// at most one point and an optional exponent (E or e, optional sign, digits)
// are read, up to the first character that cannot continue the number. An "E"
// that no exponent digit follows ends the number ("2E" gives 2). No digit read
// gives 0.
// The result is always finite and correctly rounded: a number beyond the range
// of a double gives the largest double of its sign, one too small for it gives
// 0, and a zero never carries a sign. Time is linear in the text's length.
double leadingNumber(QStringView text);

// Up to 15 significant digits, no trailing zeros, no point for whole numbers;
// a leading blank when x is not negative, a minus sign otherwise.
// Numbers between -1 and 1 keep their zero before the point (" 0.5", "-0.25").
// From 1E+15 in magnitude on, and below 1E-15, the exponent form is written
// ("1E+15", "-2.5E-16"); leadingNumber reads both forms back. Zero, also a
// negative zero, is written " 0". Infinities and NaN give " inf", "-inf" and
// " nan"; the programs never store them.
QString plainNumberText(double x);

// The digits of plainNumberText without the leading blank: "0.5", "-35.5",
// "360", "1E+15".
QString decimalText(double x);
// The same text written to `out`, for a caller that keeps many of them
// together without a string each; returns its length, at most
// DECIMAL_TEXT_MAX. `out` has room for DECIMAL_TEXT_MAX characters, and
// those beyond the text may be written over.
inline constexpr qsizetype DECIMAL_TEXT_MAX = 32;
qsizetype writeDecimalText(double x, char16_t* out);
// The same, with `number` set to what leadingNumber reads from the text
// written, bit for bit, at a fraction of its cost.
qsizetype writeDecimalText(double x, char16_t* out, double& number);
// Whether the text decimalText(x) is made again, bit for bit, by decimalText
// of the number leadingNumber reads from it: true for zero and for fixed
// notation from fifteen digits (every coordinate), where `number` is set to
// that number without a character written. A list may then keep the number
// alone and make the text when it is read.
bool decimalTextNumber(double x, double& number);

// x under a digit pattern made of "0", "#" and at most one ".": "0" digits
// are always written, "#" digits only when present (before the point) or when
// not a trailing zero (after it); the integer part is written in full. Any
// other character in the pattern is ignored.
// |x| is rounded on its shortest decimal text, a half going away from zero, so
// 2.675 with "0.00" gives 2.68 although its double lies a little below.
// A leading "-" for negative x, except when the rounded value is zero (-0.004
// with "0.00" gives 0.00). Infinities and NaN give "inf", "-inf" and "nan".
QString patternText(double x, QStringView pattern);

// patternText(x, "##0.0###"): latitudes and longitudes in the coordinate window.
QString coordinateText(double x);

// The whole number nearest to x, a half going to the even neighbour; nothing
// when the result lies outside -32768..32767 (or x is not a number).
[[nodiscard]] std::optional<std::int16_t> toInt16(double x);
