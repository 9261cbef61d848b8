#include "render/unproject.h"

#include "navmath/projectpoint.h"

#include <algorithm>
#include <cmath>

namespace {

// projectPoint adds 3.141592 where a half turn is due beyond a quarter turn;
// this is what that half turn lacks.
constexpr double HALF_TURN_SHORTFALL = 3.14159265358979323846 - PROJ_PI;

} // namespace

std::optional<GeoPoint> unprojectPoint(double originLat, double originLon, double x, double y)
{
    const double k = DEG_TO_RAD;
    const double rho = std::hypot(x, y);
    double gamma = rho / RAD_TO_DEG;
    if (gamma > PROJ_HALF_PI)
        gamma += HALF_TURN_SHORTFALL;
    if (gamma > 3.14159265358979323846)
        return std::nullopt;

    // The point in the turned frame: the origin on the X' axis, (Y, Z')
    // pointing east and north from it.
    const double Xr = std::cos(gamma);
    const double s = rho == 0 ? 0 : std::sin(gamma) / rho;
    const double Y = s * x;
    const double Zr = s * y;

    // Turn back about the Y axis.
    const double r1 = std::hypot(Xr, Zr);
    double theta = std::atan2(Zr, Xr) + originLat * k;
    if (std::cos(theta) < 0)
        theta += HALF_TURN_SHORTFALL;
    const double X = r1 * std::cos(theta);
    const double Z = r1 * std::sin(theta);

    GeoPoint point;
    point.lat = std::asin(std::clamp(Z, -1.0, 1.0)) / k;
    // projectPoint turns longitudes into radians with its own factor, so a
    // whole turn of the earth is 2 pi / DEG_TO_RAD of its degrees, a hair
    // under 360: the longitude is brought into 0 to 360 by such turns, which
    // keep the point where projectPoint puts it.
    const double turn = 2 * 3.14159265358979323846 / k;
    double lon = originLon + std::atan2(Y, X) / k;
    while (lon < 0)
        lon += turn;
    while (lon >= turn)
        lon -= turn;
    point.lon = std::clamp(lon, 0.0, std::nextafter(360.0, 0.0));
    return point;
}
