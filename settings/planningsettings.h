#pragma once
// The settings of flight planning among the program's own values in
// kartovo.ini, in sections of their own:
//   [Route]        the waypoints, each with its own latitude and longitude
//                  and its label (so that a route outlives a changed pick
//                  list), and "Draw route";
//   [Chart layers] "Rings every", "Isogonic lines", "Title block" and the
//                  chart date.
// They have no flags in the settings record: they are put back whenever the
// file holds them and saved at every exit.

#include "settings/ownsettingsfile.h"

// Start-up: puts back what `values` hold; a value that is missing or cannot
// be read leaves its setting at its first-run value, and a waypoint that
// cannot be read is left out.
void restorePlanningSettings(const OwnSettings& values);

// Shut-down: the route and the chart layers as they stand now.
void savePlanningSettings(OwnSettings& values);
