#pragma once
// One place hands out a program's windows. A window is created, hidden, the
// first time it is referred to and stays loaded until shut-down, when the
// windows are unloaded in the program's order. A window the user closes (one
// deleted on close) is unloaded and created afresh at its next reference.
//
// A window class names itself with `static constexpr char windowName[]`, which
// also becomes its objectName.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace formwindows_detail {
QPointer<QWidget>& slot(const QString& name);
// A window just created and handed out: it is kept on a screen whenever it
// is shown, and gets what was set aside for it.
void created(const QString& name, QWidget& window);
void setAside(const QString& name, std::function<void(QWidget&)> setUp);
} // namespace formwindows_detail

template <class W>
W& window()
{
    const QString name = QString::fromLatin1(W::windowName);
    QPointer<QWidget>& slot = formwindows_detail::slot(name);
    if (!slot) {
        W* created = new W;
        created->setObjectName(name);
        slot = created;
        formwindows_detail::created(name, *created);
    }
    return static_cast<W&>(*formwindows_detail::slot(name));
}

template <class W>
bool isLoaded()
{
    return !formwindows_detail::slot(QString::fromLatin1(W::windowName)).isNull();
}

// Does `setUp` to the window W: now when it is loaded, else the moment it is
// loaded, so that nothing is loaded only to be set. Whoever refers to the
// window finds it set up; set-ups waiting for the same window are done in
// the order they came. Set-ups for a window that was not loaded by
// shut-down are dropped with the windows.
template <class W>
void whenLoaded(std::function<void(W&)> setUp)
{
    if (isLoaded<W>()) {
        setUp(window<W>());
        return;
    }
    formwindows_detail::setAside(
        QString::fromLatin1(W::windowName),
        [setUp = std::move(setUp)](QWidget& w) { setUp(static_cast<W&>(w)); });
}

// Unloads every window but `mainWindow`: first those named in `firstInOrder`,
// in that order, then any other. Set-ups still waiting are dropped.
void unloadWindowsInOrder(const QStringList& firstInOrder, const QString& mainWindow);

// Shows a window modeless: made visible, or brought to the front when it is.
void showWindow(QWidget& window);

// A window whose title bar would lie outside every screen (a position kept
// from another screen layout, or one no screen ever had) is
// moved onto the nearest screen, whole where it fits; a window with enough of
// its title bar on a screen to take hold of it keeps its position exactly.
// Every window handed out above gets this when it is shown.
void keepOnScreen(QWidget& window);
