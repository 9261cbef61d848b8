#pragma once
// The whole chart on a surface, drawn from one chart model: graticule with
// its edge values, then the navaids, and on paper the scale bar. The commands
// that draw (Display, Print) set up the surface, fill the model and hand it
// over with what the chart shows: the projection table of the model's origin
// and the picked navaids.

#include "render/chartframe.h"

#include "render/navaidplot.h"

#include <QFont>
#include <array>
#include <vector>

class DrawingSurface;
struct BaseMapData;
class MagneticModel;
struct ChartSettings;
struct ChartView;
struct ProjectionTable;

// What the chart shows besides its settings.
struct ChartContent
{
    // Filled for the model's origin.
    const ProjectionTable& table;
    // The picked airports, VORs and NDBs, in this order.
    std::array<const NavaidSource*, 3> picked;
    // Where given, every navaid symbol drawn is added to it.
    std::vector<DrawnSymbol>* drawnSymbols = nullptr;
    // The base map's data; none when it is not drawn or could not be read.
    const BaseMapData* baseMap = nullptr;
    // The magnetic model of the variation; without one, courses are true
    // only and no isogonic line is drawn.
    const MagneticModel* magneticModel = nullptr;
};

// What the navaids and the scale bar draw from: the model's origin, range and
// page scale, with the font of the surface drawn on.
ChartView chartView(const ChartSettings& chart, const QFont& font);

// On a surface whose user scale shows `frame`, in this order: the base map
// when the model has it and the content holds its data, range rings,
// isogonic lines, the graticule's lines, the route's legs, the graticule's
// opaque values (points tested by the library's hantei), the navaids (labels
// keeping off the values where the model asks), the legs' labels, and on
// paper the scale bar and the title block when the model has them. `font` is
// the font of the surface; returns the font the drawing left it with (the
// last size set).
QFont drawChart(DrawingSurface& surface, const ChartFrame& frame, const ChartSettings& chart,
                const ChartContent& content, const QFont& font, bool onPaper);
