#pragma once
// The Draw Box window: the chart on the screen. It keeps its drawing as an
// image and repaints itself from it when uncovered, so the chart is drawn only
// when the program decides: at every activation of the window. It has a close
// box; a closed Draw Box is unloaded, and Display loads it again.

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

    // Draws the chart afresh.
    void activated() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QFont m_drawingFont;
};
