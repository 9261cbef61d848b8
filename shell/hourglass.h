#pragma once
// The hourglass pointer on a window for as long as a long operation runs in
// its event handler; the default pointer again afterwards, unless the window
// was closed meanwhile.

#include <QPointer>
#include <QWidget>

class Hourglass
{
public:
    explicit Hourglass(QWidget& window)
        : m_window(&window)
    {
        window.setCursor(Qt::WaitCursor);
    }
    ~Hourglass()
    {
        if (m_window)
            m_window->unsetCursor();
    }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    QPointer<QWidget> m_window;
};
