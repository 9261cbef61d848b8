/*
 * Converts a chart range between held units and the numbers shown or typed, and matches it to a
 * page's proportions. Nothing is stored between calls; widths follow the height conversions except
 * in Deg, where the latitude's cosine enters.
 */
#include "entry/rangeunits.h"

#include "navmath/projectpoint.h"

#include <algorithm>
#include <cmath>

double lonDegreeLength(double lat)
{
    // North and south count alike, and the cap keeps the cosine above zero, so widthIn can divide
    // by it.
    return std::cos(std::min(std::abs(lat), WIDTH_LAT_LIMIT) * DEG_TO_RAD);
}

double heightIn(RangeUnit unit, double height)
{
    switch (unit) {
    case RangeUnit::Km:
        return height * KM_PER_DEGREE;
    case RangeUnit::Nm:
        return height * NM_PER_DEGREE;
    case RangeUnit::Deg:
        break;
    }
    return height;
}

double widthIn(RangeUnit unit, double width, double referenceLat)
{
    // At latitude 60 a held width of 10 shows as 20; widthFrom with the same latitude returns 10.
    return unit == RangeUnit::Deg ? width / lonDegreeLength(referenceLat) : heightIn(unit, width);
}

double heightFrom(RangeUnit unit, double typed)
{
    switch (unit) {
    case RangeUnit::Km:
        return typed / KM_PER_DEGREE;
    case RangeUnit::Nm:
        return typed / NM_PER_DEGREE;
    case RangeUnit::Deg:
        break;
    }
    return typed;
}

double widthFrom(RangeUnit unit, double typed, double referenceLat)
{
    return unit == RangeUnit::Deg ? typed * lonDegreeLength(referenceLat) : heightFrom(unit, typed);
}

double takenRangeNumber(double typed)
{
    return typed <= 0 ? 1 : typed;
}

double pageWidthFor(double height, double pageHeightMm, double pageWidthMm)
{
    return height * pageWidthMm / pageHeightMm;
}

double pageHeightFor(double width, double pageHeightMm, double pageWidthMm)
{
    return width * pageHeightMm / pageWidthMm;
}

void fitRangeToPage(double& height, double& width, double pageHeightMm, double pageWidthMm)
{
    // On a page 200 mm high and 100 wide, height 10 gives width 5; a held width of 8 exceeds it,
    // so the height becomes 16.
    if (width > pageWidthFor(height, pageHeightMm, pageWidthMm))
        height = pageHeightFor(width, pageHeightMm, pageWidthMm);
    else
        width = pageWidthFor(height, pageHeightMm, pageWidthMm);
}
