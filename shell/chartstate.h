#pragma once
// The chart model as the windows edit it: the one place where the windows
// and the settings load write what the drawing reads. The commands that draw
// take it from here whole (render/chartsettings.h). Besides the model the run
// keeps whether the projection table is filled for its origin and the font
// object the last printed drawing left.

#include "render/chartsettings.h"

#include <QFont>

struct ChartState : ChartSettings
{
    bool tableStale = true; // the projection table is not filled for this origin
    QFont chartFont;        // the font of the surface last drawn on
};

extern ChartState chartState;
