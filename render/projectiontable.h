#pragma once
// The projected position of every whole-degree grid point of the earth for the
// current chart origin. Filled once per origin; every drawing reads it instead
// of projecting the grid again.

#include <array>

struct ProjectionTable
{
    static constexpr int lonCount = 361; // longitude index 0..360, degrees east
    static constexpr int latCount = 181; // latitude index 0..180, latitude + 90

    struct Cell
    {
        double x = 0;    // chart x, east positive
        double y = 0;    // chart y, north positive
        double dist = 0; // angular distance from the origin, degrees
    };

    // Row-major by latitude, as the graticule walks it.
    std::array<Cell, lonCount * latCount> cells{};

    const Cell& at(int lonIndex, int latIndex) const
    {
        return cells[latIndex * lonCount + lonIndex];
    }
    Cell& at(int lonIndex, int latIndex) { return cells[latIndex * lonCount + lonIndex]; }
};

// The one table of the run.
ProjectionTable& projectionTable();

// Fills the table for an origin through the library's calc_vector: latitude
// -90..90 in the outer loop, longitude 0..360 in the inner loop.
void fillProjectionTable(double originLat, double originLon);

namespace projectiontable_testing {
// How many times the table has been filled since the program started.
int fillCount();
} // namespace projectiontable_testing
