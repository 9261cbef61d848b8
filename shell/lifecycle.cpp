#include "shell/lifecycle.h"

#include "entry/axisinput.h"
#include "entry/setting.h"
#include "numtext/numtext.h"
#include "settings/settings.h"
#include "shell/chartstate.h"
#include "shell/printer.h"
#include "shell/windowregistry.h"

#include <QLineEdit>

namespace {

// The number in a field of the coordinate window. A window not loaded yet
// would come up holding `initial`, so start-up does not load it for that:
// it stays unloaded until it is shown or the settings load refers to it.
double coordinateField(QLineEdit* axisinput::*field, const char* initial)
{
    return leadingNumber(isLoaded<axisinput>() ? (window<axisinput>().*field)->text()
                                               : QString::fromLatin1(initial));
}

} // namespace

void startUp()
{
    readPageMetrics();

    // The coordinate window's initial texts; its North/East options are not
    // applied.
    chartState.originLat = coordinateField(&axisinput::Tlat, axisinput::INITIAL_LATITUDE);
    chartState.originLon = coordinateField(&axisinput::Tlon, axisinput::INITIAL_LONGITUDE);
    chartState.heightDeg = coordinateField(&axisinput::Ttakasa, axisinput::INITIAL_HEIGHT);
    chartState.widthDeg = chartState.heightDeg * chartState.pageWidthMm / chartState.pageHeightMm;
    chartState.tableStale = true;

    // May replace origin and range and select other buttons in the windows.
    loadSettings();

    // Read after the settings load, which may have selected other buttons.
    // The draw-settings window, when the load did not refer to it, would
    // come up with its initial buttons.
    if (isLoaded<setting>()) {
        const setting& settings = window<setting>();
        chartState.gridStepDeg = settings.selectedGridStep();
        chartState.auxDivision = settings.selectedAuxDivision();
    } else {
        chartState.gridStepDeg = GRID_STEPS[setting::INITIAL_LINE_INTERVAL];
        chartState.auxDivision = AUX_DIVISIONS[setting::INITIAL_AUX_DIVISION];
    }
}

void shutDown()
{
    // Before any window is unloaded: the save reads their controls.
    saveSettings();
    unloadWindows();
}
