#pragma once
// A drawing surface that paints with QPainter: on the Draw Box window's image
// or on the printer. User coordinates are mapped to device pixels here, so
// that text is drawn upright with its top-left corner at the text position.
// Lines are collected and painted in batches; the order of what is painted is
// kept.
//
// DrawWidth is a device pixel on an image. On paper it is the pixel of a
// 300-dpi printer whatever the printer's own resolution, so that a line of
// width 1 and the dots of a dotted line stay visible on a fine printer.

#include "render/drawingsurface.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QPainter>
#include <QPointF>
#include <optional>
#include <vector>

class QImage;
class QPagedPaintDevice;

// The length of one DrawWidth unit on a device, in millimetres: 1/300 inch on
// paper (the printer, or a PDF file that takes its page), a device pixel
// elsewhere.
double drawWidthUnitMm(const QPaintDevice& device);

class PainterSurface final : public DrawingSurface
{
public:
    // The whole image is the drawable area; its dots per metre give the
    // millimetres and the size of a point. Lines and text are anti-aliased.
    PainterSurface(QImage& image, const QFont& font);
    // Only `area` of the image is drawn on: it is the drawable area, and
    // nothing reaches outside it.
    PainterSurface(QImage& image, const QRect& area, const QFont& font);
    // The printable area of a page (the printer's, or a PDF file's with the
    // printer's page layout); painting starts a document.
    PainterSurface(QPagedPaintDevice& page, const QFont& font);
    // A page of a vector file (an SVG drawing): `area` of the device, in its
    // units, is the drawable area of `areaMm` millimetres; DrawWidth as on
    // paper.
    PainterSurface(QPaintDevice& device, const QRectF& area, const QSizeF& areaMm,
                   const QFont& font);
    ~PainterSurface() override;

    // False when painting could not start (for example a file that cannot be
    // written): nothing is drawn then.
    bool isActive() const { return m_painter.isActive(); }
    // True once endDoc has ended a document that had started, and the device
    // took its end without an error.
    bool documentEnded() const { return m_documentEnded; }

protected:
    void clearDevice() override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawCircle(double x, double y, double radius) override;
    void drawPolyline(std::span<const QPointF> points) override;
    void drawTextLine(QStringView text, double x, double y) override;
    double deviceTextWidth(QStringView text) const override;
    double deviceLineHeight() const override;
    void fontChanged() override;
    void penChanging() override;
    void finishDocument() override;
    void startNewPage() override;

private:
    struct Placement
    {
        QSizeF deviceSize; // the drawable area in device units
        QSizeF mm;         // the same in millimetres
        QPointF offset;    // its top-left corner on the device
        double widthUnit;  // device units of one DrawWidth unit
        bool screen;       // anti-aliased, and clipped to the area
    };
    PainterSurface(QPaintDevice& device, const Placement& placement, const QFont& font);
    void applyPen();
    void flushLines();
    // Where strokes of the current pen go, worked out again for the first
    // stroke after the pen changed.
    QPointF strokeOffset()
    {
        if (!m_strokeOffset)
            m_strokeOffset = penStrokeOffset();
        return *m_strokeOffset;
    }
    QPointF penStrokeOffset() const;

    void measureFont();

    QPaintDevice& m_device;
    QSizeF m_area;
    bool m_paper;
    QPainter m_painter;
    // The current font's metrics on the device, and what is read of them
    // for every text line.
    QFontMetricsF m_metrics;
    double m_lineHeight = 0;
    double m_ascent = 0;
    // Widths of the texts measured in the current font: a chart measures its
    // edge values where it places them and again where it blanks out the box
    // behind them, and many values are the same numbers.
    mutable QHash<QString, double> m_widths;
    std::vector<QLineF> m_pendingLines;
    std::vector<QPointF> m_polyline; // the device points of a polyline
    bool m_penDirty = true;
    std::optional<QPointF> m_strokeOffset;
    bool m_documentEnded = false;
};
