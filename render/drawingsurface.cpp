/*
 * Keeps the scale, the text position and the pen and font state common to all surfaces, and leaves
 * the actual marks to the virtual device functions. The scale setters pass through setUserScale,
 * which checks and remembers a user scale, and applyScale, which derives the device factors used
 * by every conversion. Drawing calls hand current coordinates to the device first and then move
 * the text position. A pen setter calls penChanging() while the old value still stands.
 */
#include "render/drawingsurface.h"

#include <algorithm>
#include <cmath>

namespace {

// Calls f(line) for every line of text; CR LF, CR and LF each end a line.
template <class F>
void forEachLine(QStringView text, F f)
{
    // f runs at least once, even for empty text, and a trailing break yields a last empty line:
    // "A\n" gives "A" and "".
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        f(text.sliced(start, i - start));
        // Steps over the LF of a CR LF pair; otherwise "A\r\nB" would count as three lines.
        if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    f(text.sliced(start));
}

bool usableExtent(double extent)
{
    // Extents become divisors in applyScale, so zero, infinity and NaN are unusable; negative ones
    // are valid and flip the axis.
    return std::isfinite(extent) && extent != 0;
}

} // namespace

DrawingSurface::DrawingSurface(QSizeF drawableDevice, QSizeF drawableMm, const QFont& font,
                               double drawWidthUnit)
    : m_device(drawableDevice)
    , m_mm(drawableMm)
    , m_font(font)
    , m_drawWidthUnit(std::isfinite(drawWidthUnit) && drawWidthUnit > 0 ? drawWidthUnit : 1)
{
    // A page extent that cannot be used becomes 1, so the surface starts with a scale it can
    // divide by.
    m_userWidth = usableExtent(m_mm.width()) ? m_mm.width() : 1;
    m_userHeight = usableExtent(m_mm.height()) ? m_mm.height() : 1;
    applyScale(0, 0, m_userWidth, m_userHeight);
}

void DrawingSurface::cls()
{
    clearDevice();
    // This is the origin of the current coordinates, which is the top-left corner only where
    // scaleLeft and scaleTop are 0.
    m_currentX = 0;
    m_currentY = 0;
}

void DrawingSurface::setScaleMode(ScaleMode mode)
{
    // Millimetre mode leaves the m_user fields alone, which is what lets a later switch to User
    // restore them.
    m_mode = mode;
    if (mode == ScaleMode::Millimetre)
        applyScale(0, 0, m_mm.width(), m_mm.height());
    else
        applyScale(m_userLeft, m_userTop, m_userWidth, m_userHeight);
}

void DrawingSurface::setScaleLeft(double left)
{
    // The other three values come from the scale in force, so from millimetre mode on a 210 x 297
    // page, setScaleLeft(10) makes the user scale (10, 0, 210, 297) and replaces the one
    // remembered before.
    setUserScale(left, m_top, m_width, m_height);
}

void DrawingSurface::setScaleTop(double top)
{
    setUserScale(m_left, top, m_width, m_height);
}

void DrawingSurface::setScaleWidth(double width)
{
    setUserScale(m_left, m_top, width, m_height);
}

void DrawingSurface::setScaleHeight(double height)
{
    setUserScale(m_left, m_top, m_width, height);
}

void DrawingSurface::scale(double x1, double y1, double x2, double y2)
{
    // The differences keep their sign: scale(0, 100, 200, 0) gives width 200 and height -100, so y
    // grows upward from 0 at the bottom.
    setUserScale(x1, y1, x2 - x1, y2 - y1);
}

void DrawingSurface::setUserScale(double left, double top, double width, double height)
{
    // All four values are checked before any is stored, so a refused scale leaves the mode
    // unchanged too.
    if (!std::isfinite(left) || !std::isfinite(top) || !usableExtent(width)
        || !usableExtent(height))
        return;
    m_mode = ScaleMode::User;
    m_userLeft = left;
    m_userTop = top;
    m_userWidth = width;
    m_userHeight = height;
    applyScale(left, top, width, height);
}

void DrawingSurface::applyScale(double left, double top, double width, double height)
{
    if (!usableExtent(width) || !usableExtent(height))
        return;
    // The text position stays where it is on the surface.
    const double deviceCurrentX = deviceX(m_currentX);
    // Both device positions must be taken before the factors below change, since deviceX and
    // deviceY use the old ones.
    const double deviceCurrentY = deviceY(m_currentY);
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    m_toDeviceX = m_device.width() / width;
    m_toDeviceY = m_device.height() / height;
    if (m_toDeviceX != 0 && m_toDeviceY != 0) {
        // On a device 1000 wide, x = 50 of a scale 0 to 100 lies at 500; under left 100 and width
        // 200 the factor is 5 and x becomes 100 + 500 / 5 = 200, again at 500.
        m_currentX = left + deviceCurrentX / m_toDeviceX;
        m_currentY = top + deviceCurrentY / m_toDeviceY;
    }
}

void DrawingSurface::line(double x1, double y1, double x2, double y2)
{
    drawLine(x1, y1, x2, y2);
    m_currentX = x2;
    m_currentY = y2;
}

void DrawingSurface::polyline(std::span<const QPointF> points)
{
    if (points.size() < 2)
        return;
    drawPolyline(points);
    m_currentX = points.back().x();
    m_currentY = points.back().y();
}

void DrawingSurface::drawPolyline(std::span<const QPointF> points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        drawLine(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y());
}

void DrawingSurface::circle(double x, double y, double radius)
{
    drawCircle(x, y, radius);
    m_currentX = x;
    m_currentY = y;
}

void DrawingSurface::print(QStringView text, bool lineEnd)
{
    const double lineHeight = m_toDeviceY != 0 ? deviceLineHeight() / m_toDeviceY : 0;
    double x = m_currentX;
    double y = m_currentY;
    QStringView lastLine;
    bool first = true;
    forEachLine(text, [&](QStringView line) {
        if (!first) {
            x = 0;
            y += lineHeight;
        }
        first = false;
        // An empty line draws nothing but has already advanced y.
        if (!line.isEmpty())
            drawTextLine(line, x, y);
        lastLine = line;
    });
    if (lineEnd) {
        // The position goes to the start of the next line: no width needed.
        m_currentX = 0;
        m_currentY = y + lineHeight;
    } else {
        // Only the last line's width counts, as x was reset to 0 when that line began.
        const double lastWidth = m_toDeviceX != 0 ? deviceTextWidth(lastLine) / m_toDeviceX : 0;
        m_currentX = x + lastWidth;
        m_currentY = y;
    }
}

double DrawingSurface::textWidth(QStringView text) const
{
    double widest = 0;
    // Widths are compared in device units, before the division; with a negative factor, signed
    // widths would all lose against the starting 0.
    forEachLine(text, [&](QStringView line) { widest = std::max(widest, deviceTextWidth(line)); });
    return m_toDeviceX != 0 ? widest / m_toDeviceX : 0;
}

double DrawingSurface::textHeight(QStringView text) const
{
    int lines = 0;
    forEachLine(text, [&](QStringView) { ++lines; });
    return m_toDeviceY != 0 ? lines * deviceLineHeight() / m_toDeviceY : 0;
}

void DrawingSurface::setFont(const QFont& font)
{
    m_font = font;
    fontChanged();
}

void DrawingSurface::setFontSize(double points)
{
    // The negated comparison also turns away NaN, which a plain points <= 0 would let through.
    if (!(points > 0) || !std::isfinite(points))
        return;
    m_font.setPointSizeF(points);
    fontChanged();
}

void DrawingSurface::setDrawStyle(DrawStyle style)
{
    if (style == m_drawStyle)
        return;
    penChanging();
    m_drawStyle = style;
}

void DrawingSurface::setDrawWidth(int units)
{
    // Clamped before the comparison, so asking for 0 when the width is already 1 counts as no
    // change.
    units = std::max(1, units);
    if (units == m_drawWidth)
        return;
    penChanging();
    m_drawWidth = units;
}

void DrawingSurface::setForeColor(const QColor& colour)
{
    if (colour == m_foreColor)
        return;
    penChanging();
    m_foreColor = colour;
}

void DrawingSurface::endDoc()
{
    finishDocument();
}

void DrawingSurface::newPage()
{
    // The pen keeps its values here; the call gives an implementation the chance to finish lines
    // it holds back while the old page is still current.
    penChanging();
    startNewPage();
    setScaleMode(ScaleMode::Millimetre);
    // Must follow setScaleMode, which recomputes the text position to keep its place on the
    // surface.
    m_currentX = 0;
    m_currentY = 0;
}
