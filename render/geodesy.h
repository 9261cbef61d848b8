#pragma once
// Courses and distances of a flight's legs on the WGS 84 ellipsoid, from
// GeographicLib's geodesic: the route's printed figures. The chart's own
// geometry (projection, rings, scale) stays the sphere of a 111.1 km degree.

#include "render/chartscale.h"
#include "render/geopoint.h"

#include <optional>
#include <vector>

struct GeodesicLeg
{
    double trueCourseDeg = 0; // initial course at the start, 0 to below 360, from true north
    double distanceNm = 0;    // along the geodesic, nautical miles of 1852 m
    double arcDeg = 0;        // the leg's arc on the auxiliary sphere, degrees
};

// The geodesic from `from` to `to`; nothing when the end lies so near the
// start's antipode (within half a degree of arc) that no single course leads
// there: many geodesics of nearly the same length do.
std::optional<GeodesicLeg> geodesicLeg(GeoPoint from, GeoPoint to);

// The point at `fraction` (0 to 1) of the distance along the geodesic from `from`
// to `to`, longitude in -180 to 180.
GeoPoint pointAlongGeodesic(GeoPoint from, GeoPoint to, double fraction);

// A course in whole degrees as a course is spoken: 001 to 360, 0 read as 360.
int wholeCourse(double courseDeg);
