#pragma once
// The scale bar of the printed page: a 10 mm bar in the top-left corner of the
// printable area with the ground distance it stands for, in kilometres above
// it and in nautical miles below it.

#include "render/chartscale.h"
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
// view's font at the bar's size and leaves the surface's scale and font as
// they were; `round` for the round bar, `withRatio` as drawRoundScaleBar
// takes it.
QRectF scaleBarBox(DrawingSurface& printerSurface, const ChartView& view, bool round = false,
                   bool withRatio = true);

// Draws on the printer surface in millimetres, for the view's heightDeg, in
// the view's font at 9 points; gives the surface back its scale mode and font
// size afterwards. Returns the 9-point font it drew with.
QFont drawScaleBar(DrawingSurface& printerSurface, const ChartView& view);

// The longest a round scale bar may be on the page.
inline constexpr double ROUND_BAR_MAX_MM = 40;

// A round bar: its length in the bar's unit, its length in page millimetres
// and the distance between its ticks in the unit.
struct RoundBar
{
    double length = 0;
    double lengthMm = 0;
    double division = 0;
};

// The largest round length of a unit fitting in maxMm, for `unitsPerMm` of
// the unit on the page; a length of 0 when there is none.
RoundBar roundBar(double unitsPerMm, double maxMm = ROUND_BAR_MAX_MM);

// The round scale bar ("Round scale bar"): at the same place, a bar of the
// largest round length (1, 2 or 5 times a power of ten) in nautical miles
// that fits in ROUND_BAR_MAX_MM of the page, with ticks at its divisions
// labelled above it ("0 10 20 30 40 50 NM"), and under it a kilometre bar of
// its own round length labelled below it; beside them the scale ratio, unless
// `withRatio` is false (the title block says it then). A degree is 111.1 km, a
// nautical mile 1852 m. In the view's font at 7 points; the same scale and
// give-back as drawScaleBar. Returns the font drawn with.
QFont drawRoundScaleBar(DrawingSurface& printerSurface, const ChartView& view,
                        bool withRatio = true);
