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
};

// What the navaids and the scale bar draw from: the model's origin, range and
// page scale, with the font of the surface drawn on.
ChartView chartView(const ChartSettings& chart, const QFont& font);

// On a surface whose user scale shows `frame`: the base map when the model
// has it and the content holds its data, then the graticule with opaque
// values (points tested by the library's hantei), then the navaids, labels
// keeping off the values where the model asks; on paper also the scale bar
// when the model has it. `font` is the font object of the surface; returns
// the font the drawing left it with (the last size set).
QFont drawChart(DrawingSurface& surface, const ChartFrame& frame, const ChartSettings& chart,
                const ChartContent& content, const QFont& font, bool onPaper);
