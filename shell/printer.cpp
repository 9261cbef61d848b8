/*
 * Keeps one printer, created on demand, and writes the size of its printable area into chartState.
 * readPageMetrics measures at every call and then runs the action left by whenPageMeasured, if
 * there is one. pageMetrics measures only while there is no usable page or such an action waits.
 */
#include "shell/printer.h"

#include "shell/chartstate.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <memory>
#include <utility>

namespace {

int measures = 0;

std::function<void()>& awaitingMeasure()
{
    static std::function<void()> action;
    return action;
}

// A size that is not a number fails both comparisons, so it counts as not measured.
bool isPage(const PageMetrics& page)
{
    return page.heightMm > 0 && page.widthMm > 0;
}

std::unique_ptr<QPrinter>& thePrinter()
{
    static std::unique_ptr<QPrinter> instance;
    return instance;
}

} // namespace

QPrinter& printer()
{
    std::unique_ptr<QPrinter>& instance = thePrinter();
    if (!instance) {
        instance = std::make_unique<QPrinter>(QPrinter::HighResolution);
        instance->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                            QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    }
    return *instance;
}

const PageMetrics& readPageMetrics()
{
    ++measures;
    const QRectF page = printer().pageLayout().paintRect(QPageLayout::Millimeter);
    if (page.height() > 0 && page.width() > 0)
        chartState.page = {page.height(), page.width()};
    else if (!isPage(chartState.page))
        chartState.page = PageMetrics{};
    // The slot is emptied before the action runs, so a measure asked for within the action does
    // not run it again.
    if (std::function<void()> action = std::exchange(awaitingMeasure(), nullptr))
        action();
    return chartState.page;
}

const PageMetrics& pageMetrics()
{
    if (!isPage(chartState.page) || awaitingMeasure())
        return readPageMetrics();
    return chartState.page;
}

void whenPageMeasured(std::function<void()> action)
{
    awaitingMeasure() = std::move(action);
}

namespace printer_testing {

void reset()
{
    thePrinter().reset();
}

int pageMeasures()
{
    return measures;
}

} // namespace printer_testing
