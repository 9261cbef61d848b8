#pragma once
// The chart program's one record of global chart parameters: what is not kept
// in a window's controls. Lengths are in chart units, one unit a degree of arc.

#include <QFont>
#include <cstdint>

struct ChartState
{
    double originLat = 0;         // degrees, north positive
    double originLon = 0;         // degrees east; a west longitude is stored as 360 minus it
    double heightDeg = 0;         // height of the drawn range
    double widthDeg = 0;          // width of the drawn range
    bool tableStale = true;       // the projection table is not filled for this origin
    std::int16_t gridStepDeg = 1; // parallels and meridians every 1, 2, 5 or 10 degrees
    std::int16_t auxDivision = 1; // auxiliary lines divide a degree in 1 (none), 2, 3 or 6
    QFont chartFont;              // the font of the surface being drawn on
    double pageHeightMm = 0;      // printable height of the printer page
    double pageWidthMm = 0;       // printable width of the printer page
    double printScale = 0;        // chart units per millimetre of the printed page
};

extern ChartState chartState;
