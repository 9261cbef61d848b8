#include "shell/lifecycle.h"

#include "entry/axisinput.h"
#include "entry/setting.h"
#include "numtext/numtext.h"
#include "render/navmathlibrary.h"
#include "settings/settings.h"
#include "shell/chartstate.h"
#include "shell/dialogs.h"
#include "shell/printer.h"
#include "shell/windowregistry.h"

#include <QLineEdit>

void startUp()
{
    // The navigation-math library is loaded at its first use, after this; a
    // library or routine it lacks is reported in a message box.
    setNavMathFailureReport([](const QString& message) {
        dialogs().message(nullptr, message, QStringLiteral("Kartovo"));
    });
    readPageMetrics();

    // The coordinate window is loaded here, hidden, and still holds its initial
    // texts; its North/East options are not applied.
    const axisinput& coordinate = window<axisinput>();
    chartState.originLat = leadingNumber(coordinate.Tlat->text());
    chartState.originLon = leadingNumber(coordinate.Tlon->text());
    chartState.heightDeg = leadingNumber(coordinate.Ttakasa->text());
    chartState.widthDeg = chartState.heightDeg * chartState.pageWidthMm / chartState.pageHeightMm;
    chartState.tableStale = true;

    // May replace origin and range and select other buttons in the windows.
    loadSettings();

    // Read after the settings load, which may have selected other buttons.
    const setting& settings = window<setting>();
    chartState.gridStepDeg = settings.selectedGridStep();
    chartState.auxDivision = settings.selectedAuxDivision();
}

void shutDown()
{
    // Before any window is unloaded: the save reads their controls.
    saveSettings();
    unloadWindows();
}
