#pragma once
// The chart model: one value that holds everything a drawing of the chart
// reads. The windows edit it, the settings files load and save it, and the
// Display and Print commands hand it whole to the drawing (drawChart), which
// never reaches back into a window or a global. A test builds one value and
// draws.
//
// The default value is the plain chart: origin 0, 0, a range 10 degrees high
// on an A4 page less 10 mm margins, a 1-degree grid without auxiliary lines,
// the origin in the centre, values on all four edges, the scale bar, the
// three kinds of navaid at their form defaults, and every option added to the
// chart since switched off. The windows put their first-run defaults on top.
//
// A new layer or option is one more field group here (see "Layers and options
// added to the chart" below), off in the default value, and one more drawing
// function that takes the value and the surface.

#include "render/chartframe.h"
#include "render/edgesegment.h"
#include "render/navaidplot.h"
#include "render/route.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// The printable area of the printer page, millimetres.
struct PageMetrics
{
    double heightMm = 277; // A4 less 10 mm margins, until the printer is measured
    double widthMm = 190;
};

struct ChartSettings
{
    // Origin, degrees: north positive; east, a west longitude as 360 minus it.
    double originLat = 0;
    double originLon = 0;

    // Range, chart units (one unit a degree of arc).
    double heightDeg = 10;
    double widthDeg = 10 * 190 / 277.0; // the height on the page's proportions

    // Graticule: lines every 1, 2, 5 or 10 degrees; auxiliary lines dividing
    // a degree in 1 (none), 2, 3 or 6.
    std::int16_t gridStepDeg = 1;
    std::int16_t auxDivision = 1;

    // The printer page the chart is drawn for; the screen takes its
    // proportions too.
    PageMetrics page;

    // Where the origin lies in the drawn rectangle.
    OriginPosition originPosition = OriginPosition::Center;
    // The edges that get latitude and longitude values.
    EdgeLabels edgeLabels;
    // The scale bar of the printed page.
    bool scaleBar = true;
    // Airports, VORs, NDBs in this order: box, leader length, leader angle and
    // font size as their fields' texts stand.
    std::array<NavaidFormat, 3> navaidFormats = {{
        {true, QStringLiteral("5"), QStringLiteral("30"), QStringLiteral("6")},
        {true, QStringLiteral("5"), QStringLiteral("-30"), QStringLiteral("6")},
        {true, QStringLiteral("5"), QStringLiteral("-30"), QStringLiteral("6")},
    }};

    // ---- Layers and options added to the chart -------------------------
    // Each is a field group of its own below, off (false, empty) in the
    // default value, so that a default value draws the plain chart.

    // Labels placed so that they keep apart from one another, the symbols
    // and the edge values ("Keep labels apart").
    bool keepLabelsApart = false;
    // VORs as hexagons, NDBs as circles of dots ("Aeronautical symbols").
    bool aeronauticalSymbols = false;
    // Edge values with their hemisphere letters ("Hemisphere letters").
    bool hemisphereLetters = false;
    // A scale bar of round lengths in NM and km ("Round scale bar").
    bool roundScaleBar = false;
    // Grid lines no closer than the page shows apart ("Fit grid to page").
    bool fitGrid = false;

    // The base map under everything else: sea coasts, lake shores and
    // national borders ("Base map").
    bool baseMap = false;

    // The planned route: its waypoints in order, each with its own
    // coordinates, and whether the legs are drawn ("Draw route"), each as the
    // projected geodesic with its courses and distance beside its middle.
    std::vector<RouteWaypoint> route;
    bool drawRoute = false;

    // Range rings about the origin every ringsEveryNm nautical miles
    // ("Rings every"); 0 draws none.
    double ringsEveryNm = 0;
    // Lines of equal magnetic variation ("Isogonic lines").
    bool isogonicLines = false;
    // The box on paper that says what the chart shows ("Title block").
    bool titleBlock = false;
    // The date of the magnetic variation (magnetic courses, isogonic lines,
    // the title block); a date that is not valid gives true courses only.
    QDate chartDate;
    // What the title block names: the chart's title (the origin's label when
    // the origin was set from a pick list; empty: its coordinates) and the
    // sources of the data drawn (navaid files by name).
    QString originLabel;
    QStringList navaidFiles;

    // ---------------------------------------------------------------------

    // Chart units per millimetre of the printed page.
    double printScale() const { return heightDeg / page.heightMm; }
};

// The frame of the model's range with its origin position.
inline ChartFrame computeFrame(const ChartSettings& chart)
{
    return computeFrame(chart.heightDeg, chart.widthDeg, chart.originPosition);
}
