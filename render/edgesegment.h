#pragma once
// A graticule chord with one end inside the chart frame and the other
// outside: drawn from the inside end to where it leaves the frame, with the
// latitude or longitude value written just inside that edge.

#include "render/chartframe.h"

#include <QPointF>
#include <cstdint>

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

// Finds the edge by testing right, top, left, bottom in that order: the first
// edge beyond which the outside point lies, also where near a corner the chord
// in fact leaves through the other edge first. The value, when the edge's box
// is ticked and the label is not NO_LABEL, is printed at the surface's current
// font and transparency.
void drawEdgeSegment(DrawingSurface& surface, QPointF inside, QPointF outside,
                     const ChartFrame& frame, std::int16_t label, const EdgeLabels& edges);
