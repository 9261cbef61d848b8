#pragma once
// Start-up and shut-down of the chart program.

// Sets the chart state from the printer page and the coordinate window's
// initial texts, restores the settings file and reads the grid options.
void startUp();

// Saves the settings, then unloads every window but the main window.
void shutDown();
