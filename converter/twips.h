#pragma once
// Window places and sizes are given in twips, 1/1440 inch: 15 twips to a
// pixel at 96 dots per inch.

#include <QRect>

class QPaintDevice;

int twipsToPixels(int twips, int logicalDpi);

// left, top, width and height in twips as a rectangle in the device's pixels.
QRect twipsRect(const QPaintDevice& device, int left, int top, int width, int height);
