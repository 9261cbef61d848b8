// The Draw Box's answer to a pointer resting on the chart: the symbol under it
// among 100,000 drawn, through the index the drawing leaves behind. The first
// tooltip after a drawing builds the index; the following ones only search.

#include "render/chartnavigation.h"
#include "render/navaidplot.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

// The chart of a 190 x 277 mm page in a Draw Box of 718 x 1047 pixels.
ChartPlacement placement()
{
    return {QRectF(0, 0, 718, 1047), ChartFrame{3.43, 5, -3.43, -5}, 35.5, 139.8};
}

std::vector<DrawnSymbol> drawnSymbols(int count)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(-3.43, 3.43), y(-5, 5);
    std::vector<DrawnSymbol> drawn;
    for (int i = 0; i < count; ++i)
        drawn.push_back({QPointF(x(random), y(random)), i % 3, i / 3});
    return drawn;
}

constexpr double RADIUS = 2 * 1047 / 277.0; // 2 mm of the page

void BM_FirstTooltip(benchmark::State& state)
{
    const std::vector<DrawnSymbol> drawn = drawnSymbols(int(state.range(0)));
    const ChartPlacement chart = placement();
    for (auto _ : state) {
        const SymbolIndex index = symbolIndex(chart, drawn, RADIUS);
        benchmark::DoNotOptimize(index.nearest({359, 523}, RADIUS));
    }
}
BENCHMARK(BM_FirstTooltip)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Tooltip(benchmark::State& state)
{
    const SymbolIndex index = symbolIndex(placement(), drawnSymbols(int(state.range(0))), RADIUS);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(0, 718), y(0, 1047);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.nearest({x(random), y(random)}, RADIUS));
}
BENCHMARK(BM_Tooltip)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
