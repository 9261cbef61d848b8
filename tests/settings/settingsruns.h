#pragma once
// Runs of the chart program for the settings tests: each test function works
// in a scratch directory of its own, with scripted dialogs; a run starts as
// the program does and ends by closing the main bar, which saves the settings
// and unloads the other windows.

#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/lifecycle.h"
#include "shell/navimap.h"
#include "shell/printer.h"
#include "shell/windowregistry.h"
#include "tests/shell/fakedialogs.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

inline const QString settingsFileName = QStringLiteral("kartovo.cfg");

// The program's start: the main bar (shown when asked), then start-up.
inline void startRun(bool showBar = false)
{
    ActivationDispatcher::instance().reset();
    printer_testing::reset();
    chartState = ChartState{};
    if (showBar)
        showWindow(window<navimap>());
    else
        window<navimap>();
    startUp();
}

// Closes the main bar, then lets the bar go too.
inline void endRun()
{
    window<navimap>().close();
    delete &window<navimap>();
}

// The settings file's bytes; empty when there is none.
inline QByteArray fileBytes()
{
    QFile file(settingsFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void putFile(const QByteArray& bytes)
{
    QFile file(settingsFileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A scratch directory as current directory and scripted dialogs for one test
// function; at its end every window is unloaded and the caller's directory
// is current again.
class ScratchRun
{
public:
    ScratchRun()
        : m_previous(QDir::currentPath())
    {
        m_entered = dir.isValid() && QDir::setCurrent(dir.path());
    }
    ~ScratchRun()
    {
        unloadWindows();
        if (isLoaded<navimap>())
            delete &window<navimap>();
        QDir::setCurrent(m_previous);
    }
    ScratchRun(const ScratchRun&) = delete;
    ScratchRun& operator=(const ScratchRun&) = delete;

    bool entered() const { return m_entered; }

    QTemporaryDir dir;
    FakeDialogs dialogs;

private:
    QString m_previous;
    bool m_entered = false;
};
