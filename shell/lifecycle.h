#pragma once
// Start-up and shut-down of the chart program.

class QWidget;

// Sets the chart state from the printer page and the coordinate window's
// initial texts, restores the settings file and reads the grid options. An
// origin the settings put back is confirmed as the coordinate window's OK
// confirms one: the projection table is filled and Display and Print are
// enabled.
void startUp();

// The program's own start: start-up with the main bar shown in its course.
// What the settings load puts back, the bar's position among it, is in place
// before the bar is shown. The printer page and the range width it gives are
// measured once the bar has been drawn on the screen, and always before the
// program handles anything but the events that bring the bar up (its
// showing, drawing, activation and focus): a press, a key, a timer, a close.
// The chart state is then what startUp() leaves.
void startUpShowing(QWidget& bar);

// Saves the settings, then unloads every window but the main window. Gives
// false, unloading nothing, when the user cancels the closing at the
// settings' question.
bool shutDown();
