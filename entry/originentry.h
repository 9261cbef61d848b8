#pragma once
// The chart origin as the coordinate window takes it: each coordinate a number
// without sign and a hemisphere chosen beside it. Stored latitudes are north
// positive; stored longitudes count east from Greenwich, 0 to below 360, a
// west longitude being 360 minus its number.

// Latitude as typed: 0 to 90; longitude as typed: 0 to 180.
inline constexpr double ENTRY_LAT_MAX = 90;
inline constexpr double ENTRY_LON_MAX = 180;

struct LatitudeEntry
{
    double degrees; // without sign
    bool north;
};

struct LongitudeEntry
{
    double degrees; // without sign
    bool east;
};

// A typed number held within the range the field takes.
double limitedLatitude(double typed);
double limitedLongitude(double typed);

// A stored coordinate as the window shows it: latitude 0 and above is north;
// longitude up to 180 is east, above it west (360 is West 0).
LatitudeEntry latitudeEntry(double originLat);
LongitudeEntry longitudeEntry(double originLon);

// An entry as stored: south negative; west 360 minus its number, folded so
// that West 0 is 0, not 360.
double originLatitude(LatitudeEntry entry);
double originLongitude(LongitudeEntry entry);
