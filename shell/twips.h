#pragma once
// Window geometry is given in twips: 1/1440 inch, 15 twips a pixel at 96 DPI.

class QWidget;

int twipsToPixels(double twips);
double pixelsToTwips(int pixels);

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
