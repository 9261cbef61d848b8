#pragma once
// The chart model as the windows edit it: the one place where the windows
// and the settings load write what the drawing reads. The commands that draw
// take it from here whole (render/chartsettings.h). Besides the model the run
// keeps whether the projection table is filled for its origin and the font
// object the last printed drawing left.

#include "render/chartsettings.h"

#include <QFont>
#include <limits>

// The origin and range last confirmed with OK in the coordinate window, where
// Home in the Draw Box goes back to. Before any OK, the chart as it stood when
// the mouse or the keys first moved it.
struct ConfirmedEntry
{
    bool set = false;
    double originLat = 0;
    double originLon = 0;
    double heightDeg = 10;
    double widthDeg = 10 * 190 / 277.0;
};

struct ChartState : ChartSettings
{
    // The page is not measured yet: it is read through pageMetrics()
    // (shell/printer.h), which measures it at the first use.
    ChartState()
    {
        page = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    }

    bool tableStale = true; // the projection table is not filled for this origin
    QFont chartFont;        // the font of the surface last drawn on
    ConfirmedEntry confirmedEntry;
};

extern ChartState chartState;
