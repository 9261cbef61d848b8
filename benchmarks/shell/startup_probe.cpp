// Preloaded into a program started by bench_startup: tells the benchmark the
// moment the program's first window is on the screen, then ends the program.
// The program itself is neither changed nor rebuilt for it.
//
// KARTOVO_STARTUP_WINDOW names the window (its objectName); the moment is the
// end of its first paint, when the platform has been handed its pixels. One
// byte then goes to the file descriptor KARTOVO_STARTUP_FD and the process
// ends at once, without running its shut-down.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <unistd.h>

namespace {

class FirstPaint final : public QObject
{
public:
    FirstPaint(QString window, int fd)
        : m_window(std::move(window))
        , m_fd(fd)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_seen || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || widget->objectName() != m_window)
            return false;
        m_seen = true;
        // After the paint event and the flush of the window's pixels that
        // follows it in the same pass.
        QTimer::singleShot(0, [fd = m_fd] {
            const char up = 'u';
            const bool written = write(fd, &up, 1) == 1;
            _exit(written ? 0 : 4);
        });
        return false;
    }

private:
    QString m_window;
    int m_fd;
    bool m_seen = false;
};

void install()
{
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue("KARTOVO_STARTUP_FD", &ok);
    if (!ok)
        return;
    QCoreApplication::instance()->installEventFilter(
        new FirstPaint(qEnvironmentVariable("KARTOVO_STARTUP_WINDOW"), fd));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
