#include "shell/printer.h"

#include "shell/chartstate.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <memory>

namespace {

constexpr double DEFAULT_PAGE_HEIGHT_MM = 277; // A4 less 10 mm margins
constexpr double DEFAULT_PAGE_WIDTH_MM = 190;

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

void readPageMetrics()
{
    const QRectF page = printer().pageLayout().paintRect(QPageLayout::Millimeter);
    if (page.height() > 0 && page.width() > 0) {
        chartState.pageHeightMm = page.height();
        chartState.pageWidthMm = page.width();
    } else if (chartState.pageHeightMm <= 0 || chartState.pageWidthMm <= 0) {
        chartState.pageHeightMm = DEFAULT_PAGE_HEIGHT_MM;
        chartState.pageWidthMm = DEFAULT_PAGE_WIDTH_MM;
    }
}

namespace printer_testing {

void reset()
{
    thePrinter().reset();
}

} // namespace printer_testing
