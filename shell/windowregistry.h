#pragma once
// The chart program's windows, handed out by the form kit's registry
// (window<W>(), isLoaded, whenLoaded, showWindow, keepOnScreen), and their
// unloading at shut-down.

#include "shell/formwindows.h"

// Unloads every window but the main bar: first axisinput, drawbox, setting,
// optionbox, Filedialog, airportlist, vorlist, ndblist in this order, then
// any other. Set-ups still waiting are dropped.
void unloadWindows();
