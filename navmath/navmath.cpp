/*
 * Passes the projection on to projectPoint and answers the frame test itself.
 */
#include "navmath/navmath.h"

#include "navmath/projectpoint.h"

void calc_vector(double originLat, double originLon, double lat, double lon, double* x, double* y,
                 double* dist)
{
    projectPoint(originLat, originLon, lat, lon, *x, *y, *dist);
}

std::int32_t hantei(double x, double y, double xRight, double yTop, double xLeft, double yBottom)
{
    // Edges given in reverse order, or a NaN, yield 0.
    return xLeft <= x && x <= xRight && yBottom <= y && y <= yTop ? 1 : 0;
}
