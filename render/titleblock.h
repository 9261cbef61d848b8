#pragma once
// What the printed chart says about itself: the title block in a bottom
// corner of the chart, and the navigation log of the route on a page of its
// own.

#include "render/chartframe.h"
#include "render/route.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

class DrawingSurface;
class MagneticModel;
struct ChartSettings;

// A point as the title block writes it: "35°33'N 139°47'E" (a longitude
// beyond 180 east is written west).
QString geoText(double lat, double lon);

// The chart's title: the origin's label (its first line) when it was set from
// a pick list, else the origin's coordinates.
QString chartTitle(const ChartSettings& chart);

// The lines of the title block: title, projection and origin, scale ratio,
// chart date, variation at the origin, data sources (navaid files by name,
// the base map's source when the model draws it).
QStringList titleBlockLines(const ChartSettings& chart, const MagneticModel* model);

// The title block's box at the bottom corner of the frame holding fewer of
// `symbols` (chart coordinates of the navaids drawn), left on a tie; its
// size from the lines in the surface's font at TITLE_FONT_POINTS.
inline constexpr double TITLE_FONT_POINTS = 6;
QRectF titleBlockBox(DrawingSurface& surface, const ChartFrame& frame, const ChartSettings& chart,
                     const QStringList& lines, std::span<const QPointF> symbols);

// Draws the block: a framed white box and its lines. Leaves the font as it
// came.
void drawTitleBlock(DrawingSurface& surface, const ChartSettings& chart, const QStringList& lines,
                    const QRectF& box);

// On a fresh page in millimetre mode: the title and date at the top, then a
// table of the legs (From, To, TC, MC, Distance, and empty GS, Time, Fuel and
// Notes columns), the totals at the bottom.
void drawNavigationLog(DrawingSurface& surface, const ChartSettings& chart,
                       const std::vector<RouteLeg>& legs, bool withMagnetic);
