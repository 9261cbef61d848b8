/*
 * Converts twips, 1440 to the inch, to device pixels, each axis by its own logical resolution.
 */
#include "converter/twips.h"

#include <QPaintDevice>
#include <QtMath>

int twipsToPixels(int twips, int logicalDpi)
{
    // Rounds to the nearest pixel: 100 twips at 96 dpi give 6.67, so 7.
    return qRound(double(twips) * logicalDpi / 1440);
}

QRect twipsRect(const QPaintDevice& device, int left, int top, int width, int height)
{
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    return QRect(twipsToPixels(left, dpiX), twipsToPixels(top, dpiY), twipsToPixels(width, dpiX),
                 twipsToPixels(height, dpiY));
}
