// The base map's cost, against the same chart without it in the same run.
//
// - BM_Chart/<range>/<base map>: the drawing steps of Display on the Draw
//   Box's image through the painting surface (anti-aliased): base map when
//   asked, graticule with a 1-degree grid (and, in the ".../aux" cases,
//   auxiliary lines every 10 minutes), 1,000 navaids with leaders and labels.
//   Targets: with the base map at most 1.5 x without it on a 10-degree chart
//   about Tokyo, at most 2 x on the whole earth (height 360).
// - BM_FirstRead: reading and decoding the shipped file, as the first chart
//   drawn with the base map does; target under 100 ms.

#include "benchmarks/render/navaidvector.h"
#include "navmath/projectpoint.h"
#include "numtext/numtext.h"
#include "render/basemap.h"
#include "render/chartframe.h"
#include "render/graticule.h"
#include "render/navaidplot.h"
#include "render/navmathlibrary.h"
#include "render/paintersurface.h"
#include "render/projectiontable.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <array>
#include <benchmark/benchmark.h>
#include <random>
#include <span>
#include <vector>

namespace {

constexpr double PAGE_W_MM = 190, PAGE_H_MM = 277;
constexpr double ORIGIN_LAT = 35.6, ORIGIN_LON = 139.8;
const QString BASE_MAP_PATH = QStringLiteral(KARTOVO_DATA_DIR "/basemap.kbm");

// 1,000 navaids spread over the 10-degree chart.
const NavaidVector& navaids()
{
    static const NavaidVector list = [] {
        NavaidVector v;
        std::mt19937 random(7);
        std::uniform_real_distribution<double> lat(31, 40), lon(136.5, 143);
        for (int i = 0; i < 1000; ++i)
            v.entries.push_back({QStringLiteral("NAV%1\r\n%2").arg(i).arg(100 + i % 900),
                                 decimalText(lat(random)), decimalText(lon(random))});
        v.numbered();
        return v;
    }();
    return list;
}

// The Draw Box's image of the page at 96 dpi: a millimetre of the page a point.
QImage boxImage()
{
    QImage image(qRound(PAGE_W_MM * 96 / 72), qRound(PAGE_H_MM * 96 / 72), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(96 / 0.0254));
    image.setDotsPerMeterY(qRound(96 / 0.0254));
    return image;
}

void BM_Chart(benchmark::State& state, double heightDeg, bool baseMap, std::int16_t aux)
{
    fillProjectionTable(ORIGIN_LAT, ORIGIN_LON);
    QString error;
    const BaseMapData* data = loadedBaseMap(BASE_MAP_PATH, &error);
    if (!data) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const double widthDeg = heightDeg * PAGE_W_MM / PAGE_H_MM;
    const ChartFrame frame = computeFrame(heightDeg, widthDeg, OriginPosition::Center);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    QImage image = boxImage();
    const NavaidFormat format;
    const std::array<NavaidKindDrawing, 1> kinds{NavaidKindDrawing{navaids(), format}};
    for (auto _ : state) {
        PainterSurface surface(image, font);
        surface.cls();
        setDrawBoxScale(surface, frame, heightDeg, widthDeg);
        if (baseMap)
            drawBaseMap(surface, frame, ORIGIN_LAT, ORIGIN_LON, *data);
        surface.setFontTransparent(false);
        drawGraticule(surface, frame, GraticuleOptions{1, aux, EdgeLabels{}}, projectionTable(),
                      hanteiRoutine());
        surface.setFontTransparent(true);
        const ChartView view{ORIGIN_LAT, ORIGIN_LON, heightDeg, heightDeg / PAGE_H_MM, font};
        drawNavaids(surface, frame, view, kinds);
    }
}

void BM_FirstRead(benchmark::State& state)
{
    for (auto _ : state) {
        basemap_testing::forget();
        benchmark::DoNotOptimize(loadedBaseMap(BASE_MAP_PATH));
    }
    state.counters["bytes"] = double(QFile(BASE_MAP_PATH).size());
}

} // namespace

BENCHMARK_CAPTURE(BM_Chart, ten / plain, 10.0, false, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, ten / basemap, 10.0, true, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, ten / plain / aux, 10.0, false, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, ten / basemap / aux, 10.0, true, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, earth / plain, 360.0, false, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, earth / basemap, 360.0, true, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, hundredtwenty / plain, 120.0, false, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, hundredtwenty / basemap, 120.0, true, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
