#pragma once
// What the mouse and the keys do to the chart in the Draw Box. Each new origin
// is confirmed as the coordinate window's OK confirms one (the projection
// table filled, Display and Print enabled), each new range stored as if typed
// and confirmed there, and the coordinate window's fields show both; the chart
// is then drawn once.

#include "render/chartnavigation.h"

#include <QPointF>
#include <QString>
#include <optional>

class drawbox;

// Zooms by whole notches (positive: in), the range 1.25 times smaller or
// larger a notch, kept within 0.01 and 360 degrees. With a pointer, the point
// of the earth under it stays where it is (the origin moves to keep it there);
// where no origin does that, and without a pointer, the zoom is about the
// origin. The notches count from the range last set in any other way, so that
// as many notches out as in give that range back to the last bit.
void zoomChart(drawbox& box, int notches, std::optional<QPointF> pointer);

// After a drag by `offset` (device pixels): the origin becomes the point now
// at the origin's place.
void dragChart(drawbox& box, QPointF offset);

// Moves the chart by a tenth of its range to the east (columns 1), west (-1),
// north (rows 1) or south (-1).
void moveChart(drawbox& box, int columns, int rows);

// Back to the origin and range last confirmed with OK in the coordinate window
// (or, before any, those of the start).
void returnToConfirmedChart(drawbox& box);

// The radius, device pixels, within which a symbol is under the pointer: 2 mm
// of the page.
double pointingRadius(const drawbox& box);

// The tooltip for the navaid symbol within 2 mm of the page under `pointer`:
// its kind, its whole label and its coordinates in degrees and minutes; empty
// where there is none.
QString navaidTooltip(drawbox& box, QPointF pointer);

// A double-click: the navaid under the pointer becomes the origin, as "Set to
// Origin point" makes it.
void setOriginAtNavaid(drawbox& box, QPointF pointer);
