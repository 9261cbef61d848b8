#pragma once
// The settings that survive from one run to the next. The program holds one
// settings record for its whole run: all zeros at start, filled from the
// settings file by loadSettings, partly refreshed and written whole by
// saveSettings.
//
// The option window chooses per group: its "Load" boxes as stored in the file
// decide at start which groups are put back, its "save" boxes at exit which
// groups are refreshed. The 22 boxes themselves are always stored and always
// put back.
//
// What is the program's own and not the record's lives in kartovo.ini beside
// kartovo.cfg, each value following an Option row's boxes as the record's
// groups do: the origin as it was, which follows the Origin row and comes
// back only where it rounds to the record's whole degrees, the import's
// "Label fields", which follow the record format row, the "Keep labels
// apart" box, which follows the navaid format row (the table in
// settings.cpp), and the "Base map" box, which follows the "Chart layers"
// row; that row's own two boxes are kept there too (the record has no room
// for them) and always come back, so kartovo.ini is read wherever it
// exists. kartovo.cfg holds the record alone, with any bytes other programs
// keep after it at their own offsets. A kartovo.cfg written by an earlier
// version, with its block of these values right after the record, is read
// once: without a kartovo.ini the values come from the block, and the save
// writes them to kartovo.ini and drops the block, the bytes after it moving
// back to byte 194.
//
// kartovo.ini also keeps the boxes of the option window's "Pick lists" row
// and the sizes of the Draw Box and the pick-list windows, which follow the
// window positions' row; kartovo-lists.txt keeps the pick lists themselves.
// With the Origin row's "Load" box ticked, start-up confirms the origin put
// back (see startUp).

#include "settings/settingsrecord.h"

// Start-up: reads kartovo.cfg from the current directory when it exists and
// puts back the option window's boxes and every group whose stored "Load"
// flag is 1. A window not loaded yet gets its values the moment it is loaded,
// hidden, by whoever refers to it first; the draw-settings window is loaded
// at once when its interval or auxiliary-line buttons come back, since the
// chart state follows their selection.
void loadSettings();

// Whether the last loadSettings put `group` back: a file was read and the
// group's stored "Load" flag is 1.
bool settingsGroupLoaded(SettingsGroup group);

// Shut-down, before any window is unloaded: refreshes each group whose "save"
// box is ticked and writes kartovo.ini, then kartovo.cfg and, with the pick
// lists' "save" box ticked, the pick lists to kartovo-lists.txt. A file that
// cannot be written is reported in a message naming it and the reason; the
// program still closes. An old block stays in kartovo.cfg until kartovo.ini
// holds its values.
//
// Where a row's "Load" box was ticked in this run (nothing of it was put
// back at start), its "save" box is ticked and what it would store differs
// from what is stored, the user is asked once whether to save over it. "Save"
// saves everything; "Don't save" keeps those rows' stored values and saves
// the rest (the boxes among it); "Cancel" saves nothing and gives false: the
// program does not close. A first run, without a settings file, never asks.
// The rows kept in kartovo.ini alone ("Chart layers", "Route") are asked
// about the same way, where the save would give a value stored for them
// another one.
bool saveSettings();
