#pragma once
// The planning layers of the chart: the route's legs and their labels, range
// rings about the origin and isogonic lines. Each takes the chart model and
// the surface, whose user scale shows the frame, and draws in chart
// coordinates; whatever leaves the frame is cut at its edge.

#include "render/chartframe.h"
#include "render/route.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <span>
#include <vector>

class DrawingSurface;
class MagneticModel;
struct ChartSettings;

// Page millimetres a chord of a drawn curve may depart from the curve.
inline constexpr double CURVE_TOLERANCE_MM = 0.1;
// DrawWidth units of a route leg.
inline constexpr int ROUTE_DRAW_WIDTH = 3;
// Font size of the planning layers' labels, points.
inline constexpr double PLANNING_FONT_POINTS = 7;

// The chart date as a decimal year; not a number when the model has no valid
// date.
double chartDecimalYear(const ChartSettings& chart);

// The route's legs with magnetic courses when there is a model and a date.
std::vector<RouteLeg> chartRouteLegs(const ChartSettings& chart, const MagneticModel* model);
// Whether those legs have magnetic courses.
bool hasMagneticCourses(const ChartSettings& chart, const MagneticModel* model);

// The leg from `from` to `to` as chart coordinates about the origin: the
// geodesic's points, so many that no chord departs from the projected curve
// by more than `tolerance` chart units. Empty where the leg reaches the far
// side of the earth from the origin.
std::vector<QPointF> projectedGeodesic(double originLat, double originLon, GeoPoint from,
                                       GeoPoint to, double tolerance);

// The legs, solid, ROUTE_DRAW_WIDTH wide; the style and width are given back.
void drawRouteLegs(DrawingSurface& surface, const ChartFrame& frame, const ChartSettings& chart);

// "273°T 280°M 45 NM" beside the middle of each leg in the frame. With
// `keepApart`, each label takes the first place on either side of its leg,
// farther out step by step, where it covers none of `occupied` and no label
// placed before it, and stays inside the frame. Returns the boxes of the
// labels, chart coordinates. Leaves the surface's font as it came.
std::vector<QRectF> drawLegLabels(DrawingSurface& surface, const ChartFrame& frame,
                                  const ChartSettings& chart, const std::vector<RouteLeg>& legs,
                                  bool withMagnetic, bool keepApart,
                                  std::span<const QRectF> occupied);

// The same in two steps, so that the navaid labels placed in between can keep
// off the leg labels that are drawn over them: where each label goes (the
// surface's font as it came), then the labels printed there.
struct LegLabel
{
    QString text;
    QRectF box; // chart coordinates
};
std::vector<LegLabel> placeLegLabels(DrawingSurface& surface, const ChartFrame& frame,
                                     const ChartSettings& chart, const std::vector<RouteLeg>& legs,
                                     bool withMagnetic, bool keepApart,
                                     std::span<const QRectF> occupied);
void printLegLabels(DrawingSurface& surface, const std::vector<LegLabel>& labels);

// Circles about the origin every chart.ringsEveryNm nautical miles, as far as
// the frame reaches, each labelled "50 NM" at its top. Nothing when the
// field is 0.
void drawRangeRings(DrawingSurface& surface, const ChartFrame& frame, const ChartSettings& chart);

// Dashed lines of equal variation at the chart date, each labelled ("7°W",
// "0°", "3°E") at its middle. The lines of one origin, frame, date and
// interval are traced once and kept for the next drawing.
void drawIsogonicLines(DrawingSurface& surface, const ChartFrame& frame, const ChartSettings& chart,
                       const MagneticModel& model);
