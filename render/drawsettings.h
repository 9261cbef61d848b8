#pragma once
// What a drawing reads from the draw-settings window `setting` and the
// pick-list windows, at the moment it draws: these windows are the live store
// of the settings, and the drawing keeps no copy of them.
//
// The thin overloads computeFrame(), drawGraticule(surface, frame) and
// drawNavaids(surface, frame, view, valueBoxes) are defined with these readers, so the drawing
// code itself never touches a window.

#include "render/chartframe.h"
#include "render/edgesegment.h"
#include "render/navaidplot.h"

#include <array>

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
