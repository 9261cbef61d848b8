/*
 * Converts between twips and pixels and applies the results to controls and windows. Where no
 * resolution or device is given, the primary screen's logical resolution decides. Window positions
 * and sizes are outer ones, so the frame is taken off before the client area is resized.
 */
#include "shell/twips.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

constexpr double TWIPS_PER_INCH = 1440;
// Frame of a window that has not been shown yet, in twips: a 4-pixel border on
// each side and a caption bar of 23 pixels at 96 DPI.
constexpr double DEFAULT_FRAME_WIDTH_TWIPS = 2 * 60;
constexpr double DEFAULT_FRAME_HEIGHT_TWIPS = 2 * 60 + 345;

double logicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace

// Rounds to the nearest pixel: 375 twips are 25 pixels at 96 DPI, and 31 (from 31.25) at 120 DPI.
int twipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips * logicalDpi() / TWIPS_PER_INCH));
}

double pixelsToTwips(int pixels)
{
    return pixels * TWIPS_PER_INCH / logicalDpi();
}

int twipsToPixels(int twips, int logicalDpi)
{
    return qRound(double(twips) * logicalDpi / TWIPS_PER_INCH);
}

// Position and size are rounded separately, so the right edge can lie a pixel off the converted
// sum: at 96 DPI left 8 and width 8 give 1 + 1, while 16 twips give 1.
QRect twipsRect(const QPaintDevice& device, int left, int top, int width, int height)
{
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    return QRect(twipsToPixels(left, dpiX), twipsToPixels(top, dpiY), twipsToPixels(width, dpiX),
                 twipsToPixels(height, dpiY));
}

void setGeometryTwips(QWidget& control, double left, double top, double width, double height)
{
    control.setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                        twipsToPixels(height));
}

void moveWindowTwips(QWidget& window, double left, double top)
{
    window.move(twipsToPixels(left), twipsToPixels(top));
}

double windowLeftTwips(const QWidget& window)
{
    return pixelsToTwips(window.frameGeometry().left());
}

double windowTopTwips(const QWidget& window)
{
    return pixelsToTwips(window.frameGeometry().top());
}

void setOuterSizeTwips(QWidget& window, double width, double height)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    // A window not yet shown reports the same rectangle for frame and client, which would make the
    // frame zero; the default frame stands in then. At 96 DPI it is 8 by 31 pixels, so 3000 by
    // 2400 twips leave a client area of 192 by 129.
    const bool frameKnown = window.isVisible() && frame != client;
    const int frameWidth =
        frameKnown ? frame.width() - client.width() : twipsToPixels(DEFAULT_FRAME_WIDTH_TWIPS);
    const int frameHeight =
        frameKnown ? frame.height() - client.height() : twipsToPixels(DEFAULT_FRAME_HEIGHT_TWIPS);
    window.resize(std::max(1, twipsToPixels(width) - frameWidth),
                  std::max(1, twipsToPixels(height) - frameHeight));
}

void setWindowGeometryTwips(QWidget& window, double left, double top, double width, double height)
{
    moveWindowTwips(window, left, top);
    setOuterSizeTwips(window, width, height);
}

void removeCloseBox(QWidget& window)
{
    // Changing the flags hides a window that is already visible, so it has to be shown again
    // afterwards.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}
