#pragma once
// Brings the chart program up afresh for the drawing tests and gives it the
// chart most of them draw.

#include "navdata/picklist.h"
#include "render/projectiontable.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/formwindows.h"
#include "shell/lifecycle.h"
#include "shell/navimap.h"
#include "shell/printer.h"
#include "shell/windowregistry.h"

// Every window unloaded, the main bar made again and shown, the chart state
// and the printer as start-up leaves them.
inline void restartChartProgram()
{
    unloadWindows();
    delete &window<navimap>();
    ActivationDispatcher::instance().reset();
    printer_testing::reset();
    chartState = ChartState{};
    showWindow(window<navimap>());
    startUp();
}

// The origin as a confirmed one leaves it: the table filled for it and the
// drawing buttons enabled.
inline void confirmOriginAt(double lat, double lon)
{
    chartState.originLat = lat;
    chartState.originLon = lon;
    fillProjectionTable(chartState.originLat, chartState.originLon);
    chartState.tableStale = false;
    enableDrawingButtons();
}

// An origin confirmed at 35 N 139 E, with an airport and a VOR picked.
inline void pickHanedaAndSpens()
{
    confirmOriginAt(35, 139);
    airportlist& airports = window<airportlist>();
    airports.appendToAll({{"HND\r\nHaneda", "35.5533", "139.7811"}});
    moveAllToPicked(airports);
    vorlist& vors = window<vorlist>();
    vors.appendToAll({{"SPENS", "35.2", "139.1"}});
    moveAllToPicked(vors);
}
