#pragma once
// What the drawing of navaids and of the scale bar draws from, handed down by
// the command that draws: where the chart is centred, how its units stand to
// the printed page, and the font to draw with. The drawing code reads no
// global state and no window; the commands fill this from the chart state and
// keep the font the drawing leaves behind for the next drawing.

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
