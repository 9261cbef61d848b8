#pragma once
// Activate and Deactivate of the program's windows, dispatched from one place.
// They come when the program's active window changes from one of its windows
// to another: first the window left is deactivated, then the window entered is
// activated. Switching to another program and back changes nothing; hiding the
// active window deactivates it.

#include <QObject>
#include <QPointer>
#include <QWidget>

class QWindow;

// Implemented by the windows that react to their activation.
class ActivationAware
{
public:
    virtual ~ActivationAware() = default;
    virtual void activated() {}
    virtual void deactivated() {}
};

class ActivationDispatcher final : public QObject
{
public:
    static ActivationDispatcher& instance();

    // Starts following the application's focus window.
    void install();

    // Makes `window` the active window from the program's side: the window left
    // is deactivated and `window` activated now; the platform's own activation
    // of the same window, when it arrives later, does nothing more.
    void activate(QWidget& window);

    QWidget* activeWindow() const { return m_active; }

    // Forgets the active window without any event (between tests).
    void reset() { m_active = nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ActivationDispatcher() = default;
    void focusWindowChanged(QWindow* focusWindow);
    void switchTo(QWidget* window);

    QPointer<QWidget> m_active;
    bool m_installed = false;
};
