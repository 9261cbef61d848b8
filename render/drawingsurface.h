#pragma once
// The surface a chart is drawn on: the Draw Box window's image or the printer
// page. It offers the drawing operations of the platform's surface objects,
// with their semantics:
//
// - a user scale: (scaleLeft, scaleTop) is the top-left corner of the drawable
//   area, (scaleLeft + scaleWidth, scaleTop + scaleHeight) the bottom-right
//   one; a negative scaleHeight makes y grow upward. In millimetre mode the
//   coordinates start at the top-left corner, x to the right, y downward.
// - text drawn with its top-left corner at (currentX, currentY), upright
//   whatever the signs of the scale; text extents signed like the scale.
// - every new text line starts at x = 0 (not at scaleLeft), one line lower.
//
// The shared semantics live here; an implementation supplies the device: its
// drawable size, how it draws a line, a circle and a text line, and how wide
// and high a text line is in its current font.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringView>
#include <span>

enum class ScaleMode
{
    User = 0,
    Millimetre = 6
};
enum class DrawStyle
{
    Solid = 0,
    Dash = 1,
    Dot = 2
};
enum class FillStyle
{
    Solid = 0,
    Transparent = 1
};

class DrawingSurface
{
public:
    virtual ~DrawingSurface() = default;
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    // Clears the drawable area; the text position goes back to (0, 0).
    void cls();

    ScaleMode scaleMode() const { return m_mode; }
    // Back to User brings back the user scale last set.
    void setScaleMode(ScaleMode mode);
    double scaleLeft() const { return m_left; }
    double scaleTop() const { return m_top; }
    double scaleWidth() const { return m_width; }
    double scaleHeight() const { return m_height; }
    // Setting any of these switches to the user scale, starting from the
    // scale in force. A width or height of 0 (or not a number) is refused and
    // leaves the scale as it was. The text position keeps its place on the
    // surface, so its coordinates change with the scale.
    void setScaleLeft(double left);
    void setScaleTop(double top);
    void setScaleWidth(double width);
    void setScaleHeight(double height);
    // (x1, y1) at the top-left corner, (x2, y2) at the bottom-right corner.
    void scale(double x1, double y1, double x2, double y2);

    // A line in the current style and width; the text position moves to its
    // end point.
    void line(double x1, double y1, double x2, double y2);
    // Connected lines through the points in the current style, width and
    // colour, as one stroke: a dash pattern runs on along it. The text
    // position moves to the last point. Fewer than two points draw nothing.
    void polyline(std::span<const QPointF> points);
    // A circle whose radius is measured along x; filled only with FillStyle
    // Solid. The text position moves to its centre.
    void circle(double x, double y, double radius);

    double currentX() const { return m_currentX; }
    double currentY() const { return m_currentY; }
    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }

    // Draws text at the text position. Line breaks (CR LF, CR or LF) start a
    // new line at x = 0, one line lower. Without lineEnd the position moves to
    // the end of the text; with it, to x = 0 one line below the last line.
    void print(QStringView text, bool lineEnd);
    // Width of the widest line and height of all lines, in the current font
    // and in current coordinates, signed like scaleWidth and scaleHeight.
    double textWidth(QStringView text) const;
    double textHeight(QStringView text) const;

    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    double fontSize() const { return m_font.pointSizeF(); }
    void setFontSize(double points);

    // True: only the glyphs are drawn; false: the box behind each text line is
    // filled with the background colour first, hiding what lies under it.
    bool fontTransparent() const { return m_fontTransparent; }
    void setFontTransparent(bool transparent) { m_fontTransparent = transparent; }
    DrawStyle drawStyle() const { return m_drawStyle; }
    void setDrawStyle(DrawStyle style);
    // Line width in units of the surface, at least 1: a device pixel on the
    // screen, the pixel of a 300-dpi printer on paper (see deviceLineWidth).
    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int units);
    // The width of a line drawn now, in device units.
    double deviceLineWidth() const { return m_drawWidth * m_drawWidthUnit; }
    // One DrawWidth unit in device units.
    double drawWidthUnit() const { return m_drawWidthUnit; }
    FillStyle fillStyle() const { return m_fillStyle; }
    void setFillStyle(FillStyle style) { m_fillStyle = style; }
    // The colour of lines, circles and text; black unless a layer sets
    // another (and sets black back when it is done).
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor& colour);

    // Ends the document (the printer sends the page); nothing may be drawn
    // afterwards.
    void endDoc();
    // Ends the page and starts the next one of the same document, in
    // millimetre mode; the text position goes back to (0, 0).
    void newPage();

    // Device position of a point in current coordinates.
    double deviceX(double x) const { return (x - m_left) * m_toDeviceX; }
    double deviceY(double y) const { return (y - m_top) * m_toDeviceY; }
    // Device length of a length along x.
    double deviceLengthX(double length) const { return length * m_toDeviceX; }

protected:
    // drawableDevice: the drawable area in device units; drawableMm: the same
    // area in millimetres; drawWidthUnit: the device units of one DrawWidth
    // unit. The surface starts in millimetre mode.
    DrawingSurface(QSizeF drawableDevice, QSizeF drawableMm, const QFont& font,
                   double drawWidthUnit = 1);

    virtual void clearDevice() = 0;
    // Coordinates are the current ones; deviceX/deviceY map them.
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void drawCircle(double x, double y, double radius) = 0;
    // At least two points. By default one drawLine per segment.
    virtual void drawPolyline(std::span<const QPointF> points);
    // One line of text (no line break in it), top-left corner at (x, y).
    virtual void drawTextLine(QStringView text, double x, double y) = 0;
    // Width of one line of text in device units, in the current font.
    virtual double deviceTextWidth(QStringView text) const = 0;
    // Height of one text line in device units, in the current font.
    virtual double deviceLineHeight() const = 0;
    virtual void fontChanged() {}
    // Called before DrawStyle, DrawWidth or ForeColor change: lines drawn so
    // far keep the old ones.
    virtual void penChanging() {}
    virtual void finishDocument() {}
    virtual void startNewPage() {}

private:
    void setUserScale(double left, double top, double width, double height);
    void applyScale(double left, double top, double width, double height);

    QSizeF m_device;
    QSizeF m_mm;
    ScaleMode m_mode = ScaleMode::Millimetre;
    // The user scale, kept while the surface is in millimetre mode.
    double m_userLeft = 0, m_userTop = 0, m_userWidth = 1, m_userHeight = 1;
    // The scale in force.
    double m_left = 0, m_top = 0, m_width = 1, m_height = 1;
    double m_toDeviceX = 1, m_toDeviceY = 1;
    double m_currentX = 0, m_currentY = 0;
    QFont m_font;
    bool m_fontTransparent = true;
    DrawStyle m_drawStyle = DrawStyle::Solid;
    int m_drawWidth = 1;
    double m_drawWidthUnit = 1;
    FillStyle m_fillStyle = FillStyle::Transparent;
    QColor m_foreColor = Qt::black;
};
