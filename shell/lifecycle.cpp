#include "shell/lifecycle.h"

#include "shell/chartstate.h"
#include "shell/printer.h"
#include "shell/windowregistry.h"

void startUp()
{
    readPageMetrics();
    chartState.heightDeg = 10;
    chartState.widthDeg = chartState.heightDeg * chartState.pageWidthMm / chartState.pageHeightMm;
    chartState.tableStale = true;
}

void shutDown()
{
    unloadWindows();
}
