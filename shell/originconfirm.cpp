/*
 * Stores the point, then fills the projection table from it; only after the fill is the table
 * marked current and drawing enabled.
 */
#include "shell/originconfirm.h"

#include "render/projectiontable.h"
#include "shell/chartstate.h"
#include "shell/hourglass.h"
#include "shell/navimap.h"

void confirmOrigin(QWidget& window, double lat, double lon, const QString& label)
{
    chartState.originLabel = label;
    chartState.originLat = lat;
    chartState.originLon = lon;
    const Hourglass hourglass(window);
    fillProjectionTable(chartState.originLat, chartState.originLon);
    chartState.tableStale = false;
    enableDrawingButtons();
}
