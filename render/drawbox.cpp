#include "render/drawbox.h"

#include "render/chartcommands.h"
#include "shell/formcontrols.h"
#include "shell/twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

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

void drawbox::takePageSize(double widthTwips, double heightTwips)
{
    if (m_userSized)
        return;
    m_sizingFromPage = true;
    setOuterSizeTwips(*this, widthTwips, heightTwips);
    m_sizingFromPage = false;
    m_pageSize = size();
}

void drawbox::takeUserSize(const QSize& clientSize)
{
    m_userSized = true;
    resize(clientSize);
}

void drawbox::activated()
{
    displayChart(*this);
}

void drawbox::resizeEvent(QResizeEvent* event)
{
    // Any size but the page's is the user's (or, where a window manager
    // will not take the page's, the nearest it offers): it stays.
    if (!m_sizingFromPage && m_pageSize.isValid() && event->size() != m_pageSize)
        m_userSized = true;
    QWidget::resizeEvent(event);
}

void drawbox::paintEvent(QPaintEvent* event)
{
    if (!m_image.isNull() && m_image.size() != size())
        redrawChart(*this);
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.drawImage(0, 0, m_image);
}
