#include "render/drawbox.h"

#include "render/chartcommands.h"
#include "render/chartgestures.h"
#include "shell/formcontrols.h"
#include "shell/twips.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolTip>
#include <QWheelEvent>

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
    // The keys reach the window; a click into it gives it the focus.
    setFocusPolicy(Qt::StrongFocus);
    saveChartAction = new QAction(QStringLiteral("Save chart as..."), this);
    saveChartAction->setObjectName(QStringLiteral("saveChartAction"));
    addAction(saveChartAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(saveChartAction, &QAction::triggered, this, [this] { saveChartCommand(*this); });
    // Once the window is gone, the next Display opens it afresh. Told after
    // the window's destruction is over, when the registry no longer holds it.
    connect(this, &QObject::destroyed, qApp, &drawBoxSizeChanged, Qt::QueuedConnection);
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
    drawBoxSizeChanged();
}

void drawbox::paintEvent(QPaintEvent* event)
{
    if (!m_image.isNull() && m_image.size() != size())
        redrawChart(*this);
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.drawImage(m_dragOffset, m_image);
}

void drawbox::setPlacement(const ChartPlacement& placement, std::vector<DrawnSymbol> symbols)
{
    m_placement = placement;
    m_drawnSymbols = std::move(symbols);
    m_symbols.reset();
}

const SymbolIndex& drawbox::symbols()
{
    if (!m_symbols)
        m_symbols = symbolIndex(m_placement, m_drawnSymbols, pointingRadius(*this));
    return *m_symbols;
}

void drawbox::wheelEvent(QWheelEvent* event)
{
    // A notch is 120 eighths of a degree; finer wheels send parts of one.
    m_wheelRest += event->angleDelta().y();
    const int notches = m_wheelRest / 120;
    m_wheelRest -= notches * 120;
    if (notches != 0)
        zoomChart(*this, notches, event->position());
    event->accept();
}

void drawbox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_placement.valid()) {
        m_dragStart = event->position();
        m_dragOffset = {};
    }
    QWidget::mousePressEvent(event);
}

void drawbox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragStart && (event->buttons() & Qt::LeftButton)) {
        m_dragOffset = event->position() - *m_dragStart;
        // The last drawing follows the pointer; the chart is drawn on release.
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void drawbox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragStart) {
        const QPointF offset = event->position() - *m_dragStart;
        m_dragStart.reset();
        m_dragOffset = {};
        if (offset.manhattanLength() >= 1)
            dragChart(*this, offset);
        else
            update();
    }
    QWidget::mouseReleaseEvent(event);
}

void drawbox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragStart.reset();
        m_dragOffset = {};
        setOriginAtNavaid(*this, event->position());
    }
    event->accept();
}

void drawbox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
        zoomChart(*this, 1, std::nullopt);
        break;
    case Qt::Key_Minus:
        zoomChart(*this, -1, std::nullopt);
        break;
    case Qt::Key_Left:
        moveChart(*this, -1, 0);
        break;
    case Qt::Key_Right:
        moveChart(*this, 1, 0);
        break;
    case Qt::Key_Up:
        moveChart(*this, 0, 1);
        break;
    case Qt::Key_Down:
        moveChart(*this, 0, -1);
        break;
    case Qt::Key_Home:
        returnToConfirmedChart(*this);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool drawbox::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = navaidTooltip(*this, help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        drawBoxSizeChanged();
    return handled;
}
