#include "render/geodesy.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <cmath>

namespace {

// Within this arc of the antipode the geodesics fan out over every course.
constexpr double ANTIPODE_MARGIN_DEG = 0.5;

} // namespace

std::optional<GeodesicLeg> geodesicLeg(GeoPoint from, GeoPoint to)
{
    const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
    // The spherical arc tells how near the antipode the end lies, whatever
    // the ellipsoid makes of it.
    double s12 = 0, azi1 = 0, azi2 = 0;
    const double a12 = wgs84.Inverse(from.lat, from.lon, to.lat, to.lon, s12, azi1, azi2);
    const GeographicLib::Geodesic sphere(1, 0);
    double sphereArc = 0;
    sphere.Inverse(from.lat, from.lon, to.lat, to.lon, sphereArc);
    if (180 - sphereArc * 180 / M_PI < ANTIPODE_MARGIN_DEG)
        return std::nullopt;
    double course = std::fmod(azi1, 360.0);
    if (course < 0)
        course += 360;
    return GeodesicLeg{course, s12 / METRES_PER_NM, a12};
}

GeoPoint pointAlongGeodesic(GeoPoint from, GeoPoint to, double fraction)
{
    const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
    const GeographicLib::GeodesicLine line = wgs84.InverseLine(from.lat, from.lon, to.lat, to.lon);
    GeoPoint point;
    line.Position(fraction * line.Distance(), point.lat, point.lon);
    return point;
}

int wholeCourse(double courseDeg)
{
    int whole = int(std::lround(std::fmod(std::fmod(courseDeg, 360.0) + 360.0, 360.0)));
    return whole == 0 ? 360 : whole;
}
