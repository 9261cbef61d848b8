#pragma once
// What a drawing reads from the draw-settings window `setting` and the
// pick-list windows, at the moment it draws: these windows are the live store
// of the settings, and the drawing keeps no copy of them.
//
// The thin overloads computeFrame(), drawGraticule(surface, frame) and
// drawNavaids(surface, frame, view, valueBoxes) are declared and defined with
// these readers, so the drawing code itself never touches a window.

#include "render/chartframe.h"
#include "render/edgesegment.h"
#include "render/navaidplot.h"

#include <QRectF>
#include <array>
#include <span>
#include <vector>

class DrawingSurface;

// The selected "Origin Position" button.
OriginPosition originPositionSetting();
// The "Lat,Lon Value draw" check boxes.
EdgeLabels edgeLabelSettings();
// "Scale draw".
bool scaleBarSetting();
// The rows of the "Airport , VOR , NDB  draw  Format" frame, in this order.
std::array<NavaidFormat, 3> navaidFormatSettings();
// "Keep labels apart", below those rows.
bool keepLabelsApartSetting();

// The frame of chartState's range with the origin where the draw-settings
// window says.
ChartFrame computeFrame();

// The graticule of chartState's grid options and the run's projection table,
// with the edge values the draw-settings window asks for; points are tested by
// the library's hantei.
std::vector<QRectF> drawGraticule(DrawingSurface& surface, const ChartFrame& frame);

// The picked lists of the three pick-list windows with the formats and the
// "Keep labels apart" box of the draw-settings window; labels keep off the
// value boxes given and the scale bar's box (a null box for none).
QFont drawNavaids(DrawingSurface& surface, const ChartFrame& frame, const ChartView& view,
                  std::span<const QRectF> valueBoxes, const QRectF& scaleBar = {});
