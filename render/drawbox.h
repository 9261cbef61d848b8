#pragma once
// The Draw Box window: the chart on the screen. It keeps its drawing as an
// image and repaints itself from it when uncovered, so the chart is drawn only
// when the program decides: at every activation of the window, and when the
// user gives the window another size. It has a close box; a closed Draw Box
// is unloaded, and Display loads it again.
//
// The window opens at the size of the printer page (a millimetre of the page
// a point of the screen) and keeps it until the user resizes it; from then on
// it keeps the user's size. The chart always has the page's proportions: it
// fills the window as far as those proportions allow, centred in it.
//
// The window is also a map to move about in: the wheel zooms (keeping the
// point under the pointer in its place), a drag with the left button moves the
// chart (the last drawing follows the pointer as a picture; the chart is drawn
// again once, on release), the pointer resting on a navaid symbol tells which
// it is, and a double-click on one makes it the origin. "+" and "-" zoom about
// the origin, the arrow keys move the chart by a tenth of its range, Home goes
// back to the origin and range last confirmed in the coordinate window.

#include "render/chartnavigation.h"
#include "render/navaidplot.h"
#include "shell/activation.h"

#include <QFont>
#include <QImage>
#include <QWidget>
#include <optional>

class QAction;

class drawbox final : public QWidget, public ActivationAware
{
public:
    static constexpr char windowName[] = "drawbox";

    drawbox();

    // The window's context menu: "Save chart as..." writes the chart as it
    // would print to a PDF, SVG or PNG file (saveChartCommand).
    QAction* saveChartAction;

    // The drawing as it stands.
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);

    // The window's font object, as drawings take it and leave it: its size
    // is the one the last drawing set.
    QFont drawingFont() const { return m_drawingFont; }
    void setDrawingFont(const QFont& font) { m_drawingFont = font; }

    // Gives the window the outer size of the page, in twips, unless the user
    // has given it a size of his own.
    void takePageSize(double widthTwips, double heightTwips);
    bool userSized() const { return m_userSized; }
    // Gives the window a client size of the user's own, as a resize by the
    // user does: from then on the page no longer sets it (a size kept from
    // an earlier run).
    void takeUserSize(const QSize& clientSize);

    // Draws the chart afresh.
    void activated() override;

    // Where the last drawing put the chart, not valid before one, and the
    // navaid symbols it drew.
    const ChartPlacement& placement() const { return m_placement; }
    void setPlacement(const ChartPlacement& placement, std::vector<DrawnSymbol> symbols);
    // The symbols of the last drawing by device position, indexed the first
    // time they are asked for after it.
    const SymbolIndex& symbols();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Where the drawing no longer has the window's size, the chart is drawn
    // again first: once for any number of resizes between two paints.
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    QImage m_image;
    QFont m_drawingFont;
    // The client size the page gave the window; empty before the first
    // drawing.
    QSize m_pageSize;
    bool m_sizingFromPage = false;
    bool m_userSized = false;

    ChartPlacement m_placement;
    std::vector<DrawnSymbol> m_drawnSymbols;
    std::optional<SymbolIndex> m_symbols;
    // A drag under way: where it started and how far the picture has moved.
    std::optional<QPointF> m_dragStart;
    QPointF m_dragOffset;
    // Wheel turns of less than a notch, kept for the next turn.
    int m_wheelRest = 0;
};
