#pragma once
// The chart frame: the rectangle of chart coordinates a surface shows, placed
// around the origin (0, 0) by the "Origin Position" choice. Chart coordinates
// run x east and y north, one unit a degree of arc. The four values always
// travel in the order xRight, yTop, xLeft, yBottom.

#include <QPointF>

struct ChartFrame
{
    double xRight = 0;
    double yTop = 0;
    double xLeft = 0;
    double yBottom = 0;
};

// Where the origin lies in the drawn rectangle: the nine buttons of the
// "Origin Position" grid, row by row from the top left.
enum class OriginPosition
{
    LeftTop,     // olefttop
    Top,         // otop
    RightTop,    // orighttop
    Left,        // oleft
    Center,      // ocenter
    Right,       // oright
    LeftBottom,  // oleftbtm
    Bottom,      // obtm
    RightBottom, // orightbtm
};

// The frame of a range h high and w wide with the origin at `origin`.
ChartFrame computeFrame(double heightDeg, double widthDeg, OriginPosition origin);

// True when xLeft <= x <= xRight and yBottom <= y <= yTop: points on an edge
// are inside.
bool isInFrame(double x, double y, double xRight, double yTop, double xLeft, double yBottom);
inline bool isInFrame(double x, double y, const ChartFrame& frame)
{
    return isInFrame(x, y, frame.xRight, frame.yTop, frame.xLeft, frame.yBottom);
}

// The part of the chord (a, b) inside the frame, edges included; false when
// none is. An end inside the frame is kept exactly as it was.
bool clipToFrame(QPointF& a, QPointF& b, const ChartFrame& frame);

class DrawingSurface;

// The Draw Box's user scale for a frame: ScaleMode user, then ScaleHeight
// -heightDeg, ScaleWidth widthDeg, ScaleTop yTop, ScaleLeft xLeft, so the
// frame fills the drawable area, north up.
// False when the surface could not take that scale because the range has no
// size it can show (zero, infinite, not a number): whatever was drawn then
// would not be on the frame's scale.
bool setDrawBoxScale(DrawingSurface& surface, const ChartFrame& frame, double heightDeg,
                     double widthDeg);

// The printer's user scale for a frame: Scale(xLeft, yTop, xRight, yBottom).
// False, as above, when the surface could not take it.
bool setPrinterScale(DrawingSurface& surface, const ChartFrame& frame);
