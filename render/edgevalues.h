#pragma once
// The latitude and longitude values along the edges of the chart. The
// graticule collects them while it draws its lines and writes them when every
// line is down, so that the opaque box of each value blanks out all lines
// under it.
//
// A value is written only where it stays readable: never over a value
// already written, on any edge, nor so close beside one that the two read as
// one number (values side by side keep a quarter of their height apart), and
// never reaching outside the drawable area. Which of two colliding values stays:
//   1. a value of the edge's own kind (latitudes on the left and right
//      edges, longitudes on the top and bottom ones) before one of the other
//      kind, so that at a corner, or where meridians run out through a side
//      edge, the edge keeps the values it is read for;
//   2. then a multiple of ten before any other value, so that a crowded edge
//      keeps its round values;
//   3. then the value drawn first (parallels before meridians, each from the
//      south pole and the zero meridian on).
// A value with the same text at the same place as one already written is not
// written again.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

class DrawingSurface;

enum class FrameEdge
{
    Right,
    Top,
    Left,
    Bottom
};

// What a value is about: a parallel's latitude or a meridian's longitude.
enum class ValueKind
{
    Latitude,
    Longitude
};

// A value ready to be written: its text with the top-left corner and the
// extent of its box, all in the coordinates of the surface it was measured on
// (the extents signed like the scale).
struct EdgeValue
{
    QString text;
    QPointF topLeft;
    double width = 0;
    double height = 0;
    FrameEdge edge = FrameEdge::Right;
    std::int16_t label = 0;

    QRectF box() const { return QRectF(topLeft, QSizeF(width, height)).normalized(); }
};

class EdgeValueList
{
public:
    void add(const EdgeValue& value, ValueKind kind);
    bool empty() const { return m_values.empty(); }

    // The values to be written, in the order they were added: those the
    // rules above keep, on a drawable area of `area` (current coordinates).
    std::vector<EdgeValue> kept(const QRectF& area) const;

    // Writes the kept values on the surface at its current font and
    // transparency, and empties the list. Returns the boxes of the values
    // written, for what is drawn after them to keep off.
    std::vector<QRectF> write(DrawingSurface& surface);

private:
    struct Entry
    {
        EdgeValue value;
        ValueKind kind;
    };
    std::vector<Entry> m_values;
};

// The drawable area of a surface in its current coordinates.
QRectF drawableArea(const DrawingSurface& surface);
