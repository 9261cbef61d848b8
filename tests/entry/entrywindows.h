#pragma once
// Brings the chart program up as it starts and drives its windows the way a
// user does: shown, made active, focus moved by Tab, by click or by code.

#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/lifecycle.h"
#include "shell/navimap.h"
#include "shell/printer.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Every window unloaded, the main bar too.
inline void unloadEverything()
{
    unloadWindows();
    if (isLoaded<navimap>())
        delete &window<navimap>();
    ActivationDispatcher::instance().reset();
}

// Start-up reads kartovo.cfg from the current directory: the tests work in a
// scratch directory of their own that never holds one when they start.
inline void enterScratchDirectory()
{
    static QTemporaryDir scratch;
    QDir::setCurrent(scratch.path());
    QFile::remove(QStringLiteral("kartovo.cfg"));
}

// A fresh start: every window but the main bar unloaded, the chart state as
// start-up leaves it, on the default 190 x 277 mm page, without settings file.
inline void freshStart()
{
    unloadEverything();
    enterScratchDirectory();
    printer_testing::reset();
    chartState = ChartState{};
    window<navimap>();
    startUp();
}

// Shows a window and waits until the platform has made it active, which runs
// its Activate. A window is opened from the main bar, so the bar is made active
// first, as it is when the user presses one of its buttons (the offscreen
// platform also keeps a hidden window as its focus window, and showing that
// window again would bring no change of the active window).
[[nodiscard]] inline bool showActive(QWidget& w)
{
    const auto shown = [](QWidget& target) {
        showWindow(target);
        return QTest::qWaitForWindowActive(&target)
               && ActivationDispatcher::instance().activeWindow() == &target;
    };
    QWidget& bar = window<navimap>();
    return (&w == &bar || shown(bar)) && shown(w);
}

// The window W shown and active, as the user finds it after opening it; a
// window that does not become active ends the test program, since nothing
// after it could be trusted.
template <class W>
W& shownActive()
{
    W& w = window<W>();
    if (!showActive(w))
        qFatal("the window %s did not become active", W::windowName);
    return w;
}

// Types into a field the way the user gets there with the keyboard.
inline void typeInto(QWidget& field, const QString& text)
{
    field.setFocus(Qt::TabFocusReason);
    QTest::keyClicks(&field, text);
}

// Leaves whatever has the focus for `next` by clicking it.
inline void clickOn(QWidget& next)
{
    QTest::mouseClick(&next, Qt::LeftButton);
}
