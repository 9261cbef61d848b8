#include "render/chartdrawing.h"

#include "render/basemap.h"
#include "render/chartsettings.h"
#include "render/drawingsurface.h"
#include "render/graticule.h"
#include "render/navaidplot.h"
#include "render/navmathlibrary.h"
#include "render/routedrawing.h"
#include "render/scalebar.h"
#include "render/titleblock.h"

#include "navmath/projectpoint.h"

#include <QStringList>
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
    // The layers under the graticule, its font and lines untouched by them.
    const bool route = chart.drawRoute && chart.route.size() >= 2;
    if (chart.ringsEveryNm > 0) {
        surface.setFontTransparent(true);
        drawRangeRings(surface, frame, chart);
    }
    if (chart.isogonicLines && content.magneticModel) {
        surface.setFontTransparent(true);
        drawIsogonicLines(surface, frame, chart, *content.magneticModel);
    }

    // Values blank out the lines under them; labels of navaids do not. The
    // route's legs go over the lines and under the values.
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
        drawGraticule(surface, frame, options, content.table, hanteiRoutine(), [&] {
            if (route)
                drawRouteLegs(surface, frame, chart);
        });
    surface.setFontTransparent(true);

    // The title block's place is known before the navaids, so that their
    // labels keep clear of it.
    const bool titleBlock = onPaper && chart.titleBlock;
    QStringList titleLines;
    QRectF titleBox;
    std::vector<QRectF> keepOff = valueBoxes;
    if (titleBlock) {
        titleLines = titleBlockLines(chart, content.magneticModel);
        std::vector<QPointF> symbols;
        for (std::size_t kind = 0; kind < content.picked.size(); ++kind) {
            if (!chart.navaidFormats[kind].draw)
                continue;
            const NavaidSource& source = *content.picked[kind];
            const std::span<const double> lats = source.latitudes();
            const std::span<const double> lons = source.longitudes();
            for (std::size_t i = 0; i < lats.size() && i < lons.size(); ++i) {
                double x = 0, y = 0, dist = 0;
                projectPoint(chart.originLat, chart.originLon, lats[i], lons[i], x, y, dist);
                symbols.emplace_back(x, y);
            }
        }
        titleBox = titleBlockBox(surface, frame, chart, titleLines, symbols);
        keepOff.push_back(titleBox);
    }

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
    // The round bar leaves its ratio to the title block where there is one.
    const bool barRatio = !titleBlock;
    const QRectF scaleBarArea =
        scaleBar && chart.keepLabelsApart
            ? scaleBarBox(surface, chartView(chart, font), chart.roundScaleBar, barRatio)
            : QRectF();
    // The leg labels are placed first, clear of the values, the title block
    // and the scale bar; the navaid labels then keep off them too, and they
    // are drawn over the navaids.
    std::vector<LegLabel> legLabels;
    std::vector<QRectF> navaidKeepOff = keepOff;
    if (route) {
        std::vector<QRectF> legKeepOff = keepOff;
        if (!scaleBarArea.isNull())
            legKeepOff.push_back(scaleBarArea);
        legLabels = placeLegLabels(
            surface, frame, chart, chartRouteLegs(chart, content.magneticModel),
            hasMagneticCourses(chart, content.magneticModel), chart.keepLabelsApart, legKeepOff);
        if (chart.keepLabelsApart)
            for (const LegLabel& label : legLabels)
                navaidKeepOff.push_back(label.box);
    }
    QFont drawnWith = drawNavaids(surface, frame, chartView(chart, font), kinds,
                                  LabelSpacing{chart.keepLabelsApart, navaidKeepOff, scaleBarArea},
                                  content.drawnSymbols);
    if (route) {
        surface.setFont(drawnWith);
        printLegLabels(surface, legLabels);
        surface.setFont(drawnWith);
    }
    if (scaleBar)
        drawnWith = chart.roundScaleBar
                        ? drawRoundScaleBar(surface, chartView(chart, drawnWith), barRatio)
                        : drawScaleBar(surface, chartView(chart, drawnWith));
    if (titleBlock) {
        surface.setFont(drawnWith);
        drawTitleBlock(surface, chart, titleLines, titleBox);
        surface.setFont(drawnWith);
    }
    return drawnWith;
}
