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
    // Values say their hemisphere: 35N, 12S, 0; 139E, 10W, 0, 180.
    bool hemisphereLetters = false;
};

// The grid that fits the page ("Fit grid to page"): the chosen interval and
// auxiliary division, or the next coarser ones where lines would stand closer
// than `closest` at the origin, measured along the meridian (a degree of arc
// `degreeLength` long, in the unit of `closest`). Intervals go 1, 2, 5, 10
// degrees; divisions 6, 3, 2, 1 (none), and none above a 1-degree interval.
// The note says what was left out and why, one line each, for instance
// "No auxiliary lines: 10' lines would be 0.4 mm apart"; empty when the
// chosen grid is drawn.
inline constexpr double FIT_GRID_PAPER_MM = 1.5;
inline constexpr double FIT_GRID_SCREEN_PX = 2;

struct GridFit
{
    std::int16_t gridStepDeg = 1;
    std::int16_t auxDivision = 1;
    QString note;
};
GridFit fitGrid(std::int16_t gridStepDeg, std::int16_t auxDivision, double degreeLength,
                double closest, const QString& unit);

// The value written for a parallel (latitude index 0 to 180, latitude + 90)
// or a meridian (longitude index 0 to 360, degrees east): the bare number,
// or with hemisphereLetters the number and its hemisphere's letter; the
// equator, the zero meridian and the 180th meridian carry no letter.
QString graticuleValueText(ValueKind kind, int index, bool hemisphereLetters);

// inFrame decides whether a point lies in the frame, with the arguments of
// the library's hantei: x, y, xRight, yTop, xLeft, yBottom. Returns the boxes
// of the edge values written, in the surface's current coordinates.
// `beforeValues`, when given, draws what lies over the lines and under the
// values, once the lines are down.
std::vector<QRectF> drawGraticule(DrawingSurface& surface, const ChartFrame& frame,
                                  const GraticuleOptions& options, const ProjectionTable& table,
                                  HanteiFn inFrame, const std::function<void()>& beforeValues = {});
