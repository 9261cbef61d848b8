/*
 * Keeps drawing calls as plain records that a test can read back. The draw methods store the
 * coordinates as passed next to their page position from deviceX and deviceY, with the style in
 * force at that moment, so later style changes leave earlier records alone. One counter, m_drawn,
 * numbers lines, polylines, circles and texts together, which lets order be compared across the
 * four lists.
 */
#include "recordingsurface.h"

#include <QStringList>
#include <cmath>

RecordingSurface::RecordingSurface(double widthMm, double heightMm, const QFont& font,
                                   double drawWidthUnitMm)
    : DrawingSurface(QSizeF(widthMm, heightMm), QSizeF(widthMm, heightMm), font, drawWidthUnitMm)
{}

QFont RecordingSurface::defaultFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    return font;
}

QStringList RecordingSurface::textList() const
{
    QStringList list;
    for (const Text& text : texts)
        list.append(text.text);
    return list;
}

void RecordingSurface::clearDevice()
{
    // Numbering restarts with the emptied lists, while clears, endDocs and newPages carry on, so
    // page entries from before a clear count texts that are gone.
    ++clears;
    m_drawn = 0;
    lines.clear();
    polylines.clear();
    circles.clear();
    texts.clear();
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2)
{
    lines.push_back({{x1, y1},
                     {x2, y2},
                     {deviceX(x1), deviceY(y1)},
                     {deviceX(x2), deviceY(y2)},
                     drawStyle(),
                     drawWidth(),
                     deviceLineWidth(),
                     m_drawn++,
                     foreColor()});
}

void RecordingSurface::drawPolyline(std::span<const QPointF> points)
{
    Polyline polyline{{points.begin(), points.end()},
                      {},
                      drawStyle(),
                      drawWidth(),
                      deviceLineWidth(),
                      foreColor(),
                      m_drawn++};
    polyline.pagePoints.reserve(points.size());
    for (const QPointF& p : points)
        polyline.pagePoints.emplace_back(deviceX(p.x()), deviceY(p.y()));
    polylines.push_back(std::move(polyline));
}

void RecordingSurface::drawCircle(double x, double y, double radius)
{
    // The page radius follows the horizontal scale alone; abs keeps it positive when that scale
    // runs backwards.
    circles.push_back({{x, y},
                       radius,
                       {deviceX(x), deviceY(y)},
                       std::abs(deviceLengthX(radius)),
                       fillStyle(),
                       m_drawn++});
}

void RecordingSurface::drawTextLine(QStringView text, double x, double y)
{
    texts.push_back({text.toString(),
                     {x, y},
                     {deviceX(x), deviceY(y)},
                     fontSize(),
                     font().family(),
                     fontTransparent(),
                     textWidth(text),
                     textHeight(u"X"),
                     m_drawn++});
}

double RecordingSurface::deviceTextWidth(QStringView text) const
{
    // Counts UTF-16 units, so a surrogate pair is two characters wide; "12.5" at 8 points gives 4
    // * 0.25 * 8 = 8 mm.
    return text.size() * charWidthMmPerPoint * fontSize();
}

double RecordingSurface::deviceLineHeight() const
{
    return lineHeightMmPerPoint * fontSize();
}

void RecordingSurface::finishDocument()
{
    ++endDocs;
}
