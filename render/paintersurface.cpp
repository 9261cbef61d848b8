#include "render/paintersurface.h"

#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <cmath>

namespace {

constexpr Qt::GlobalColor FOREGROUND = Qt::black;
constexpr Qt::GlobalColor BACKGROUND = Qt::white;
// Lines waiting to be painted before a batch goes out.
constexpr std::size_t LINE_BATCH = 4096;

QSizeF imageMm(const QImage& image)
{
    const double mmPerDotX = image.dotsPerMeterX() > 0 ? 1000.0 / image.dotsPerMeterX() : 0.0;
    const double mmPerDotY = image.dotsPerMeterY() > 0 ? 1000.0 / image.dotsPerMeterY() : 0.0;
    return {image.width() * mmPerDotX, image.height() * mmPerDotY};
}

// A view as a QString without copying: the text is painted or measured at once.
QString rawText(QStringView text)
{
    return QString::fromRawData(text.data(), text.size());
}

} // namespace

PainterSurface::PainterSurface(QImage& image, const QFont& font)
    : PainterSurface(image, imageMm(image), font)
{}

PainterSurface::PainterSurface(QPagedPaintDevice& page, const QFont& font)
    : PainterSurface(page, page.pageLayout().paintRect(QPageLayout::Millimeter).size(), font)
{}

PainterSurface::PainterSurface(QPaintDevice& device, QSizeF drawableMm, const QFont& font)
    : DrawingSurface(QSizeF(device.width(), device.height()), drawableMm, font)
    , m_device(device)
    , m_metrics(font, &device)
{
    m_pendingLines.reserve(LINE_BATCH);
    if (m_painter.begin(&device)) {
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
    QPen pen(FOREGROUND);
    pen.setCosmetic(true);
    pen.setWidth(drawWidth());
    pen.setStyle(drawStyle() == DrawStyle::Dot ? Qt::DotLine : Qt::SolidLine);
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
    m_painter.fillRect(QRectF(0, 0, m_device.width(), m_device.height()), BACKGROUND);
}

void PainterSurface::drawLine(double x1, double y1, double x2, double y2)
{
    m_pendingLines.emplace_back(deviceX(x1), deviceY(y1), deviceX(x2), deviceY(y2));
    if (m_pendingLines.size() >= LINE_BATCH)
        flushLines();
}

void PainterSurface::drawCircle(double x, double y, double radius)
{
    flushLines();
    applyPen();
    const double r = std::abs(deviceLengthX(radius));
    m_painter.setBrush(fillStyle() == FillStyle::Solid ? QBrush(FOREGROUND) : QBrush(Qt::NoBrush));
    m_painter.drawEllipse(QPointF(deviceX(x), deviceY(y)), r, r);
    m_painter.setBrush(Qt::NoBrush);
}

void PainterSurface::drawTextLine(QStringView text, double x, double y)
{
    flushLines();
    const QString line = rawText(text);
    const QPointF topLeft(deviceX(x), deviceY(y));
    if (!fontTransparent())
        m_painter.fillRect(
            QRectF(topLeft, QSizeF(m_metrics.horizontalAdvance(line), m_metrics.height())),
            BACKGROUND);
    // The text takes the pen's colour, which is the foreground whatever the
    // line style.
    m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + m_metrics.ascent()), line);
}

double PainterSurface::deviceTextWidth(QStringView text) const
{
    return m_metrics.horizontalAdvance(rawText(text));
}

double PainterSurface::deviceLineHeight() const
{
    return m_metrics.height();
}

void PainterSurface::fontChanged()
{
    m_metrics = QFontMetricsF(font(), &m_device);
    if (m_painter.isActive()) {
        flushLines();
        m_painter.setFont(font());
    }
}

void PainterSurface::penChanging()
{
    flushLines();
    m_penDirty = true;
}

void PainterSurface::finishDocument()
{
    if (m_painter.isActive()) {
        flushLines();
        m_documentEnded = m_painter.end();
    }
}
