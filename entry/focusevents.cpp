/*
 * Runs plain handlers on focus changes through event filters, each a child of the control it
 * watches. The control thus owns its handlers, and a window can find them among its descendants to
 * delete them before its controls go.
 */
#include "entry/focusevents.h"

#include "entry/numericfield.h"

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QWidget>

namespace {

class FocusHandler final : public QObject
{
    Q_OBJECT

public:
    FocusHandler(QWidget& control, QEvent::Type type, std::function<void()> handler)
        : QObject(&control)
        , m_control(control)
        , m_type(type)
        , m_handler(std::move(handler))
    {
        control.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type test comes before the cast: m_type is only ever FocusIn or FocusOut, so the
        // event is a QFocusEvent.
        if (watched == &m_control && event->type() == m_type
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            m_handler();
        // The event is not consumed, so the control still handles its own focus change.
        return false;
    }

private:
    QWidget& m_control;
    QEvent::Type m_type;
    std::function<void()> m_handler;
};

} // namespace

void onGotFocus(QWidget& control, std::function<void()> handler)
{
    new FocusHandler(control, QEvent::FocusIn, std::move(handler));
}

void onLostFocus(QWidget& control, std::function<void()> handler)
{
    new FocusHandler(control, QEvent::FocusOut, std::move(handler));
}

void dropFocusHandlers(QWidget& window)
{
    const QList<FocusHandler*> handlers = window.findChildren<FocusHandler*>();
    qDeleteAll(handlers);
    dropNumberHandlers(window);
}

#include "focusevents.moc"
