#pragma once
// A drawing surface that paints with QPainter: on the Draw Box window's image
// or on the printer. User coordinates are mapped to device pixels here, so
// that text is drawn upright with its top-left corner at the text position.
// Lines are collected and painted in batches; the order of what is painted is
// kept.

#include "render/drawingsurface.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <vector>

class QImage;
class QPagedPaintDevice;

class PainterSurface final : public DrawingSurface
{
public:
    // The whole image is the drawable area; its dots per metre give the
    // millimetres and the size of a point.
    PainterSurface(QImage& image, const QFont& font);
    // The printable area of a page (the printer's, or a PDF file's with the
    // printer's page layout); painting starts a document.
    PainterSurface(QPagedPaintDevice& page, const QFont& font);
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
    void drawTextLine(QStringView text, double x, double y) override;
    double deviceTextWidth(QStringView text) const override;
    double deviceLineHeight() const override;
    void fontChanged() override;
    void penChanging() override;
    void finishDocument() override;

private:
    PainterSurface(QPaintDevice& device, QSizeF drawableMm, const QFont& font);
    void applyPen();
    void flushLines();

    QPaintDevice& m_device;
    QPainter m_painter;
    QFontMetricsF m_metrics;
    std::vector<QLineF> m_pendingLines;
    bool m_penDirty = true;
    bool m_documentEnded = false;
};
