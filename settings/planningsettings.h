#pragma once
// The settings of flight planning, kept in kartovo.ini beside the settings
// file (INI, UTF-8), in rows of their own:
//   [Route]        the waypoints, each with its label and its own latitude
//                  and longitude (so that a route outlives a changed pick
//                  list), and "Draw route";
//   [Chart layers] "Rings every", "Isogonic lines", "Title block" and the
//                  chart date.
// Other rows of the file are left as they are.

#include <QString>

inline const QString PLANNING_SETTINGS_FILE = QStringLiteral("kartovo.ini");

// Start-up: puts back what the file holds; a row or value that is missing or
// cannot be read leaves its setting at its first-run value.
void loadPlanningSettings();

// Shut-down: writes both rows. Empty, or the reason the file could not be
// written, naming it.
QString savePlanningSettings();
