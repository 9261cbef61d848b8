/*
 * Keeps one grid of projected whole-degree points, refilled in place for each new origin, and
 * counts the completed fills.
 */
#include "render/projectiontable.h"

#include "render/navmathlibrary.h"

namespace {
int fills = 0;
} // namespace

ProjectionTable& projectionTable()
{
    static ProjectionTable table;
    return table;
}

void fillProjectionTable(double originLat, double originLon)
{
    const CalcVectorFn calcVector = calcVectorRoutine();
    ProjectionTable& table = projectionTable();
    for (int lat = -90; lat <= 90; ++lat) {
        for (int lon = 0; lon <= 360; ++lon) {
            // The latitude is shifted to a row index: -90 goes to row 0, the equator to row 90, 90
            // to row 180.
            ProjectionTable::Cell& cell = table.at(lon, lat + 90);
            calcVector(originLat, originLon, lat, lon, &cell.x, &cell.y, &cell.dist);
        }
    }
    ++fills;
}

namespace projectiontable_testing {

int fillCount()
{
    return fills;
}

} // namespace projectiontable_testing
