#pragma once
// Azimuthal equidistant projection about a chart origin. One source serves both
// the navigation-math library (calc_vector) and the chart program (navaid
// symbols), so the graticule and the symbols agree to the last bit.

// Degrees to radians as the charts have always used it (not pi/180).
inline constexpr double DEG_TO_RAD = 0.017453288;
// Half a turn, a quarter turn and radians to degrees, with the same precision.
inline constexpr double PROJ_PI = 3.141592;
inline constexpr double PROJ_HALF_PI = 90 * DEG_TO_RAD; // 1.57079592
inline constexpr double RAD_TO_DEG = 57.29579;

// Projects (lat, lon) about (originLat, originLon), all in degrees, into chart
// coordinates: x east, y north, one unit a degree of arc, the origin at (0, 0).
// dist is the great-circle distance from the origin in degrees, 0 to 180.
void projectPoint(double originLat, double originLon, double lat, double lon, double& x, double& y,
                  double& dist);
