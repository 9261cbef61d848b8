#pragma once
// A graticule chord with one end inside the chart frame and the other
// outside: drawn from the inside end to where it leaves the frame, with the
// latitude or longitude value placed just inside that edge.

#include "render/chartframe.h"
#include "render/edgevalues.h"

#include <QPointF>
#include <cstdint>
#include <optional>

class DrawingSurface;

// The label value of a chord that carries none (auxiliary lines).
inline constexpr std::int16_t NO_LABEL = 9999;

// On which edges values are written: the "Lat,Lon Value draw" check boxes.
struct EdgeLabels
{
    bool top = true;
    bool left = true;
    bool right = true;
    bool bottom = true;
};

// Draws the chord up to the edge and returns the value to write there: none
// for NO_LABEL or an edge whose box is not ticked. The edge is found by
// testing right, top, left, bottom in that order: the first edge beyond which
// the outside point lies, also where near a corner the chord in fact leaves
// through the other edge first. The value is measured in the surface's
// current font; the caller writes it (EdgeValueList) once all lines are down.
// The value's text is the label's number, or `text` where one is given (a
// value with its hemisphere letter); either way it is placed by its own
// width and height.
std::optional<EdgeValue> drawEdgeSegment(DrawingSurface& surface, QPointF inside, QPointF outside,
                                         const ChartFrame& frame, std::int16_t label,
                                         const EdgeLabels& edges, const QString& text = {});
