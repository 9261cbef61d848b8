// Fuzz target for drawing a chart from the state a settings file leaves.
//
// Input layout: the whole input is the content of kartovo.cfg, as for the
// settings target. Each input is a fresh run of the chart program: its
// windows are made anew, start-up loads the file, the origin it leaves is
// confirmed (the projection table filled from it), two navaids of each kind
// are picked, and the chart is shown with Display and printed with Print,
// both drawn on recording surfaces. What is drawn stays within what a chart
// can hold: the graticule comes from a table of whole degrees, so a range or
// origin from the file never makes the drawing grow without bound.

#include "navdata/picklist.h"
#include "render/chartcommands.h"
#include "render/paintersurface.h"
#include "render/projectiontable.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/lifecycle.h"
#include "shell/navimap.h"
#include "shell/printer.h"
#include "shell/windowregistry.h"
#include "tests/render/recordingsurface.h"
#include "windowsfuzzing.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Lines of the densest chart: in every whole-degree cell of the table a
// piece of the grid line and of six auxiliary lines, both ways; then the
// navaids and the scale bar.
constexpr std::size_t MOST_LINES = 361 * 181 * (1 + 6) * 2 + 1000;

WindowsFuzzing* environment;
std::vector<std::shared_ptr<RecordingSurface>> drawings;

std::shared_ptr<DrawingSurface> recordingSurface(QPaintDevice& device, const QRect& area,
                                                 const QFont& font)
{
    QSizeF mm;
    if (const auto* page = dynamic_cast<const QPagedPaintDevice*>(&device)) {
        mm = page->pageLayout().paintRect(QPageLayout::Millimeter).size();
    } else {
        const auto& image = static_cast<const QImage&>(device);
        mm = {area.width() * 1000.0 / image.dotsPerMeterX(),
              area.height() * 1000.0 / image.dotsPerMeterY()};
    }
    auto surface =
        std::make_shared<RecordingSurface>(mm.width(), mm.height(), font, drawWidthUnitMm(device));
    drawings.push_back(surface);
    return surface;
}

void unloadRun()
{
    unloadWindows();
    if (isLoaded<navimap>())
        delete &window<navimap>();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    environment = &startWindowsFuzzing(argc, argv);
    chartcommands_testing::setSurfaceMaker(recordingSurface);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString callerDirectory = QDir::currentPath();
    QDir::setCurrent(environment->directory.path());
    putFuzzFile(QStringLiteral("kartovo.cfg"), bytes);

    ActivationDispatcher::instance().reset();
    printer_testing::reset();
    chartState = ChartState{};
    window<navimap>();
    startUp();
    for (PickListWindow* list : {static_cast<PickListWindow*>(&window<airportlist>()),
                                 static_cast<PickListWindow*>(&window<vorlist>()),
                                 static_cast<PickListWindow*>(&window<ndblist>())}) {
        list->appendToAll({{"ALPHA\r\n000.0", "35.5", "139.8"}, {"BRAVO", "-1", "359"}});
        moveAllToPicked(*list);
    }
    fillProjectionTable(chartState.originLat, chartState.originLon);
    chartState.tableStale = false;
    enableDrawingButtons();

    displayCommand();
    printChart();

    // The screen and the paper, and a redrawing of the screen when the
    // platform's activation of the window comes in between.
    if (drawings.size() < 2)
        std::abort();
    for (const std::shared_ptr<RecordingSurface>& drawing : drawings)
        if (drawing->lines.size() > MOST_LINES)
            std::abort();
    drawings.clear();
    environment->dialogs.messages.clear();
    unloadRun();
    QFile::remove(QStringLiteral("kartovo.cfg"));
    QDir::setCurrent(callerDirectory);
    return 0;
}
