#pragma once
// What the drawing of navaids and of the scale bar draws from, taken from the
// chart model for one drawing (chartView, render/chartdrawing.h): where the
// chart is centred, how its units stand to the printed page, and the font of
// the surface drawn on, which the drawing hands on from step to step.

#include <QFont>

struct ChartView
{
    double originLat = 0;  // degrees, north positive
    double originLon = 0;  // degrees east; a west longitude as 360 minus it
    double heightDeg = 0;  // height of the drawn range
    double printScale = 0; // chart units per millimetre of the printed page
    // The font of the surface drawn on; the drawing changes only its size.
    QFont font;
};
