#pragma once
// Isogonic lines: the lines of equal magnetic variation across a chart, traced
// in chart coordinates inside the frame.

#include "render/chartframe.h"

#include <QPointF>
#include <QString>
#include <vector>

class MagneticModel;

struct IsogonicLine
{
    double variationDeg = 0;    // east positive
    std::vector<QPointF> chart; // the line's points, chart coordinates, inside the frame
};

// The interval between isogonic lines for a range of that height: 1 degree,
// 2 on wide charts, 5 on the widest.
double isogonicInterval(double heightDeg);

// The isogonic lines of every multiple of `intervalDeg` that crosses the frame
// of a chart about (originLat, originLon) at that date, at sea level. Each
// point of a line has, by the model, the line's variation to within a
// thousandth of a degree.
std::vector<IsogonicLine> traceIsogonicLines(const MagneticModel& model, double decimalYear,
                                             double originLat, double originLon,
                                             const ChartFrame& frame, double intervalDeg);

// A variation as a chart writes it: `7°W`, `0°`, `3°E` with no decimals,
// `7.9°W` with one.
QString variationText(double variationDeg, int decimals);
