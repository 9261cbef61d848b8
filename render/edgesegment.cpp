/*
 * Draws a chord from a point inside the chart frame up to the edge it leaves by, and works out
 * where the value belongs at that edge. The edge is chosen first, the line is drawn next, and only
 * then is the label considered, so a chord without a value still gets its line. The value's text
 * is measured but not drawn; the caller receives it with its box.
 */
#include "render/edgesegment.h"

#include "numtext/numtext.h"
#include "render/drawingsurface.h"

namespace {

int sgn(double v)
{
    // Yields -1, 0 or 1, so a point exactly on the crossing differs in sign from one on either
    // side.
    return (v > 0) - (v < 0);
}

} // namespace

std::optional<EdgeValue> drawEdgeSegment(DrawingSurface& surface, QPointF inside, QPointF outside,
                                         const ChartFrame& frame, std::int16_t label,
                                         const EdgeLabels& edges, const QString& valueText)
{
    const double xi = inside.x(), yi = inside.y();
    const double xo = outside.x(), yo = outside.y();

    FrameEdge edge;
    QPointF crossing;
    if (xi != xo && yi != yo) {
        // Neither difference is 0 here, so the slope s can also serve as a divisor below. From (0,
        // 0) to (20, 5), s is 0.25 and b is 0; with xRight = 10 the crossing height yR is 2.5, and
        // the ends lie on opposite sides of it.
        const double s = (yi - yo) / (xi - xo);
        const double b = yo - s * xo;
        const double yR = b + s * frame.xRight;
        const double yL = b + s * frame.xLeft;
        const double xT = (frame.yTop - b) / s;
        const double xB = (frame.yBottom - b) / s;
        if (xo >= frame.xRight && sgn(yi - yR) != sgn(yo - yR)) {
            edge = FrameEdge::Right;
            crossing = {frame.xRight, yR};
        } else if (yo >= frame.yTop && sgn(xi - xT) != sgn(xo - xT)) {
            edge = FrameEdge::Top;
            crossing = {xT, frame.yTop};
        } else if (xo <= frame.xLeft && sgn(yi - yL) != sgn(yo - yL)) {
            edge = FrameEdge::Left;
            crossing = {frame.xLeft, yL};
        } else {
            edge = FrameEdge::Bottom;
            crossing = {xB, frame.yBottom};
        }
    } else if (xi != xo) {
        // Horizontal chord.
        if (xo > frame.xRight) {
            edge = FrameEdge::Right;
            crossing = {frame.xRight, yo};
        } else {
            // Relies on the outside point lying beyond the frame: if it is not past the right
            // edge, it is taken to be past the left.
            edge = FrameEdge::Left;
            crossing = {frame.xLeft, yo};
        }
    } else {
        // Vertical chord.
        if (yo > frame.yTop) {
            edge = FrameEdge::Top;
            crossing = {xo, frame.yTop};
        } else {
            edge = FrameEdge::Bottom;
            crossing = {xo, frame.yBottom};
        }
    }

    surface.line(xi, yi, crossing.x(), crossing.y());

    if (label == NO_LABEL)
        return std::nullopt;
    bool wanted = false;
    switch (edge) {
    case FrameEdge::Right:
        wanted = edges.right;
        break;
    case FrameEdge::Top:
        wanted = edges.top;
        break;
    case FrameEdge::Left:
        wanted = edges.left;
        break;
    case FrameEdge::Bottom:
        wanted = edges.bottom;
        break;
    }
    if (!wanted)
        return std::nullopt;

    // h is the text's height measured upward, w its width.
    const QString text = valueText.isEmpty() ? patternText(label, u"##0") : valueText;
    const double textHeight = surface.textHeight(text);
    // The text height is signed like the scale, so on a chart whose y grows upward it is negative
    // and h is positive.
    const double h = -textHeight;
    const double w = surface.textWidth(text);
    const double ex = crossing.x(), ey = crossing.y();
    QPointF topLeft;
    switch (edge) {
    case FrameEdge::Right:
        // Leaves half a text width between box and edge and centres the box on the crossing. With
        // w = 4, h = 2 and a crossing at (10, 3), it spans x 4 to 8 and y 4 down to 2.
        topLeft = {ex - 1.5 * w, ey + 0.5 * h};
        break;
    case FrameEdge::Top:
        topLeft = {ex - 0.5 * w, ey - 0.5 * h};
        break;
    case FrameEdge::Left:
        topLeft = {ex + 0.5 * w, ey + 0.5 * h};
        break;
    case FrameEdge::Bottom:
        // The top lies 1.5 heights above the edge, so the box ends half a height above it.
        topLeft = {ex - 0.5 * w, ey + 1.5 * h};
        break;
    }
    // Returns the signed textHeight, not h, so that adding it to the top y gives the bottom of the
    // box.
    return EdgeValue{text, topLeft, w, textHeight, edge, label};
}
