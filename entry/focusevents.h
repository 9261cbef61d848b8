#pragma once
// GotFocus and LostFocus of a control as plain handlers. A context menu that
// opens on a field takes the focus only for a moment: neither its opening nor
// the field getting the focus back when it closes counts.

#include <functional>

class QWidget;

void onGotFocus(QWidget& control, std::function<void()> handler);
void onLostFocus(QWidget& control, std::function<void()> handler);

// Removes the handlers from every control of a window. A window calls it first
// in its destructor: a control that still holds the focus loses it while the
// window is torn down, when the handlers' window is no longer whole.
void dropFocusHandlers(QWidget& window);
