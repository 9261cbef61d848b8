#pragma once
// One place hands out the program's windows. A window is created, hidden, the
// first time it is referred to and stays loaded until shut-down, when the
// windows are unloaded in a fixed order. A window the user closes (the Draw
// Box) is unloaded and created afresh at its next reference.
//
// A window class names itself with `static constexpr char windowName[]`, which
// also becomes its objectName.

#include <QPointer>
#include <QString>
#include <QWidget>

namespace windowregistry_detail {
QPointer<QWidget>& slot(const QString& name);
// A window just created: it is kept on a screen whenever it is shown.
void created(QWidget& window);
} // namespace windowregistry_detail

template <class W>
W& window()
{
    QPointer<QWidget>& slot = windowregistry_detail::slot(QString::fromLatin1(W::windowName));
    if (!slot) {
        W* created = new W;
        created->setObjectName(QString::fromLatin1(W::windowName));
        windowregistry_detail::created(*created);
        slot = created;
    }
    return static_cast<W&>(*slot);
}

template <class W>
bool isLoaded()
{
    return !windowregistry_detail::slot(QString::fromLatin1(W::windowName)).isNull();
}

// Unloads every window but the main window: first those of the shut-down
// order (axisinput, drawbox, setting, optionbox, Filedialog, airportlist,
// vorlist, ndblist), then any other.
void unloadWindows();

// Shows a window modeless: made visible, or brought to the front when it is.
void showWindow(QWidget& window);

// A window whose title bar would lie outside every screen (a position from
// the settings file of another screen layout, or one no screen ever had) is
// moved onto the nearest screen, whole where it fits; a window with enough of
// its title bar on a screen to take hold of it keeps its position exactly.
// Every window handed out above gets this when it is shown.
void keepOnScreen(QWidget& window);
