#pragma once
// The latitude/longitude net of the chart, drawn from the projection table:
// dotted auxiliary lines inside each one-degree cell (when chosen), then the
// parallels, then the meridians. Every line is a chain of chords between
// projected whole-degree grid points; only what lies in the frame is kept, and
// a chord that leaves the frame is cut at the edge. The values of those edge
// crossings are written once all lines are down, so that their opaque boxes
// blank out every line under them (EdgeValueList chooses which are written).

#include "navmath/navmath.h"
#include "render/chartframe.h"
#include "render/edgesegment.h"

#include <QRectF>
#include <cstdint>
#include <functional>
#include <vector>

class DrawingSurface;
struct ProjectionTable;

// Chords that start this far from the origin (degrees) or farther are left
// out: there the projection stretches towards the far side of the earth.
inline constexpr double FAR_SIDE_DEG = 171;

struct GraticuleOptions
{
    std::int16_t gridStepDeg = 1; // parallels and meridians every 1, 2, 5 or 10 degrees
    std::int16_t auxDivision = 1; // auxiliary lines divide a degree in 1 (none), 2, 3 or 6
    EdgeLabels edges;
};

// inFrame decides whether a point lies in the frame, with the arguments of
// the library's hantei: x, y, xRight, yTop, xLeft, yBottom. Returns the boxes
// of the edge values written, in the surface's current coordinates.
// `beforeValues`, when given, draws what lies over the lines and under the
// values, once the lines are down.
std::vector<QRectF> drawGraticule(DrawingSurface& surface, const ChartFrame& frame,
                                  const GraticuleOptions& options, const ProjectionTable& table,
                                  HanteiFn inFrame, const std::function<void()>& beforeValues = {});
