#pragma once
// Conversions between numbers and texts, shared by the chart program and the
// converter. Pure functions: no state, no locale. The decimal separator is
// always the point, whatever the user's locale says.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// The number a text begins with. Blanks (spaces, tabs, line feeds) anywhere in
// the text are skipped; then an optional sign, digits with at most one point
// and an optional exponent (E or e, optional sign, digits) are read, up to the
// first character that cannot continue the number. No digit read gives 0.
double leadingNumber(QStringView text);

// Up to 15 significant digits, no trailing zeros, no point for whole numbers;
// a leading blank when x is not negative, a minus sign otherwise.
QString plainNumberText(double x);

// The digits of plainNumberText without the leading blank.
QString decimalText(double x);

// x under a digit pattern made of "0", "#" and at most one ".": "0" digits
// are always written, "#" digits only when present (before the point) or when
// not a trailing zero (after it). A leading "-" for negative x.
QString patternText(double x, QStringView pattern);

// patternText(x, "##0.0###"): latitudes and longitudes in the coordinate window.
QString coordinateText(double x);

// The whole number nearest to x, a half going to the even neighbour; nothing
// when the result lies outside -32768..32767 (or x is not a number).
[[nodiscard]] std::optional<std::int16_t> toInt16(double x);
