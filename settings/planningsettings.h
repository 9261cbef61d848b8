#pragma once
// The settings of flight planning among the program's own values in
// kartovo.ini:
//   [Route]    the waypoints, each with its own latitude and longitude and
//              its label (so that a route outlives a changed pick list), and
//              "Draw route"; they follow the Option window's "Route" row,
//              whose two boxes (ticked at the first run) are kept in
//              [Option];
//   [Setting]  "Rings every", "Isogonic lines", "Title block" and the chart
//              date, which follow the "Chart layers" row's boxes.
// A key is written once it leaves its first-run value, or when the file held
// it at start, so that a run that plans nothing leaves the file as it was.

#include "settings/ownsettingsfile.h"

// Start-up: puts back what `values` hold; a value that is missing or cannot
// be read leaves its setting at its first-run value, and a waypoint that
// cannot be read is left out. The route first, from the whole file; it
// tells whether the "Route" row was to be put back (its "Load" box ticked at
// the last exit, or at the first run).
bool restoreRouteSettings(const OwnSettings& values);
void restoreLayerSettings(const OwnSettings& values);

// Shut-down: the route, and the layers, as they stand now. With
// `keepStoredRoute` the "Route" row's boxes are saved and the route stored
// is left as it is.
void saveRouteSettings(OwnSettings& values, bool keepStoredRoute = false);
void saveLayerSettings(OwnSettings& values);
