#pragma once
// What a drawing reads from the draw-settings window and the pick-list
// windows, at the moment it draws: these windows are the live store of the
// settings, and the drawing keeps no copy of them.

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

// Airports, VORs and NDBs in this order: the pick-list windows' picked lists
// with the formats of the draw-settings window.
struct NavaidKinds;
NavaidKinds& navaidKinds();
