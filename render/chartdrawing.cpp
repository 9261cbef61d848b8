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
    GraticuleOptions options{chart.gridStepDeg, chart.auxDivision, chart.edgeLabels,
                             chart.hemisphereLetters};
    if (chart.fitGrid) {
        // Lines no closer than 1.5 mm on paper, 2 pixels on the screen, in
        // device units of the surface.
        const double closest = onPaper
                                   ? surface.deviceLengthX(FIT_GRID_PAPER_MM * chart.printScale())
                                   : FIT_GRID_SCREEN_PX;
        const GridFit fit =
            fitGrid(chart.gridStepDeg, chart.auxDivision, std::abs(surface.deviceLengthX(1)),
                    std::abs(closest), QString());
        options.gridStepDeg = fit.gridStepDeg;
        options.auxDivision = fit.auxDivision;
    }
    // The routine is looked up once for the whole drawing.
    const std::vector<QRectF> valueBoxes =
        drawGraticule(surface, frame, options, content.table, hanteiRoutine());
    surface.setFontTransparent(true);

    // One font object goes through the drawing: the navaids and the scale bar
    // set its size, and what follows sees the size they left.
    const bool symbols = chart.aeronauticalSymbols;
    const std::array<NavaidKindDrawing, 3> kinds{
        NavaidKindDrawing{*content.picked[0], chart.navaidFormats[0], NavaidSymbol::Circle},
        NavaidKindDrawing{*content.picked[1], chart.navaidFormats[1],
                          symbols ? NavaidSymbol::Vor : NavaidSymbol::Circle},
        NavaidKindDrawing{*content.picked[2], chart.navaidFormats[2],
                          symbols ? NavaidSymbol::Ndb : NavaidSymbol::Circle}};
    const bool scaleBar = onPaper && chart.scaleBar;
    // Labels kept apart keep off the scale bar drawn over them later.
    const QRectF scaleBarArea =
        scaleBar && chart.keepLabelsApart ? scaleBarBox(surface, chartView(chart, font)) : QRectF();
    QFont drawnWith = drawNavaids(surface, frame, chartView(chart, font), kinds,
                                  LabelSpacing{chart.keepLabelsApart, valueBoxes, scaleBarArea},
                                  content.drawnSymbols);
    if (scaleBar)
        drawnWith = chart.roundScaleBar ? drawRoundScaleBar(surface, chartView(chart, drawnWith))
                                        : drawScaleBar(surface, chartView(chart, drawnWith));
    return drawnWith;
}
