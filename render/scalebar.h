#pragma once
// The scale bar of the printed page: a 10 mm bar in the top-left corner of the
// printable area with the ground distance it stands for, in kilometres above
// it and in nautical miles below it.

#include "render/chartview.h"

#include <QRectF>
#include <QString>

class DrawingSurface;

// Kilometres to the nautical mile as the scale bar has always taken it.
inline constexpr double KM_PER_NM = 1.85;

// A distance of the scale bar as written: one decimal ("40.1", "0.4"). Where
// one decimal would show 0.0 for a distance above zero, as many decimals as
// it takes to show two significant digits ("0.036", "0.0012").
QString scaleBarText(double distance);

// The part of the page the scale bar and its texts cover, in the surface's
// current coordinates, for labels to keep off. Measures its texts in the
// view's font at 9 points and leaves the surface's scale and font as they
// were.
QRectF scaleBarBox(DrawingSurface& printerSurface, const ChartView& view);

// Draws on the printer surface in millimetres, for the view's heightDeg, in
// the view's font at 9 points; gives the surface back its scale mode and font
// size afterwards. Returns the 9-point font it drew with.
QFont drawScaleBar(DrawingSurface& printerSurface, const ChartView& view);
