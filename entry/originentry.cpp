/*
 * Converts between stored coordinates and unsigned entries with a hemisphere; the conversions
 * check no range, so typed numbers are clamped first.
 */
#include "entry/originentry.h"

#include <algorithm>

double limitedLatitude(double typed)
{
    return std::clamp(typed, 0.0, ENTRY_LAT_MAX);
}

double limitedLongitude(double typed)
{
    return std::clamp(typed, 0.0, ENTRY_LON_MAX);
}

LatitudeEntry latitudeEntry(double originLat)
{
    if (originLat >= 0)
        return {originLat, true};
    return {-originLat, false};
}

LongitudeEntry longitudeEntry(double originLon)
{
    // 180 itself counts as east, so an entry of West 180 comes back as East 180.
    if (originLon <= ENTRY_LON_MAX)
        return {originLon, true};
    return {360 - originLon, false};
}

double originLatitude(LatitudeEntry entry)
{
    return entry.north ? entry.degrees : -entry.degrees;
}

double originLongitude(LongitudeEntry entry)
{
    double lon = entry.east ? entry.degrees : 360 - entry.degrees;
    // West 0 gives 360 and folds to 0; West 75 gives 285 and stays.
    if (lon >= 360)
        lon -= 360;
    return lon;
}
