#pragma once
// A drawing surface that records what is drawn instead of painting it: lines,
// circles and texts with their coordinates, style and font. Its device is a
// page measured in millimetres, and text extents come from a fixed metric, so
// that expected positions can be worked out by hand and never depend on the
// fonts of the machine:
//   a character is 0.25 mm wide per point of font size,
//   a text line is 0.5 mm high per point of font size.
// At 8 points a character is thus 2 mm wide and a line 4 mm high.
// A DrawWidth unit is 1/300 inch unless the surface is made with another.

#include "render/drawingsurface.h"

#include <QPointF>
#include <QString>
#include <vector>

class RecordingSurface final : public DrawingSurface
{
public:
    static constexpr double charWidthMmPerPoint = 0.25;
    static constexpr double lineHeightMmPerPoint = 0.5;
    static constexpr double paperDrawWidthMm = 25.4 / 300;

    struct Line
    {
        QPointF from, to;         // current coordinates when drawn
        QPointF pageFrom, pageTo; // millimetres from the page's top-left corner
        DrawStyle style;
        int width;        // DrawWidth
        double pageWidth; // millimetres
        int order;        // place among everything drawn since the last clear
        QColor colour;
    };
    // One polyline call: its points in current coordinates and on the page.
    struct Polyline
    {
        std::vector<QPointF> points;
        std::vector<QPointF> pagePoints;
        DrawStyle style;
        int width;
        double pageWidth;
        QColor colour;
        int order;
    };
    struct Circle
    {
        QPointF centre;
        double radius;
        QPointF pageCentre;
        double pageRadius;
        FillStyle fill;
        int order;
    };
    struct Text
    {
        QString text; // one line
        QPointF at;   // top-left corner in current coordinates
        QPointF page; // top-left corner in page millimetres
        double fontSize;
        QString family;
        bool transparent;
        double width;  // extent in current coordinates, signed like the scale
        double height; // one line
        int order;
    };

    // A page of widthMm x heightMm; the font starts as given or at 8 points.
    explicit RecordingSurface(double widthMm = 190, double heightMm = 277,
                              const QFont& font = defaultFont(),
                              double drawWidthUnitMm = paperDrawWidthMm);

    static QFont defaultFont();

    std::vector<Line> lines;
    std::vector<Polyline> polylines;
    std::vector<Circle> circles;
    std::vector<Text> texts;
    int clears = 0;
    int endDocs = 0;
    // Pages started after the first; each item records how many texts came
    // before the page began.
    std::vector<std::size_t> newPages;

    // The texts, in order, e.g. to look for a value.
    QStringList textList() const;

protected:
    void clearDevice() override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawCircle(double x, double y, double radius) override;
    void drawPolyline(std::span<const QPointF> points) override;
    void drawTextLine(QStringView text, double x, double y) override;
    double deviceTextWidth(QStringView text) const override;
    double deviceLineHeight() const override;
    void finishDocument() override;
    void startNewPage() override { newPages.push_back(texts.size()); }

private:
    int m_drawn = 0;
};
