#pragma once
// The hourglass pointer on a window for as long as a long operation runs in
// its event handler; the default pointer again afterwards.

#include <QWidget>

class Hourglass
{
public:
    explicit Hourglass(QWidget& window)
        : m_window(window)
    {
        m_window.setCursor(Qt::WaitCursor);
    }
    ~Hourglass() { m_window.unsetCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    QWidget& m_window;
};
