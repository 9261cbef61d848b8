#include "render/drawbox.h"

#include "render/chartcommands.h"
#include "shell/formcontrols.h"
#include "shell/twips.h"

#include <QPaintEvent>
#include <QPainter>

drawbox::drawbox()
{
    // The window's own font is the forms' font; the graticule values of the
    // first drawing use it as it is.
    useFormLook(*this);
    ensurePolished();
    m_drawingFont = font();
    setWindowTitle(QStringLiteral("Draw Box"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The image covers the whole client area: no background to paint first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    moveWindowTwips(*this, 1095, 1875);
}

void drawbox::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void drawbox::activated()
{
    displayChart(*this);
}

void drawbox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.drawImage(0, 0, m_image);
}
