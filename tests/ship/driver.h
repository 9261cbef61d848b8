#pragma once
// Drives a real program from inside, as a user would: a shared library that is
// preloaded into the program (LD_PRELOAD) and, once the program's event loop
// runs, finds its windows and controls by their object names and presses them.
// The program itself is not changed or rebuilt for it.
//
// A step that opens a modal dialog does not return until the dialog closes, so
// what to do in the dialog is handed in beforehand (whenModal): it runs from
// inside the dialog's own event loop as soon as the dialog is up.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>

namespace driver {

[[noreturn]] inline void fail(const QString& what)
{
    std::fprintf(stderr, "driver: %s\n", qPrintable(what));
    std::fflush(stderr);
    std::_Exit(3);
}

// Lets the program run its events for a while.
inline void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the program's events until the condition holds; fails after the time.
inline void waitFor(const std::function<bool()>& condition, const QString& what,
                    int milliseconds = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            fail(QStringLiteral("timed out waiting for %1").arg(what));
        settle(25);
    }
}

// The visible top-level window of that object name, or nullptr.
inline QWidget* findWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

inline QWidget& waitForWindow(const QString& name)
{
    waitFor([&] { return findWindow(name) != nullptr; }, QStringLiteral("window ") + name);
    return *findWindow(name);
}

template <class T>
T& control(QWidget& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    if (!found)
        fail(QStringLiteral("no control %1 in %2").arg(name, window.objectName()));
    return *found;
}

// Presses a button the way a click does (pressed, released, clicked); returns
// when its handler has finished.
inline void press(QWidget& window, const QString& button)
{
    QAbstractButton& b = control<QAbstractButton>(window, button);
    if (!b.isEnabled())
        fail(QStringLiteral("%1 in %2 is disabled").arg(button, window.objectName()));
    window.activateWindow();
    b.click();
}

// What to do with the next modal dialogs, in the order they come up.
class ModalQueue
{
public:
    static ModalQueue& instance()
    {
        static ModalQueue queue;
        return queue;
    }

    void push(std::function<void(QWidget&)> handler)
    {
        m_handlers.push_back(std::move(handler));
        if (!m_timer.isActive())
            m_timer.start(50);
    }

private:
    ModalQueue()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    }

    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_busy || m_handlers.empty() || !modal || modal == m_last || !modal->isVisible())
            return;
        m_last = modal;
        std::function<void(QWidget&)> handler = std::move(m_handlers.front());
        m_handlers.pop_front();
        if (m_handlers.empty())
            m_timer.stop();
        m_busy = true;
        handler(*modal);
        m_busy = false;
    }

    QTimer m_timer;
    std::deque<std::function<void(QWidget&)>> m_handlers;
    QPointer<QWidget> m_last;
    bool m_busy = false;
};

inline void whenModal(std::function<void(QWidget&)> handler)
{
    ModalQueue::instance().push(std::move(handler));
}

// Ends the program as failed when it has not finished after that time, in
// whatever window or dialog it then waits.
inline void deadline(int milliseconds)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [milliseconds] {
        const QWidget* modal = QApplication::activeModalWidget();
        fail(QStringLiteral("not finished after %1 s%2")
                 .arg(milliseconds / 1000)
                 .arg(modal ? QStringLiteral(", in ") + modal->windowTitle() : QString()));
    });
    timer->start(milliseconds);
}

// Starts `run` once the program's main event loop runs (not from an event
// pass the program makes while it starts up, which would stop the start-up
// until `run` returns).
inline void startWhenRunning(std::function<void()> run)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [timer, run = std::move(run)] {
        if (QThread::currentThread()->loopLevel() < 1)
            return;
        timer->stop();
        run();
    });
    timer->start(20);
}

} // namespace driver
