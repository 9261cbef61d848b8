#include "navmath/projectpoint.h"

#include <cmath>

void projectPoint(double originLat, double originLon, double lat, double lon, double& x, double& y,
                  double& dist)
{
    const double k = DEG_TO_RAD;
    const double dLon = lon * k - originLon * k;
    const double p = lat * k;

    // The point on the unit sphere, with the origin's meridian as the X-Z plane.
    const double X = std::cos(p) * std::cos(dLon);
    const double Y = std::cos(p) * std::sin(dLon);
    const double Z = std::sin(p);

    // Turn about the Y axis until the origin lies on the X' axis.
    double theta = std::atan(Z / X);
    if (X < 0)
        theta += PROJ_PI;
    const double alpha = theta - originLat * k;
    const double r1 = std::sqrt(Z * Z + X * X);
    const double Xr = std::cos(alpha) * r1;
    const double Zr = std::sin(alpha) * r1;

    const double r2 = std::sqrt(Zr * Zr + Y * Y);
    if (r2 == 0) {
        // The origin itself or its antipode: no direction to go in.
        x = 0;
        y = 0;
        dist = Xr > 0 ? 0 : 180;
        return;
    }

    // gamma is the great-circle angle between origin and point; (Y, Z') / r2
    // is the direction from the origin, east and north.
    double gamma = Xr == 0 ? PROJ_HALF_PI : std::atan(r2 / Xr);
    if (Xr < 0)
        gamma += PROJ_PI;
    x = RAD_TO_DEG * gamma * Y / r2;
    y = RAD_TO_DEG * gamma * Zr / r2;
    dist = RAD_TO_DEG * gamma;
}
