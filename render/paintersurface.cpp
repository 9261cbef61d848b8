#include "render/paintersurface.h"

#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <algorithm>
#include <cmath>

namespace {

constexpr Qt::GlobalColor BACKGROUND = Qt::white;
// Lines waiting to be painted before a batch goes out.
constexpr std::size_t LINE_BATCH = 4096;
// Text widths kept for one font; beyond that, texts are measured afresh (a
// chart's labels are mostly each measured once, if at all).
constexpr qsizetype KEPT_WIDTHS = 1024;
constexpr double MM_PER_INCH = 25.4;
// The printer whose pixel is the DrawWidth unit on paper.
constexpr double PAPER_WIDTH_DPI = 300;

double mmPerDot(int dotsPerMeter)
{
    return dotsPerMeter > 0 ? 1000.0 / dotsPerMeter : 0.0;
}

// A view as a QString without copying: the text is painted or measured at once.
QString rawText(QStringView text)
{
    return QString::fromRawData(text.data(), text.size());
}

double deviceDotsPerMm(const QPaintDevice& device)
{
    return device.logicalDpiX() > 0 ? device.logicalDpiX() / MM_PER_INCH : 1.0;
}

} // namespace

double drawWidthUnitMm(const QPaintDevice& device)
{
    if (dynamic_cast<const QPagedPaintDevice*>(&device))
        return MM_PER_INCH / PAPER_WIDTH_DPI;
    return 1 / deviceDotsPerMm(device);
}

PainterSurface::PainterSurface(QImage& image, const QFont& font)
    : PainterSurface(image, image.rect(), font)
{}

PainterSurface::PainterSurface(QImage& image, const QRect& area, const QFont& font)
    : PainterSurface(image,
                     Placement{QSizeF(area.size()),
                               QSizeF(area.width() * mmPerDot(image.dotsPerMeterX()),
                                      area.height() * mmPerDot(image.dotsPerMeterY())),
                               QPointF(area.topLeft()), 1, true},
                     font)
{}

PainterSurface::PainterSurface(QPagedPaintDevice& page, const QFont& font)
    : PainterSurface(page,
                     Placement{QSizeF(page.width(), page.height()),
                               page.pageLayout().paintRect(QPageLayout::Millimeter).size(),
                               QPointF(), drawWidthUnitMm(page) * deviceDotsPerMm(page), false},
                     font)
{}

PainterSurface::PainterSurface(QPaintDevice& device, const QRectF& area, const QSizeF& areaMm,
                               const QFont& font)
    : PainterSurface(device,
                     Placement{area.size(), areaMm, area.topLeft(),
                               25.4 / 300 * area.width() / areaMm.width(), false},
                     font)
{}

PainterSurface::PainterSurface(QPaintDevice& device, const Placement& placement, const QFont& font)
    : DrawingSurface(placement.deviceSize, placement.mm, font, placement.widthUnit)
    , m_device(device)
    , m_area(placement.deviceSize)
    , m_paper(!placement.screen)
    , m_metrics(font, &device)
{
    measureFont();
    m_pendingLines.reserve(LINE_BATCH);
    if (m_painter.begin(&device)) {
        if (placement.screen) {
            m_painter.setRenderHint(QPainter::Antialiasing);
            m_painter.setRenderHint(QPainter::TextAntialiasing);
            m_painter.setClipRect(QRectF(placement.offset, placement.deviceSize));
        }
        m_painter.translate(placement.offset);
        m_painter.setFont(font);
        m_painter.setBrush(Qt::NoBrush);
    }
}

PainterSurface::~PainterSurface()
{
    if (m_painter.isActive()) {
        flushLines();
        m_painter.end();
    }
}

void PainterSurface::applyPen()
{
    if (!m_penDirty)
        return;
    QPen pen(foreColor());
    pen.setWidthF(deviceLineWidth());
    if (drawStyle() == DrawStyle::Dash) {
        // Dashes 1.2 mm long with gaps of 0.6 mm on paper (units of the pen's
        // width, one DrawWidth unit); 6 and 3 pixels on the screen.
        pen.setCapStyle(Qt::FlatCap);
        const double unit = std::max(1, drawWidth());
        pen.setDashPattern(m_paper ? QList<qreal>{14 / unit, 7 / unit}
                                   : QList<qreal>{6 / unit, 3 / unit});
    } else if (drawStyle() == DrawStyle::Dot) {
        if (m_paper) {
            // Dots and gaps one unit long each, whatever the printer's pixel.
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern({1, 1});
        } else {
            pen.setStyle(Qt::DotLine);
        }
    }
    m_painter.setPen(pen);
    m_penDirty = false;
}

void PainterSurface::flushLines()
{
    if (m_pendingLines.empty())
        return;
    applyPen();
    m_painter.drawLines(m_pendingLines.data(), static_cast<int>(m_pendingLines.size()));
    m_pendingLines.clear();
}

void PainterSurface::clearDevice()
{
    if (!m_painter.isActive())
        return;
    m_pendingLines.clear();
    m_painter.fillRect(QRectF(QPointF(0, 0), m_area), BACKGROUND);
}

void PainterSurface::drawLine(double x1, double y1, double x2, double y2)
{
    const QPointF offset = strokeOffset();
    m_pendingLines.emplace_back(QPointF(deviceX(x1), deviceY(y1)) + offset,
                                QPointF(deviceX(x2), deviceY(y2)) + offset);
    if (m_pendingLines.size() >= LINE_BATCH)
        flushLines();
}

void PainterSurface::drawCircle(double x, double y, double radius)
{
    flushLines();
    applyPen();
    const double r = std::abs(deviceLengthX(radius));
    // The painter's brush is none but while a filled circle is drawn.
    const bool filled = fillStyle() == FillStyle::Solid;
    if (filled)
        m_painter.setBrush(foreColor());
    m_painter.drawEllipse(QPointF(deviceX(x), deviceY(y)) + strokeOffset(), r, r);
    if (filled)
        m_painter.setBrush(Qt::NoBrush);
}

void PainterSurface::drawPolyline(std::span<const QPointF> points)
{
    flushLines();
    applyPen();
    const QPointF offset = strokeOffset();
    m_polyline.clear();
    for (const QPointF& p : points)
        m_polyline.emplace_back(QPointF(deviceX(p.x()), deviceY(p.y())) + offset);
    m_painter.drawPolyline(m_polyline.data(), static_cast<int>(m_polyline.size()));
}

QPointF PainterSurface::penStrokeOffset() const
{
    // An anti-aliased stroke is centred on its line: half a pixel more puts a
    // line of odd width on whole rows of pixels rather than across two.
    if (m_paper || std::fmod(deviceLineWidth(), 2) != 1)
        return {};
    return {0.5, 0.5};
}

void PainterSurface::drawTextLine(QStringView text, double x, double y)
{
    flushLines();
    const QPointF topLeft(deviceX(x), deviceY(y));
    if (!fontTransparent())
        m_painter.fillRect(QRectF(topLeft, QSizeF(deviceTextWidth(text), m_lineHeight)),
                           BACKGROUND);
    // The text takes the pen's colour, which is the foreground whatever the
    // line style.
    m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + m_ascent), rawText(text));
}

double PainterSurface::deviceTextWidth(QStringView text) const
{
    const QString key = rawText(text);
    if (const auto kept = m_widths.constFind(key); kept != m_widths.cend())
        return *kept;
    const double width = m_metrics.horizontalAdvance(key);
    // The key is copied: the text it views may go away.
    if (m_widths.size() < KEPT_WIDTHS)
        m_widths.insert(text.toString(), width);
    return width;
}

double PainterSurface::deviceLineHeight() const
{
    return m_lineHeight;
}

void PainterSurface::measureFont()
{
    m_lineHeight = m_metrics.height();
    m_ascent = m_metrics.ascent();
    m_widths.clear();
}

void PainterSurface::fontChanged()
{
    m_metrics = QFontMetricsF(font(), &m_device);
    measureFont();
    if (m_painter.isActive()) {
        flushLines();
        m_painter.setFont(font());
    }
}

void PainterSurface::penChanging()
{
    flushLines();
    m_penDirty = true;
    m_strokeOffset.reset();
}

void PainterSurface::finishDocument()
{
    if (m_painter.isActive()) {
        flushLines();
        m_documentEnded = m_painter.end();
    }
}

void PainterSurface::startNewPage()
{
    if (!m_painter.isActive() || !m_paper)
        return;
    flushLines();
    static_cast<QPagedPaintDevice&>(m_device).newPage();
}
