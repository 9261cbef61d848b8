/*
 * Places the chart's frame around its origin, puts that frame on a surface as its user scale, and
 * cuts line segments to it. The origin is (0, 0) in these coordinates and y grows upwards, so a
 * surface needs a negative scale height. Both scale setters report whether the surface took the
 * scale.
 */
#include "render/chartframe.h"

#include "render/drawingsurface.h"

#include <algorithm>

ChartFrame computeFrame(double h, double w, OriginPosition origin)
{
    ChartFrame frame;
    // The first switch picks the column, the second the row. With h = 4 and w = 6, Center gives x
    // -3 to 3 and y -2 to 2, while LeftTop gives x 0 to 6 and y -4 to 0.
    switch (origin) {
    case OriginPosition::LeftTop:
    case OriginPosition::Left:
    case OriginPosition::LeftBottom:
        frame.xLeft = 0;
        frame.xRight = w;
        break;
    case OriginPosition::Top:
    case OriginPosition::Center:
    case OriginPosition::Bottom:
        frame.xLeft = -w / 2;
        frame.xRight = w / 2;
        break;
    case OriginPosition::RightTop:
    case OriginPosition::Right:
    case OriginPosition::RightBottom:
        frame.xLeft = -w;
        frame.xRight = 0;
        break;
    }
    switch (origin) {
    case OriginPosition::LeftTop:
    case OriginPosition::Top:
    case OriginPosition::RightTop:
        frame.yBottom = -h;
        frame.yTop = 0;
        break;
    case OriginPosition::Left:
    case OriginPosition::Center:
    case OriginPosition::Right:
        frame.yBottom = -h / 2;
        frame.yTop = h / 2;
        break;
    case OriginPosition::LeftBottom:
    case OriginPosition::Bottom:
    case OriginPosition::RightBottom:
        frame.yBottom = 0;
        frame.yTop = h;
        break;
    }
    return frame;
}

// Points on an edge count as inside. The right and top limits come before the left and bottom ones
// in the arguments.
bool isInFrame(double x, double y, double xRight, double yTop, double xLeft, double yBottom)
{
    return xLeft <= x && x <= xRight && yBottom <= y && y <= yTop;
}

namespace {

// The surface refuses a scale it cannot show and keeps the one it had, so
// whether it took the scale asked for shows in the scale it now has.
bool hasUserScale(const DrawingSurface& surface, double left, double top, double width,
                  double height)
{
    // Compared without tolerance, so a value the surface had rounded would count as refused.
    return surface.scaleMode() == ScaleMode::User && surface.scaleLeft() == left
           && surface.scaleTop() == top && surface.scaleWidth() == width
           && surface.scaleHeight() == height;
}

} // namespace

bool setDrawBoxScale(DrawingSurface& surface, const ChartFrame& frame, double heightDeg,
                     double widthDeg)
{
    surface.setScaleMode(ScaleMode::User);
    // With yTop = 2 and heightDeg = 4 the bottom edge lies at 2 - 4 = -2, so heightDeg must be the
    // height the frame was computed from.
    surface.setScaleHeight(-heightDeg);
    surface.setScaleWidth(widthDeg);
    surface.setScaleTop(frame.yTop);
    surface.setScaleLeft(frame.xLeft);
    return hasUserScale(surface, frame.xLeft, frame.yTop, widthDeg, -heightDeg);
}

bool setPrinterScale(DrawingSurface& surface, const ChartFrame& frame)
{
    surface.scale(frame.xLeft, frame.yTop, frame.xRight, frame.yBottom);
    return hasUserScale(surface, frame.xLeft, frame.yTop, frame.xRight - frame.xLeft,
                        frame.yBottom - frame.yTop);
}

// Returns false, with both ends unchanged, when no part lies in the frame. For x from -6 to 6 in a
// frame from -3 to 3, t0 becomes 0.25 and t1 0.75, giving ends at -3 and 3.
bool clipToFrame(QPointF& a, QPointF& b, const ChartFrame& frame)
{
    // Liang-Barsky against the four edges.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // p is 0 for a segment parallel to the edge or a single point; q alone then decides, without a
    // division.
    const auto edge = [&](double p, double q) {
        // p * t <= q must hold along the part kept.
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        // A negative p means the segment enters across this edge, which can only raise t0; a
        // positive one leaves and can only lower t1.
        if (p < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!edge(-dx, a.x() - frame.xLeft) || !edge(dx, frame.xRight - a.x())
        || !edge(-dy, a.y() - frame.yBottom) || !edge(dy, frame.yTop - a.y()))
        return false;
    // An end inside stays exactly as it is, so that chained chords still meet.
    const QPointF start = a;
    if (t0 != 0)
        a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    // Measured from the saved start, because a may already have moved.
    if (t1 != 1)
        b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}
