// Preloaded into a program started by bench_startup: tells the benchmark the
// moment the program's first window is on the screen, then ends the program.
// The program itself is neither changed nor rebuilt for it.
//
// KARTOVO_STARTUP_WINDOW names the window (its objectName). One byte goes to
// the file descriptor KARTOVO_STARTUP_FD and the process ends at once,
// without running its shut-down, at the moment KARTOVO_STARTUP_UNTIL names:
//   shown  the window's first paint is over and handed to the platform: the
//          event loop takes the next event (the default);
//   ready  the program has also handled an event queued at that paint, as it
//          would a click that came right then.
// With "closed" the window is closed the normal way at the second of these
// moments instead, and the program runs its shut-down and ends by itself.
// With "describe" the window's place and size, then each of its buttons, go
// to the descriptor as lines of text before the process ends at its first
// paint: the benchmark builds its plain anchor window from them, so that the
// anchor has as many buttons as the window has today.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <unistd.h>

namespace {

enum class Until
{
    Shown,
    Ready,
    Closed,
    Describe,
};

[[noreturn]] void report(int fd)
{
    const char up = 'u';
    const bool written = write(fd, &up, 1) == 1;
    _exit(written ? 0 : 4);
}

// "window x y width height" then "button x y width height enabled caption"
// a line for each button, in the order they were made.
[[noreturn]] void describe(int fd, const QWidget& window)
{
    QByteArray text = "window " + QByteArray::number(window.x()) + ' '
                      + QByteArray::number(window.y()) + ' ' + QByteArray::number(window.width())
                      + ' ' + QByteArray::number(window.height()) + '\n';
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const QRect r = button->geometry();
        text += "button " + QByteArray::number(r.x()) + ' ' + QByteArray::number(r.y()) + ' '
                + QByteArray::number(r.width()) + ' ' + QByteArray::number(r.height()) + ' '
                + (button->isEnabled() ? '1' : '0') + ' ' + button->text().toUtf8() + '\n';
    }
    const bool written = write(fd, text.constData(), size_t(text.size())) == text.size();
    _exit(written ? 0 : 4);
}

class FirstPaint final : public QObject
{
public:
    FirstPaint(QString window, int fd, Until until)
        : m_window(std::move(window))
        , m_fd(fd)
        , m_until(until)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_painted) {
            // The window and its children are painted and flushed in one
            // pass; the first other event comes after it.
            if (m_until == Until::Shown && event->type() != QEvent::Paint)
                report(m_fd);
            return false;
        }
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || widget->objectName() != m_window)
            return false;
        m_painted = true;
        if (m_until == Until::Describe)
            describe(m_fd, *widget);
        if (m_until == Until::Closed)
            QTimer::singleShot(0, widget, &QWidget::close);
        else
            QTimer::singleShot(0, [fd = m_fd] { report(fd); });
        return false;
    }

private:
    QString m_window;
    int m_fd;
    Until m_until;
    bool m_painted = false;
};

Until untilNamed(const QString& name)
{
    if (name == QLatin1String("ready"))
        return Until::Ready;
    if (name == QLatin1String("closed"))
        return Until::Closed;
    if (name == QLatin1String("describe"))
        return Until::Describe;
    return Until::Shown;
}

void install()
{
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue("KARTOVO_STARTUP_FD", &ok);
    if (!ok)
        return;
    QCoreApplication::instance()->installEventFilter(
        new FirstPaint(qEnvironmentVariable("KARTOVO_STARTUP_WINDOW"), fd,
                       untilNamed(qEnvironmentVariable("KARTOVO_STARTUP_UNTIL"))));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
