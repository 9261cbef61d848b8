#pragma once
// The routines the navigation-math library libkartovo.so exports with C
// linkage. The chart program never links against it: it loads it by name.

#include <cstdint>

#if defined(KARTOVO_NAVMATH_BUILD)
#define KARTOVO_NAVMATH_API extern "C" __attribute__((visibility("default")))
#else
#define KARTOVO_NAVMATH_API extern "C"
#endif

// Projects the whole-degree grid point (lat, lon) about the origin into chart
// x, y and the angular distance from the origin in degrees.
KARTOVO_NAVMATH_API void calc_vector(double originLat, double originLon, double lat, double lon,
                                     double* x, double* y, double* dist);

// Non-zero when (x, y) lies inside the frame, edges included; 0 outside.
KARTOVO_NAVMATH_API std::int32_t hantei(double x, double y, double xRight, double yTop,
                                        double xLeft, double yBottom);

// Function types of the two routines as the program resolves them.
using CalcVectorFn = void (*)(double, double, double, double, double*, double*, double*);
using HanteiFn = std::int32_t (*)(double, double, double, double, double, double);
