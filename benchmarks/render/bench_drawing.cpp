// Drawing a chart on the Draw Box, against a floor measured in the same run.
//
// - BM_Chart: the Display command's drawing (displayChart) on the Draw Box at
//   the size the window takes from the printer's page: set-up, the pass over
//   pending window events, the drawing and the window's repaint.
// - BM_Floor: the lines, circles and texts that Display drew, painted
//   straight with QPainter on an image of the same size, batched as the chart
//   batches them, without any chart logic.
// - BM_SurfaceReplay: the same primitives through the painting surface: what
//   the surface costs over bare QPainter.
// - BM_DrawOnly: the drawing steps alone on a surface of a fixed page (190 x
//   277 mm), the figure this benchmark gave before it went through Display.
//
// BM_Chart also draws the 10-degree chart and the whole earth with the base
// map ("Base map" ticked; the others have it clear): at most 1.5 x and 2 x
// the same Display without it.
//
// Targets: a 10-degree chart with 1-degree grid, auxiliary lines every 10
// minutes and 1,000 picked navaids under 30 ms; the whole earth (height 360)
// with the same grid under 400 ms; each at most 3 times its floor. A
// 120-degree chart with the 1-degree grid and no auxiliary lines shows what
// choosing among its 600 edge values costs next to its 20,000 lines.
// Lines and text are anti-aliased, in the chart as in its floor.
//
// - BM_PlanningLayers: the Display of ten_degrees_1000_navaids with a route of
//   ten legs, isogonic lines and range rings every 50 NM, against the same
//   Display without them, each timed in turn in the same loop. Target: at
//   most 1.2 times the chart without them (x_plain). The isogonic lines of
//   one origin, frame and date are traced once and kept, as at every Display
//   after the first.
//
// To profile one of them alone: valgrind --tool=callgrind
// --toggle-collect='*displayMeasured*' (or '*paintFloor*') bench_drawing
// --benchmark_filter=BM_Chart/ten.

#include "benchmarks/render/navaidvector.h"
#include "entry/setting.h"
#include "navdata/picklist.h"
#include "navmath/projectpoint.h"
#include "numtext/numtext.h"
#include "render/chartcommands.h"
#include "render/chartframe.h"
#include "render/drawbox.h"
#include "render/drawingsurface.h"
#include "render/graticule.h"
#include "render/navaidplot.h"
#include "render/navmathlibrary.h"
#include "render/paintersurface.h"
#include "render/projectiontable.h"
#include "shell/chartstate.h"
#include "shell/navimap.h"
#include "shell/printer.h"
#include "shell/twips.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <variant>
#include <vector>

namespace {

constexpr double PAGE_W_MM = 190, PAGE_H_MM = 277;

// The Draw Box image: the page at 20 twips a millimetre, less the frame.
QImage drawBoxImage()
{
    const QSize size(twipsToPixels(PAGE_W_MM * 20 - 120), twipsToPixels(PAGE_H_MM * 20 - 465));
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(96 / 0.0254));
    image.setDotsPerMeterY(qRound(96 / 0.0254));
    image.fill(Qt::white);
    return image;
}

QFont boxFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    return font;
}

// 1,000 navaids spread over the 10-degree chart about 35 N 139 E.
const NavaidVector& thousandNavaids()
{
    static const NavaidVector list = [] {
        NavaidVector v;
        std::mt19937 random(7);
        std::uniform_real_distribution<double> lat(30.5, 39.5), lon(135.5, 142.5);
        for (int i = 0; i < 1000; ++i)
            v.entries.push_back({QStringLiteral("NAV%1\r\n%2").arg(i).arg(100 + i % 900),
                                 decimalText(lat(random)), decimalText(lon(random))});
        v.numbered();
        return v;
    }();
    return list;
}

struct Chart
{
    double heightDeg;
    bool navaids;
    std::int16_t auxDivision = 6;
    bool baseMap = false; // "Base map" ticked
    // The boxes a new user finds ticked beyond the plain chart ("Keep labels
    // apart", symbols per kind, hemisphere letters, the round scale bar, the
    // fitted grid, the title block) as they come; clear, the chart is the one
    // the floor draws.
    bool firstRun = false;
};

void prepare(const Chart& chart)
{
    chartState = ChartState{};
    chartState.originLat = 35;
    chartState.originLon = 139;
    chartState.heightDeg = chart.heightDeg;
    chartState.widthDeg = chart.heightDeg * PAGE_W_MM / PAGE_H_MM;
    chartState.page = {PAGE_H_MM, PAGE_W_MM};
    fillProjectionTable(chartState.originLat, chartState.originLon);
}

// What displayChart draws after its set-up, on any surface.
void drawOn(DrawingSurface& surface, const Chart& chart)
{
    const ChartFrame frame =
        computeFrame(chartState.heightDeg, chartState.widthDeg, OriginPosition::Center);
    surface.cls();
    chartState.chartFont = surface.font();
    setDrawBoxScale(surface, frame, chartState.heightDeg, chartState.widthDeg);
    surface.setFontTransparent(false);
    drawGraticule(surface, frame, GraticuleOptions{1, chart.auxDivision, EdgeLabels{}},
                  projectionTable(), hanteiRoutine());
    surface.setFontTransparent(true);
    if (chart.navaids) {
        const NavaidFormat format;
        const std::array<NavaidKindDrawing, 1> kinds{NavaidKindDrawing{thousandNavaids(), format}};
        const ChartView view{chartState.originLat, chartState.originLon, chartState.heightDeg,
                             chartState.printScale(), chartState.chartFont};
        drawNavaids(surface, frame, view, kinds);
    }
}

// A surface that keeps the device positions of what is drawn in its area of
// an image, for the floor, and where the painting surface would start a new
// batch of lines.
class CapturingSurface final : public DrawingSurface
{
public:
    // The painting surface's largest batch of lines.
    static constexpr std::size_t LINE_BATCH = 4096;

    struct Line
    {
        QLineF line;
        bool dotted;
        bool startsBatch;
    };
    struct Circle
    {
        QPointF centre;
        double radius;
        bool dotted;
    };
    struct Text
    {
        QString text;
        QPointF topLeft;
        QFont font;
        bool opaque;
    };
    using Op = std::variant<Line, Circle, Text>;
    std::vector<Op> ops;

    CapturingSurface(const QImage& image, const QRect& area, const QFont& font)
        : DrawingSurface(QSizeF(area.size()),
                         QSizeF(area.width() * 1000.0 / image.dotsPerMeterX(),
                                area.height() * 1000.0 / image.dotsPerMeterY()),
                         font)
        , m_image(image)
        , m_metrics(font, &m_image)
    {}

protected:
    void clearDevice() override
    {
        ops.clear();
        m_pending = 0;
    }
    void drawLine(double x1, double y1, double x2, double y2) override
    {
        ops.emplace_back(Line{QLineF(deviceX(x1), deviceY(y1), deviceX(x2), deviceY(y2)),
                              drawStyle() == DrawStyle::Dot, m_pending == 0});
        if (++m_pending >= LINE_BATCH)
            m_pending = 0;
    }
    void drawCircle(double x, double y, double radius) override
    {
        ops.emplace_back(Circle{QPointF(deviceX(x), deviceY(y)), std::abs(deviceLengthX(radius)),
                                drawStyle() == DrawStyle::Dot});
        m_pending = 0;
    }
    void drawTextLine(QStringView text, double x, double y) override
    {
        ops.emplace_back(
            Text{text.toString(), QPointF(deviceX(x), deviceY(y)), font(), !fontTransparent()});
        m_pending = 0;
    }
    double deviceTextWidth(QStringView text) const override
    {
        return m_metrics.horizontalAdvance(text.toString());
    }
    double deviceLineHeight() const override { return m_metrics.height(); }
    void fontChanged() override
    {
        m_metrics = QFontMetricsF(font(), &m_image);
        m_pending = 0;
    }
    void penChanging() override { m_pending = 0; }

private:
    QImage m_image;
    QFontMetricsF m_metrics;
    std::size_t m_pending = 0;
};

// The program as a Display finds it: origin 35 N 139 E confirmed, table
// filled, the chart's range, grid and auxiliary lines set, and the 1,000
// navaids picked as airports when the chart has them. The Draw Box is shown
// and takes its size from the printer's page.
drawbox& programFor(const Chart& chart, const QList<NavaidEntry>* picked = nullptr)
{
    unloadWindows();
    chartState = ChartState{};
    showWindow(window<navimap>());
    readPageMetrics();
    chartState.originLat = 35;
    chartState.originLon = 139;
    chartState.heightDeg = chart.heightDeg;
    chartState.widthDeg = chart.heightDeg * chartState.page.widthMm / chartState.page.heightMm;
    chartState.gridStepDeg = 1;
    chartState.auxDivision = chart.auxDivision;
    fillProjectionTable(chartState.originLat, chartState.originLon);
    chartState.tableStale = false;
    if (picked) {
        airportlist& airports = window<airportlist>();
        airports.appendToAll(*picked);
        moveAllToPicked(airports);
    } else if (chart.navaids) {
        QList<NavaidEntry> entries;
        const NavaidVector& navaids = thousandNavaids();
        for (const auto& [label, lat, lon] : navaids.entries)
            entries.push_back({label, lat, lon});
        airportlist& airports = window<airportlist>();
        airports.appendToAll(entries);
        moveAllToPicked(airports);
    }
    setting& settings = window<setting>();
    settings.ckbasemap->setChecked(chart.baseMap);
    if (!chart.firstRun)
        for (QCheckBox* added : {settings.ckapart, settings.cksymbols, settings.ckhemisphere,
                                 settings.ckroundscale, settings.ckfitgrid, settings.cktitle})
            added->setChecked(false);
    drawbox& box = window<drawbox>();
    showWindow(box);
    displayChart(box);
    return box;
}

// One measured Display, apart so that a profiler can be limited to it
// (valgrind --toggle-collect='*displayMeasured*').
[[gnu::noinline]] void displayMeasured(drawbox& box)
{
    displayChart(box);
}

// The Display command's drawing, as the Draw Box runs it at its activation:
// set-up for the page, the pass over pending window events, the drawing into
// a fresh image at the window's size and the window's repaint from it.
void BM_Chart(benchmark::State& state, Chart chart)
{
    drawbox& box = programFor(chart);
    for (auto _ : state) {
        displayMeasured(box);
        benchmark::ClobberMemory();
    }
    state.counters["width"] = box.width();
    state.counters["height"] = box.height();
}

// The drawing alone on a PainterSurface of the page's size, without the
// command around it: the figure measured before the chart went through
// Display, kept for comparison.
void BM_DrawOnly(benchmark::State& state, Chart chart)
{
    prepare(chart);
    QImage image = drawBoxImage();
    for (auto _ : state) {
        PainterSurface surface(image, boxFont());
        drawOn(surface, chart);
        surface.endDoc();
        benchmark::ClobberMemory();
    }
}

// What a Display draws, kept by the surface the command is handed, with the
// part of the Draw Box image it draws on.
struct Captured
{
    std::shared_ptr<CapturingSurface> surface;
    QSize imageSize;
    QRect area;
    int dotsPerMeterX = 0, dotsPerMeterY = 0;
};

Captured captureDisplay(drawbox& box)
{
    Captured captured;
    chartcommands_testing::setSurfaceMaker(
        [&captured](QPaintDevice& device, const QRect& area, const QFont& font) {
            auto& image = static_cast<QImage&>(device);
            captured = {std::make_shared<CapturingSurface>(image, area, font), image.size(), area,
                        image.dotsPerMeterX(), image.dotsPerMeterY()};
            return std::shared_ptr<DrawingSurface>(captured.surface);
        });
    displayChart(box);
    chartcommands_testing::setSurfaceMaker(nullptr);
    return captured;
}

// The same primitives straight with QPainter on an image of the Draw Box's
// size, as the painting surface draws them: the image cleared, anti-aliased,
// clipped to the chart's area; the lines batched with drawLines (a batch ends
// where a circle or a text comes between, where the pen changes, and at 4,096
// lines), each line and circle half a pixel off so that it covers whole
// pixels; the pen and the font set only when they change.
[[gnu::noinline]] void paintFloor(const Captured& captured, std::vector<QLineF>& batch)
{
    static const QPen solid = [] {
        QPen pen(Qt::black);
        pen.setWidthF(1);
        return pen;
    }();
    static const QPen dotted = [] {
        QPen pen = solid;
        pen.setStyle(Qt::DotLine);
        return pen;
    }();
    const QPointF half(0.5, 0.5);

    QImage image(captured.imageSize, QImage::Format_RGB32);
    image.setDotsPerMeterX(captured.dotsPerMeterX);
    image.setDotsPerMeterY(captured.dotsPerMeterY);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(captured.area);
    painter.translate(captured.area.topLeft());
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(captured.area.size())), Qt::white);
    int pen = -1;
    const auto usePen = [&](bool dot) {
        if (pen != int(dot)) {
            painter.setPen(dot ? dotted : solid);
            pen = int(dot);
        }
    };
    const auto flush = [&] {
        if (batch.empty())
            return;
        painter.drawLines(batch.data(), int(batch.size()));
        batch.clear();
    };
    std::optional<QFont> font;
    std::optional<QFontMetricsF> metrics;
    for (const CapturingSurface::Op& op : captured.surface->ops) {
        if (const auto* line = std::get_if<CapturingSurface::Line>(&op)) {
            if (line->startsBatch) {
                flush();
                usePen(line->dotted);
            }
            batch.emplace_back(line->line.translated(half));
            continue;
        }
        flush();
        if (const auto* circle = std::get_if<CapturingSurface::Circle>(&op)) {
            usePen(circle->dotted);
            painter.drawEllipse(circle->centre + half, circle->radius, circle->radius);
        } else {
            const auto& text = std::get<CapturingSurface::Text>(op);
            if (!font || *font != text.font) {
                font = text.font;
                metrics.emplace(text.font, &image);
                painter.setFont(text.font);
            }
            if (text.opaque)
                painter.fillRect(QRectF(text.topLeft, QSizeF(metrics->horizontalAdvance(text.text),
                                                             metrics->height())),
                                 Qt::white);
            painter.drawText(text.topLeft + QPointF(0, metrics->ascent()), text.text);
        }
    }
    flush();
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

void BM_Floor(benchmark::State& state, Chart chart)
{
    drawbox& box = programFor(chart);
    const Captured captured = captureDisplay(box);
    const std::vector<CapturingSurface::Op>& ops = captured.surface->ops;
    std::size_t lines = 0, batches = 0;
    for (const auto& op : ops) {
        if (const auto* line = std::get_if<CapturingSurface::Line>(&op)) {
            ++lines;
            batches += line->startsBatch;
        }
    }
    std::vector<QLineF> batch;
    batch.reserve(CapturingSurface::LINE_BATCH);
    for (auto _ : state) {
        paintFloor(captured, batch);
        benchmark::ClobberMemory();
    }
    state.counters["width"] = captured.imageSize.width();
    state.counters["height"] = captured.imageSize.height();
    state.counters["lines"] = double(lines);
    state.counters["batches"] = double(batches);
    state.counters["ops"] = double(ops.size());
}

// The captured primitives replayed through a painting surface on an image of
// the Draw Box's size, in a user scale of device pixels.
[[gnu::noinline]] void replayThroughSurface(const Captured& captured)
{
    QImage image(captured.imageSize, QImage::Format_RGB32);
    image.setDotsPerMeterX(captured.dotsPerMeterX);
    image.setDotsPerMeterY(captured.dotsPerMeterY);
    image.fill(Qt::white);
    PainterSurface surface(image, captured.area, captured.surface->font());
    surface.cls();
    surface.scale(0, 0, captured.area.width(), captured.area.height());
    std::optional<QFont> font;
    for (const CapturingSurface::Op& op : captured.surface->ops) {
        if (const auto* line = std::get_if<CapturingSurface::Line>(&op)) {
            surface.setDrawStyle(line->dotted ? DrawStyle::Dot : DrawStyle::Solid);
            surface.line(line->line.x1(), line->line.y1(), line->line.x2(), line->line.y2());
        } else if (const auto* circle = std::get_if<CapturingSurface::Circle>(&op)) {
            surface.setDrawStyle(circle->dotted ? DrawStyle::Dot : DrawStyle::Solid);
            surface.circle(circle->centre.x(), circle->centre.y(), circle->radius);
        } else {
            const auto& text = std::get<CapturingSurface::Text>(op);
            if (!font || *font != text.font) {
                font = text.font;
                surface.setFont(text.font);
            }
            surface.setFontTransparent(!text.opaque);
            surface.setCurrentX(text.topLeft.x());
            surface.setCurrentY(text.topLeft.y());
            surface.print(text.text, true);
        }
    }
    surface.endDoc();
    benchmark::DoNotOptimize(image.constBits());
}

void BM_SurfaceReplay(benchmark::State& state, Chart chart)
{
    drawbox& box = programFor(chart);
    const Captured captured = captureDisplay(box);
    for (auto _ : state) {
        replayThroughSurface(captured);
        benchmark::ClobberMemory();
    }
}

const Chart TEN_DEGREES{10, true};
const Chart TEN_DEGREES_FIRST_RUN{10, true, 6, false, true};
const Chart WHOLE_EARTH{360, false};
const Chart WIDE_RANGE{120, false, 1};
const Chart TEN_DEGREES_BASE_MAP{10, true, 6, true};
const Chart WHOLE_EARTH_BASE_MAP{360, false, 6, true};

BENCHMARK_CAPTURE(BM_Chart, ten_degrees_1000_navaids, TEN_DEGREES)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, ten_degrees_1000_navaids_first_run, TEN_DEGREES_FIRST_RUN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Floor, ten_degrees_1000_navaids, TEN_DEGREES)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SurfaceReplay, ten_degrees_1000_navaids, TEN_DEGREES)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawOnly, ten_degrees_1000_navaids, TEN_DEGREES)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, ten_degrees_1000_navaids_base_map, TEN_DEGREES_BASE_MAP)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, whole_earth, WHOLE_EARTH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, whole_earth_base_map, WHOLE_EARTH_BASE_MAP)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Floor, whole_earth, WHOLE_EARTH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SurfaceReplay, whole_earth, WHOLE_EARTH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawOnly, whole_earth, WHOLE_EARTH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, hundred_twenty_degrees, WIDE_RANGE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Floor, hundred_twenty_degrees, WIDE_RANGE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SurfaceReplay, hundred_twenty_degrees, WIDE_RANGE)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawOnly, hundred_twenty_degrees, WIDE_RANGE)->Unit(benchmark::kMillisecond);

// Labels kept apart. The chart of ten_degrees_1000_navaids (the Display's
// drawing) with 1,000 and with 10,000 picked airports spread over it, drawn
// with "Keep labels apart" ticked and, for comparison, clear.
// BM_NavaidsApart times the navaids' drawing alone (the graticule is drawn
// outside the timed part): placing and drawing the labels of 1,000 navaids,
// target under 60 ms, and of 10,000, target under 600 ms.

// `count` navaids spread over the 10-degree chart about 35 N 139 E; the
// first 1,000 are those of thousandNavaids.
const NavaidVector& spreadNavaids(int count)
{
    static std::map<int, NavaidVector> lists;
    NavaidVector& list = lists[count];
    if (list.entries.empty()) {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> lat(30.5, 39.5), lon(135.5, 142.5);
        for (int i = 0; i < count; ++i)
            list.entries.push_back({QStringLiteral("NAV%1\r\n%2").arg(i).arg(100 + i % 900),
                                    decimalText(lat(random)), decimalText(lon(random))});
        list.numbered();
    }
    return list;
}

void BM_LabelsApart(benchmark::State& state, bool keepApart, bool navaidsOnly)
{
    const Chart chart = TEN_DEGREES;
    prepare(chart);
    const NavaidVector& navaids = spreadNavaids(static_cast<int>(state.range(0)));
    const NavaidFormat format;
    const std::array<NavaidKindDrawing, 1> kinds{NavaidKindDrawing{navaids, format}};
    const ChartFrame frame =
        computeFrame(chartState.heightDeg, chartState.widthDeg, OriginPosition::Center);
    QImage image = drawBoxImage();
    for (auto _ : state) {
        if (navaidsOnly)
            state.PauseTiming();
        PainterSurface surface(image, boxFont());
        surface.cls();
        setDrawBoxScale(surface, frame, chartState.heightDeg, chartState.widthDeg);
        surface.setFontTransparent(false);
        const std::vector<QRectF> values =
            drawGraticule(surface, frame, GraticuleOptions{1, chart.auxDivision, EdgeLabels{}},
                          projectionTable(), hanteiRoutine());
        surface.setFontTransparent(true);
        const ChartView view{chartState.originLat, chartState.originLon, chartState.heightDeg,
                             chartState.printScale(), surface.font()};
        if (navaidsOnly)
            state.ResumeTiming();
        drawNavaids(surface, frame, view, kinds, LabelSpacing{keepApart, values, {}});
        benchmark::ClobberMemory();
        if (navaidsOnly)
            state.PauseTiming();
        surface.endDoc();
        if (navaidsOnly)
            state.ResumeTiming();
    }
}

// The planning layers switched on and off in the chart model.
void setPlanning(bool on)
{
    chartState.drawRoute = on;
    chartState.isogonicLines = on;
    chartState.ringsEveryNm = on ? 50 : 0;
}

void BM_PlanningLayers(benchmark::State& state)
{
    drawbox& box = programFor(TEN_DEGREES);
    // Eleven waypoints zigzagging across the chart: ten legs.
    chartState.route.clear();
    for (int i = 0; i <= 10; ++i)
        chartState.route.push_back(
            {QStringLiteral("WPT%1").arg(i), 31.0 + 0.8 * i, i % 2 == 0 ? 136.5 : 141.5});
    chartState.chartDate = QDate(2026, 6, 1);
    setPlanning(true);
    displayChart(box);
    using Clock = std::chrono::steady_clock;
    double plain = 0, planned = 0;
    for (auto _ : state) {
        for (const bool on : {false, true}) {
            setPlanning(on);
            const auto start = Clock::now();
            displayMeasured(box);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            (on ? planned : plain) += seconds;
        }
        benchmark::ClobberMemory();
    }
    const double n = double(state.iterations());
    state.counters["plain_ms"] = plain / n * 1000;
    state.counters["planned_ms"] = planned / n * 1000;
    state.counters["x_plain"] = planned / plain;
    state.counters["x_goal"] = 1.2;
}

BENCHMARK(BM_PlanningLayers)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_LabelsApart, ticked, true, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LabelsApart, clear, false, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LabelsApart, navaids_ticked, true, true)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LabelsApart, navaids_clear, false, true)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// Picked entries spread over the world. The 10-degree chart about 35 N 139 E
// of ten_degrees_1000_navaids with `count` airports picked, evenly over the
// sphere (about one in 600 falls on the chart), and, as its anchor, the same
// chart with only those of them that it draws: what the entries off the chart
// cost is the difference. Target: 1,000,000 picked within 1.3 times the
// anchor, for a Display and for the redraw after a resize of the Draw Box.

// `count` entries evenly over the sphere, the texts as an import writes them.
const QList<NavaidEntry>& worldNavaids(int count)
{
    static std::map<int, QList<NavaidEntry>> lists;
    QList<NavaidEntry>& list = lists[count];
    if (list.isEmpty()) {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> z(-1, 1), lon(0, 360);
        list.reserve(count);
        for (int i = 0; i < count; ++i)
            list.append({QStringLiteral("APT%1\r\n%2").arg(i).arg(100 + i % 900),
                         decimalText(std::asin(z(random)) / DEG_TO_RAD), decimalText(lon(random))});
    }
    return list;
}

// The entries of worldNavaids(count) that the chart draws: those whose
// projected position lies in the frame.
const QList<NavaidEntry>& drawnWorldNavaids(int count, const ChartFrame& frame)
{
    static std::map<int, QList<NavaidEntry>> lists;
    QList<NavaidEntry>& list = lists[count];
    if (list.isEmpty()) {
        for (const NavaidEntry& entry : worldNavaids(count)) {
            double x = 0, y = 0, dist = 0;
            projectPoint(35, 139, leadingNumber(entry.latText), leadingNumber(entry.lonText), x, y,
                         dist);
            if (isInFrame(x, y, frame))
                list.append(entry);
        }
    }
    return list;
}

// The program with the world's entries picked (or only those drawn).
drawbox& programForWorld(int count, bool onlyDrawn)
{
    const Chart chart = TEN_DEGREES;
    programFor(chart, &worldNavaids(0));
    const ChartFrame frame =
        computeFrame(chartState.heightDeg, chartState.widthDeg, OriginPosition::Center);
    const QList<NavaidEntry>& picked =
        onlyDrawn ? drawnWorldNavaids(count, frame) : worldNavaids(count);
    return programFor(chart, &picked);
}

void countDrawn(benchmark::State& state, int count)
{
    const ChartFrame frame =
        computeFrame(chartState.heightDeg, chartState.widthDeg, OriginPosition::Center);
    state.counters["drawn"] = double(drawnWorldNavaids(count, frame).size());
}

void BM_ChartWorld(benchmark::State& state, bool onlyDrawn)
{
    const int count = int(state.range(0));
    drawbox& box = programForWorld(count, onlyDrawn);
    for (auto _ : state) {
        displayMeasured(box);
        benchmark::ClobberMemory();
    }
    countDrawn(state, count);
}

// The Draw Box made a few pixels wider or narrower, and painted: the chart
// is drawn again at the new size.
void BM_ChartWorldResize(benchmark::State& state, bool onlyDrawn)
{
    const int count = int(state.range(0));
    drawbox& box = programForWorld(count, onlyDrawn);
    const QSize size = box.size();
    int step = 0;
    for (auto _ : state) {
        box.resize(size + QSize(++step % 2 == 0 ? 0 : 8, 0));
        box.repaint();
        benchmark::ClobberMemory();
    }
    countDrawn(state, count);
}

// The first Display after the picked list changed, as after an import and
// ">>": the last picked entry is moved to the all-list and back (untimed),
// so that the list holds what it held but anything kept from its last
// drawing is out of date.
void BM_ChartWorldAfterChange(benchmark::State& state)
{
    const int count = int(state.range(0));
    drawbox& box = programForWorld(count, false);
    airportlist& airports = window<airportlist>();
    for (auto _ : state) {
        state.PauseTiming();
        moveToAll(airports, airports.pickedCount() - 1);
        moveToPicked(airports, 0);
        state.ResumeTiming();
        displayMeasured(box);
        benchmark::ClobberMemory();
    }
    countDrawn(state, count);
}

// The navaids alone, without the rest of the chart and with the labels at
// their kind's own leader: the world's entries on the 10-degree chart drawn
// by drawNavaidList on a surface that keeps what is drawn. The entries are
// all looked at (as before the cells), looked at by the cells the frame's
// box meets (the cells kept from the last drawing, as on every redraw), or,
// as the anchor, only those drawn are in the list.
enum class Selection
{
    EveryEntry,
    Cells,
    OnlyDrawn,
};

struct WorldPositions final : NavaidSource
{
    std::vector<double> lats, lons;
    std::optional<NavaidCells> kept;
    int count() const override { return int(lats.size()); }
    QString label(int) const override { return QStringLiteral("APT\r\n100"); }
    std::span<const double> latitudes() const override { return lats; }
    std::span<const double> longitudes() const override { return lons; }
    const NavaidCells* cells() const override { return kept ? &*kept : nullptr; }
};

void BM_NavaidSelection(benchmark::State& state, Selection selection)
{
    const int count = int(state.range(0));
    prepare(TEN_DEGREES);
    const ChartFrame frame =
        computeFrame(chartState.heightDeg, chartState.widthDeg, OriginPosition::Center);
    WorldPositions world;
    for (const NavaidEntry& entry : selection == Selection::OnlyDrawn
                                        ? drawnWorldNavaids(count, frame)
                                        : worldNavaids(count)) {
        world.lats.push_back(leadingNumber(entry.latText));
        world.lons.push_back(leadingNumber(entry.lonText));
    }
    if (selection == Selection::Cells)
        world.kept.emplace(world.lats, world.lons);
    const QImage image = drawBoxImage();
    const QRect area(QPoint(0, 0), image.size());
    CapturingSurface surface(image, area, boxFont());
    setDrawBoxScale(surface, frame, chartState.heightDeg, chartState.widthDeg);
    const ChartView view{chartState.originLat, chartState.originLon, chartState.heightDeg,
                         chartState.printScale(), surface.font()};
    std::size_t drawn = 0;
    for (auto _ : state) {
        surface.cls();
        drawNavaidList(surface, world, frame, view, view.printScale, 5 * view.printScale,
                       30 * DEG_TO_RAD, 6);
        drawn = surface.ops.size();
        benchmark::ClobberMemory();
    }
    // A symbol, its leader and the two lines of its label.
    state.counters["drawn"] = double(drawn / 4);
}

// Making the cells of the world's entries, which the first drawing after a
// change of the picked list does.
void BM_NavaidCellsMade(benchmark::State& state)
{
    std::vector<double> lats, lons;
    for (const NavaidEntry& entry : worldNavaids(int(state.range(0)))) {
        lats.push_back(leadingNumber(entry.latText));
        lons.push_back(leadingNumber(entry.lonText));
    }
    for (auto _ : state) {
        NavaidCells cells(lats, lons);
        benchmark::DoNotOptimize(cells);
    }
}

BENCHMARK_CAPTURE(BM_NavaidSelection, every_entry, Selection::EveryEntry)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NavaidSelection, cells, Selection::Cells)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NavaidSelection, only_drawn, Selection::OnlyDrawn)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavaidCellsMade)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_ChartWorld, picked, false)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartWorld, only_drawn, true)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartWorldResize, picked, false)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartWorldResize, only_drawn, true)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartWorldAfterChange)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Headless, with fonts that do not vary from machine to machine.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype/dejavu");
    // The library is looked for in the program's directory.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
