// Filling the projection table through the loaded navigation-math library,
// against the same 65,341 grid points projected in-process. The library path
// should cost at most 1.2 times the in-process loop, and a fill under 20 ms.

#include "navmath/projectpoint.h"
#include "render/navmathlibrary.h"
#include "render/projectiontable.h"
#include "shell/chartstate.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

void setOrigin()
{
    chartState.originLat = 35.5;
    chartState.originLon = 139.75;
}

void BM_FillThroughLibrary(benchmark::State& state)
{
    setOrigin();
    calcVectorRoutine(); // load the library outside the timed loop
    for (auto _ : state) {
        fillProjectionTable();
        benchmark::DoNotOptimize(projectionTable().cells.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ProjectionTable::lonCount
                            * ProjectionTable::latCount);
}
BENCHMARK(BM_FillThroughLibrary)->Unit(benchmark::kMillisecond);

void BM_ProjectInProcess(benchmark::State& state)
{
    setOrigin();
    ProjectionTable& table = projectionTable();
    for (auto _ : state) {
        const double originLat = chartState.originLat;
        const double originLon = chartState.originLon;
        for (int lat = -90; lat <= 90; ++lat) {
            for (int lon = 0; lon <= 360; ++lon) {
                ProjectionTable::Cell& cell = table.at(lon, lat + 90);
                projectPoint(originLat, originLon, lat, lon, cell.x, cell.y, cell.dist);
            }
        }
        benchmark::DoNotOptimize(table.cells.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ProjectionTable::lonCount
                            * ProjectionTable::latCount);
}
BENCHMARK(BM_ProjectInProcess)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The library is looked for in the program's directory, which needs the
    // application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
