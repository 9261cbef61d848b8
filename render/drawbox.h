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

#include "shell/activation.h"

#include <QFont>
#include <QImage>
#include <QWidget>

class drawbox final : public QWidget, public ActivationAware
{
public:
    static constexpr char windowName[] = "drawbox";

    drawbox();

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

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Where the drawing no longer has the window's size, the chart is drawn
    // again first: once for any number of resizes between two paints.
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QFont m_drawingFont;
    // The client size the page gave the window; empty before the first
    // drawing.
    QSize m_pageSize;
    bool m_sizingFromPage = false;
    bool m_userSized = false;
};
