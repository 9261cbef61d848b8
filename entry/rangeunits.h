#pragma once
// The range of the chart in the units the user types it in. Held values are in
// chart units (degrees of arc); a height in DEG is one too, while a width in
// DEG counts degrees of longitude at a reference latitude. Km and NM convert
// both dimensions with the same factors.

inline constexpr double KM_PER_DEGREE = 111.1; // kilometres per chart unit
inline constexpr double NM_PER_DEGREE = 60.1;  // nautical miles per chart unit (not 60)
// Latitudes nearer the pole count as this one when a width is given in degrees
// of longitude, so the number shown stays finite.
inline constexpr double WIDTH_LAT_LIMIT = 89;

enum class RangeUnit
{
    Deg,
    Km,
    Nm,
};

// The length of one degree of longitude at `lat`, in chart units.
double lonDegreeLength(double lat);

// A held height or width in chart units, as the number shown in `unit`.
double heightIn(RangeUnit unit, double height);
double widthIn(RangeUnit unit, double width, double referenceLat);

// A number typed in `unit`, back in chart units.
double heightFrom(RangeUnit unit, double typed);
double widthFrom(RangeUnit unit, double typed, double referenceLat);

// The number a range field takes from what was typed: nothing, zero or less
// becomes 1, so the range is never empty.
double takenRangeNumber(double typed);

// The other side of a range with the proportions of a page.
double pageWidthFor(double height, double pageHeightMm, double pageWidthMm);
double pageHeightFor(double width, double pageHeightMm, double pageWidthMm);

// Gives the range the proportions of a page: the dimension that is larger
// relative to the page stays, the other is enlarged to match it (equal sides
// keep the height), so the range never shrinks.
void fitRangeToPage(double& height, double& width, double pageHeightMm, double pageWidthMm);
