/*
 * Turns Qt's focus changes and hide events into deactivated() and activated() calls on the
 * program's windows. Focus changes and activate() both end in switchTo(), which compares with
 * m_active, so a window already recorded there gets no second call. Windows that are not
 * ActivationAware are recorded too, just not called.
 */
#include "shell/activation.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace {

QWidget* widgetOf(QWindow* window)
{
    if (!window)
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return widget;
    return nullptr;
}

} // namespace

ActivationDispatcher& ActivationDispatcher::instance()
{
    static ActivationDispatcher dispatcher;
    return dispatcher;
}

void ActivationDispatcher::install()
{
    if (m_installed)
        return;
    m_installed = true;
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &ActivationDispatcher::focusWindowChanged);
    qApp->installEventFilter(this);
}

void ActivationDispatcher::activate(QWidget& window)
{
    switchTo(&window);
}

void ActivationDispatcher::focusWindowChanged(QWindow* focusWindow)
{
    // No focus window means another program is active: that is no change
    // between the program's own windows.
    if (QWidget* widget = widgetOf(focusWindow))
        switchTo(widget);
}

void ActivationDispatcher::switchTo(QWidget* window)
{
    if (window == m_active)
        return;
    QPointer<QWidget> left = m_active;
    // Recorded before any call, so a switch made inside deactivated() starts from the new window.
    // If leaving A for B makes A show C, m_active is C afterwards and B's activated() is skipped.
    m_active = window;
    if (auto* aware = dynamic_cast<ActivationAware*>(left.data()))
        aware->deactivated();
    // The deactivation may have switched again (it may show another window).
    if (m_active == window)
        if (auto* aware = dynamic_cast<ActivationAware*>(window))
            aware->activated();
}

bool ActivationDispatcher::eventFilter(QObject* watched, QEvent* event)
{
    // Spontaneous hides come from the window system, such as minimising, and leave the window
    // active.
    if (event->type() == QEvent::Hide && !event->spontaneous() && watched == m_active) {
        QPointer<QWidget> left = m_active;
        m_active = nullptr;
        if (auto* aware = dynamic_cast<ActivationAware*>(left.data()))
            aware->deactivated();
    }
    return false;
}
