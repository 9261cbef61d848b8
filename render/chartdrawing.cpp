#include "render/chartdrawing.h"

#include "render/basemap.h"
#include "render/chartsettings.h"
#include "render/drawingsurface.h"
#include "render/graticule.h"
#include "render/navaidplot.h"
#include "render/navmathlibrary.h"
#include "render/scalebar.h"

#include <vector>

ChartView chartView(const ChartSettings& chart, const QFont& font)
{
    return ChartView{chart.originLat, chart.originLon, chart.heightDeg, chart.printScale(), font};
}

QFont drawChart(DrawingSurface& surface, const ChartFrame& frame, const ChartSettings& chart,
                const ChartContent& content, const QFont& font, bool onPaper)
{
    // The earth goes under everything else.
    if (chart.baseMap && content.baseMap)
        drawBaseMap(surface, frame, chart.originLat, chart.originLon, *content.baseMap);
    // Values blank out the lines under them; labels of navaids do not.
    surface.setFontTransparent(false);
    const GraticuleOptions options{chart.gridStepDeg, chart.auxDivision, chart.edgeLabels};
    // The routine is looked up once for the whole drawing.
    const std::vector<QRectF> valueBoxes =
        drawGraticule(surface, frame, options, content.table, hanteiRoutine());
    surface.setFontTransparent(true);

    // One font object goes through the drawing: the navaids and the scale bar
    // set its size, and what follows sees the size they left.
    const std::array<NavaidKindDrawing, 3> kinds{
        NavaidKindDrawing{*content.picked[0], chart.navaidFormats[0]},
        NavaidKindDrawing{*content.picked[1], chart.navaidFormats[1]},
        NavaidKindDrawing{*content.picked[2], chart.navaidFormats[2]}};
    QFont drawnWith =
        drawNavaids(surface, frame, chartView(chart, font), kinds,
                    LabelSpacing{chart.keepLabelsApart, valueBoxes}, content.drawnSymbols);
    if (onPaper && chart.scaleBar)
        drawnWith = drawScaleBar(surface, chartView(chart, drawnWith));
    return drawnWith;
}
