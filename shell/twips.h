#pragma once
// Window geometry is given in twips: 1/1440 inch, 15 twips a pixel at 96 DPI.

#include <QRect>

class QPaintDevice;
class QWidget;

// At the screen's logical resolution.
int twipsToPixels(double twips);
double pixelsToTwips(int pixels);

// At a given logical resolution, in dots per inch.
int twipsToPixels(int twips, int logicalDpi);
// left, top, width and height in twips as a rectangle in the device's pixels,
// at its own horizontal and vertical resolution.
QRect twipsRect(const QPaintDevice& device, int left, int top, int width, int height);

// A control's place and size in its parent's client area, in twips.
void setGeometryTwips(QWidget& control, double left, double top, double width, double height);

// A window's outer (frame) position in twips.
void moveWindowTwips(QWidget& window, double left, double top);
double windowLeftTwips(const QWidget& window);
double windowTopTwips(const QWidget& window);

// A window's outer size in twips, frame and caption included; the client area
// is what is left inside the frame.
void setOuterSizeTwips(QWidget& window, double width, double height);

// A window's outer place and size in twips (left, top, width, height).
void setWindowGeometryTwips(QWidget& window, double left, double top, double width, double height);

// A window without close box or system menu: it hides itself through its own
// buttons.
void removeCloseBox(QWidget& window);
