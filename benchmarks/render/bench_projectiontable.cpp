// Filling the projection table through the loaded navigation-math library,
// against the same 65,341 grid points projected in-process. The library path
// should cost at most 1.2 times the in-process loop, and a fill under 20 ms.
// Where PROJ is at hand, its spherical azimuthal equidistant projection of the
// same points is the outside yardstick for the in-process loop.

#include "navmath/projectpoint.h"
#include "render/navmathlibrary.h"
#include "render/projectiontable.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#ifdef KARTOVO_BENCH_PROJ
#include <proj.h>

#include <vector>
#endif

namespace {

// The chart origin of every run.
struct Origin
{
    double originLat = 35.5;
    double originLon = 139.75;
};
const Origin chartOrigin;

void BM_FillThroughLibrary(benchmark::State& state)
{
    calcVectorRoutine(); // load the library outside the timed loop
    for (auto _ : state) {
        fillProjectionTable(chartOrigin.originLat, chartOrigin.originLon);
        benchmark::DoNotOptimize(projectionTable().cells.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ProjectionTable::lonCount
                            * ProjectionTable::latCount);
}
BENCHMARK(BM_FillThroughLibrary)->Unit(benchmark::kMillisecond);

void BM_ProjectInProcess(benchmark::State& state)
{
    ProjectionTable& table = projectionTable();
    for (auto _ : state) {
        const double originLat = chartOrigin.originLat;
        const double originLon = chartOrigin.originLon;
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

#ifdef KARTOVO_BENCH_PROJ
// PROJ's aeqd about the same origin on a sphere, all grid points in one call
// (geographic degrees in, metres out), as a mapping library would be used.
void BM_ProjAeqd(benchmark::State& state)
{
    PJ_CONTEXT* context = proj_context_create();
    const std::string definition =
        "+proj=aeqd +R=6371000 +lat_0=" + std::to_string(chartOrigin.originLat)
        + " +lon_0=" + std::to_string(chartOrigin.originLon);
    PJ* projection = proj_create(context, definition.c_str());
    if (projection == nullptr) {
        state.SkipWithError("PROJ cannot make the aeqd projection");
        proj_context_destroy(context);
        return;
    }
    const size_t count = size_t(ProjectionTable::lonCount) * ProjectionTable::latCount;
    std::vector<double> x(count), y(count);
    for (auto _ : state) {
        state.PauseTiming();
        size_t i = 0;
        for (int lat = -90; lat <= 90; ++lat) {
            for (int lon = 0; lon <= 360; ++lon, ++i) {
                x[i] = proj_torad(lon);
                y[i] = proj_torad(lat);
            }
        }
        state.ResumeTiming();
        proj_trans_generic(projection, PJ_FWD, x.data(), sizeof(double), count, y.data(),
                           sizeof(double), count, nullptr, 0, 0, nullptr, 0, 0);
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ProjectionTable::lonCount
                            * ProjectionTable::latCount);
    proj_destroy(projection);
    proj_context_destroy(context);
}
BENCHMARK(BM_ProjAeqd)->Unit(benchmark::kMillisecond);
#endif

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
