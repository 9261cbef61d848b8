#pragma once
// The way back from chart coordinates to the earth: the inverse of
// projectPoint, with the same rounded constants, so that a point projected and
// taken back lands where it started to the last few bits.

#include "render/geopoint.h"

#include <optional>

// The latitude (degrees, north positive) and longitude (degrees east, 0 to
// below 360) of the chart point (x, y) about the origin; nothing beyond 180
// degrees of arc from the origin, where the chart holds no point of the earth.
std::optional<GeoPoint> unprojectPoint(double originLat, double originLon, double x, double y);
