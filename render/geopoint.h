#pragma once
// A point of the earth by latitude and longitude.

struct GeoPoint
{
    double lat = 0; // degrees, north positive
    double lon = 0; // degrees east, any turn (a west longitude may be 360 minus it)
};
