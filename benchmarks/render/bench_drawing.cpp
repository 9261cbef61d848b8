// Drawing a chart into the Draw Box image, against a floor measured in the
// same run: the same lines, circles and texts drawn straight with QPainter on
// the same image, without any chart logic.
//
// Targets: a 10-degree chart with 1-degree grid, auxiliary lines every 10
// minutes and 1,000 picked navaids under 30 ms; the whole earth (height 360)
// with the same grid under 400 ms; each at most 3 times its floor. A
// 120-degree chart with the 1-degree grid and no auxiliary lines shows what
// choosing among its 600 edge values costs next to its 20,000 lines.
// Lines and text are anti-aliased, in the chart as in its floor.

#include "navmath/projectpoint.h"
#include "numtext/numtext.h"
#include "render/chartframe.h"
#include "render/drawingsurface.h"
#include "render/graticule.h"
#include "render/navaidplot.h"
#include "render/navmathlibrary.h"
#include "render/paintersurface.h"
#include "render/projectiontable.h"
#include "shell/chartstate.h"
#include "shell/twips.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <array>
#include <benchmark/benchmark.h>
#include <map>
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

struct NavaidVector final : NavaidSource
{
    std::vector<std::array<QString, 3>> entries;
    int count() const override { return static_cast<int>(entries.size()); }
    QString label(int i) const override { return entries[i][0]; }
    QString latText(int i) const override { return entries[i][1]; }
    QString lonText(int i) const override { return entries[i][2]; }
};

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
        return v;
    }();
    return list;
}

struct Chart
{
    double heightDeg;
    bool navaids;
    std::int16_t auxDivision = 6;
};

void prepare(const Chart& chart)
{
    chartState = ChartState{};
    chartState.originLat = 35;
    chartState.originLon = 139;
    chartState.heightDeg = chart.heightDeg;
    chartState.widthDeg = chart.heightDeg * PAGE_W_MM / PAGE_H_MM;
    chartState.printScale = chart.heightDeg / PAGE_H_MM;
    fillProjectionTable();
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
                             chartState.printScale, chartState.chartFont};
        drawNavaids(surface, frame, view, kinds);
    }
}

// A surface that keeps the device positions of what is drawn, for the floor.
class CapturingSurface final : public DrawingSurface
{
public:
    struct Line
    {
        QLineF line;
        bool dotted;
    };
    struct Circle
    {
        QPointF centre;
        double radius;
    };
    struct Text
    {
        QString text;
        QPointF topLeft;
        QFont font;
        bool opaque;
    };
    std::vector<std::variant<Line, Circle, Text>> ops;

    CapturingSurface(const QImage& image, const QFont& font)
        : DrawingSurface(QSizeF(image.size()),
                         QSizeF(image.width() * 1000.0 / image.dotsPerMeterX(),
                                image.height() * 1000.0 / image.dotsPerMeterY()),
                         font)
        , m_image(image)
        , m_metrics(font, &m_image)
    {}

protected:
    void clearDevice() override { ops.clear(); }
    void drawLine(double x1, double y1, double x2, double y2) override
    {
        ops.emplace_back(Line{QLineF(deviceX(x1), deviceY(y1), deviceX(x2), deviceY(y2)),
                              drawStyle() == DrawStyle::Dot});
    }
    void drawCircle(double x, double y, double radius) override
    {
        ops.emplace_back(Circle{QPointF(deviceX(x), deviceY(y)), std::abs(deviceLengthX(radius))});
    }
    void drawTextLine(QStringView text, double x, double y) override
    {
        ops.emplace_back(
            Text{text.toString(), QPointF(deviceX(x), deviceY(y)), font(), !fontTransparent()});
    }
    double deviceTextWidth(QStringView text) const override
    {
        return m_metrics.horizontalAdvance(text.toString());
    }
    double deviceLineHeight() const override { return m_metrics.height(); }
    void fontChanged() override { m_metrics = QFontMetricsF(font(), &m_image); }

private:
    QImage m_image;
    QFontMetricsF m_metrics;
};

void BM_Chart(benchmark::State& state, Chart chart)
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

// The same primitives straight with QPainter, one call each, the pen set only
// when the style changes.
void BM_Floor(benchmark::State& state, Chart chart)
{
    prepare(chart);
    QImage image = drawBoxImage();
    CapturingSurface capture(image, boxFont());
    drawOn(capture, chart);
    std::size_t lines = 0;
    for (const auto& op : capture.ops)
        lines += std::holds_alternative<CapturingSurface::Line>(op);

    QPen solid(Qt::black, 1, Qt::SolidLine);
    solid.setCosmetic(true);
    QPen dotted(Qt::black, 1, Qt::DotLine);
    dotted.setCosmetic(true);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(image.rect(), Qt::white);
        int pen = -1;
        for (const auto& op : capture.ops) {
            if (const auto* line = std::get_if<CapturingSurface::Line>(&op)) {
                if (pen != int(line->dotted)) {
                    painter.setPen(line->dotted ? dotted : solid);
                    pen = int(line->dotted);
                }
                painter.drawLine(line->line);
            } else if (const auto* circle = std::get_if<CapturingSurface::Circle>(&op)) {
                painter.drawEllipse(circle->centre, circle->radius, circle->radius);
            } else {
                const auto& text = std::get<CapturingSurface::Text>(op);
                painter.setFont(text.font);
                const QFontMetricsF metrics(text.font, &image);
                if (text.opaque)
                    painter.fillRect(
                        QRectF(text.topLeft,
                               QSizeF(metrics.horizontalAdvance(text.text), metrics.height())),
                        Qt::white);
                painter.drawText(text.topLeft + QPointF(0, metrics.ascent()), text.text);
            }
        }
        painter.end();
        benchmark::ClobberMemory();
    }
    state.counters["lines"] = double(lines);
    state.counters["ops"] = double(capture.ops.size());
}

const Chart TEN_DEGREES{10, true};
const Chart WHOLE_EARTH{360, false};
const Chart WIDE_RANGE{120, false, 1};

BENCHMARK_CAPTURE(BM_Chart, ten_degrees_1000_navaids, TEN_DEGREES)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Floor, ten_degrees_1000_navaids, TEN_DEGREES)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, whole_earth, WHOLE_EARTH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Floor, whole_earth, WHOLE_EARTH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, hundred_twenty_degrees, WIDE_RANGE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Floor, hundred_twenty_degrees, WIDE_RANGE)->Unit(benchmark::kMillisecond);

// Labels kept apart. The chart of ten_degrees_1000_navaids (the Display's
// drawing) with 1,000 and with 10,000 picked airports spread over it, drawn
// with "Keep labels apart" ticked and, for comparison, clear. Targets, ticked:
// 1,000 navaids within the Display's 30 ms, 10,000 under 300 ms.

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
    }
    return list;
}

void BM_LabelsApart(benchmark::State& state, bool keepApart)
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
        PainterSurface surface(image, boxFont());
        surface.cls();
        setDrawBoxScale(surface, frame, chartState.heightDeg, chartState.widthDeg);
        surface.setFontTransparent(false);
        const std::vector<QRectF> values =
            drawGraticule(surface, frame, GraticuleOptions{1, chart.auxDivision, EdgeLabels{}},
                          projectionTable(), hanteiRoutine());
        surface.setFontTransparent(true);
        const ChartView view{chartState.originLat, chartState.originLon, chartState.heightDeg,
                             chartState.printScale, surface.font()};
        drawNavaids(surface, frame, view, kinds, LabelSpacing{keepApart, values});
        surface.endDoc();
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(BM_LabelsApart, ticked, true)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LabelsApart, clear, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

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
