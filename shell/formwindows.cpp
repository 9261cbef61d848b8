#include "shell/formwindows.h"

#include "shell/twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

QHash<QString, QPointer<QWidget>>& loadedWindows()
{
    static QHash<QString, QPointer<QWidget>> windows;
    return windows;
}

// Set-ups waiting for windows not loaded yet, by window name, in order.
QHash<QString, std::vector<std::function<void(QWidget&)>>>& waitingSetUps()
{
    static QHash<QString, std::vector<std::function<void(QWidget&)>>> setUps;
    return setUps;
}

// The title bar of a window not yet shown (its frame is not known yet):
// 23 pixels at 96 DPI.
constexpr double TITLE_BAR_TWIPS = 345;
// Enough of a title bar to take hold of it, in pixels.
constexpr int GRIP_WIDTH = 32;
constexpr int GRIP_HEIGHT = 8;

// The window's outer rectangle where it is to appear. Its position is pos():
// until the platform has placed a window that was moved before it was shown,
// the frame geometry is reckoned from a client area that is not yet where
// it will be.
QRect outerRect(const QWidget& window)
{
    return {window.pos(), window.frameGeometry().size()};
}

// The band of the window's title bar, in screen pixels.
QRect titleBar(const QWidget& window)
{
    const QRect outer = outerRect(window);
    const int frameTop = window.frameGeometry().height() - window.geometry().height();
    const int height = std::max(frameTop, twipsToPixels(TITLE_BAR_TWIPS));
    return {outer.left(), outer.top(), outer.width(), height};
}

bool canBeTakenHold(const QRect& bar, const QRect& screen)
{
    const QRect shown = bar.intersected(screen);
    return shown.width() >= std::min(bar.width(), GRIP_WIDTH)
           && shown.height() >= std::min(bar.height(), GRIP_HEIGHT) && !shown.isEmpty();
}

// Squared distance between two rectangles, 0 when they meet; in doubles, as
// positions from a settings file reach far beyond any screen.
double distance(const QRect& a, const QRect& b)
{
    const double dx = std::max({0.0, double(b.left()) - a.right(), double(a.left()) - b.right()});
    const double dy = std::max({0.0, double(b.top()) - a.bottom(), double(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

// Within [low, high - size], or at low when the size does not fit.
int clampInto(int position, int size, int low, int high)
{
    return std::max(low, std::min(position, high - size));
}

class ScreenKeeper final : public QObject
{
public:
    // Made once and kept to the end of the program, past the application
    // object.
    static ScreenKeeper& instance()
    {
        static auto* keeper = new ScreenKeeper;
        return *keeper;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes before the platform shows the window, so the
        // window appears where it is placed here.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* shownWindow = static_cast<QWidget*>(watched);
            if (shownWindow->isWindow())
                keepOnScreen(*shownWindow);
        }
        return false;
    }
};

} // namespace

namespace formwindows_detail {

QPointer<QWidget>& slot(const QString& name)
{
    return loadedWindows()[name];
}

void created(const QString& name, QWidget& window)
{
    window.installEventFilter(&ScreenKeeper::instance());
    const auto waiting = waitingSetUps().find(name);
    if (waiting == waitingSetUps().end())
        return;
    const std::vector<std::function<void(QWidget&)>> setUps = std::move(*waiting);
    waitingSetUps().erase(waiting);
    for (const auto& setUp : setUps)
        setUp(window);
}

void setAside(const QString& name, std::function<void(QWidget&)> setUp)
{
    waitingSetUps()[name].push_back(std::move(setUp));
}

} // namespace formwindows_detail

void unloadWindowsInOrder(const QStringList& firstInOrder, const QString& mainWindow)
{
    waitingSetUps().clear();
    QHash<QString, QPointer<QWidget>>& windows = loadedWindows();
    QStringList order = firstInOrder;
    for (auto it = windows.cbegin(); it != windows.cend(); ++it)
        if (!order.contains(it.key()) && it.key() != mainWindow)
            order.append(it.key());

    for (const QString& name : order) {
        const auto it = windows.find(name);
        if (it == windows.end())
            continue;
        delete it->data();
        windows.erase(it);
    }
}

void showWindow(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

void keepOnScreen(QWidget& window)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    const QRect bar = titleBar(window);
    const QScreen* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const QScreen* screen : screens) {
        if (canBeTakenHold(bar, screen->geometry()))
            return;
        const double d = distance(bar, screen->geometry());
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = screen;
        }
    }
    const QRect area = nearest->availableGeometry();
    const QRect frame = outerRect(window);
    window.move(clampInto(frame.left(), frame.width(), area.left(), area.right() + 1),
                clampInto(frame.top(), frame.height(), area.top(), area.bottom() + 1));
}
