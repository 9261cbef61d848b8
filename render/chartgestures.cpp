/*
 * Turns the Draw Box's gestures into a new origin, a new range or a tooltip. Zoom, drag and key
 * moves share one order: keepHome records the chart before it is altered, the range is stored or
 * the origin confirmed, and showChanged then updates the coordinate window and draws. chartState
 * carries the result to the next gesture, while heldZoom and zoomSetHeight keep the notch count
 * between zooms. Symbols come from the box's index and are looked up in the pick lists by kind and
 * entry.
 */
#include "render/chartgestures.h"

#include "entry/axisinput.h"
#include "navdata/picklist.h"
#include "numtext/numtext.h"
#include "render/chartcommands.h"
#include "render/drawbox.h"
#include "render/unproject.h"
#include "shell/chartstate.h"
#include "shell/originconfirm.h"
#include "shell/printer.h"
#include "shell/windowregistry.h"

#include <cmath>
#include <limits>

namespace {

// A symbol is under the pointer within this distance on the page.
constexpr double POINTING_RADIUS_MM = 2;

// The zoom the wheel and the keys hold, and the height it last set: a range
// set in any other way starts a new count of notches from itself.
Zoom heldZoom;
// Not a number equals nothing, so the first zoom starts its count from the range then stored.
double zoomSetHeight = std::numeric_limits<double>::quiet_NaN();

// Home's chart, where no OK has set it yet: the chart before it first moved.
void keepHome()
{
    ConfirmedEntry& home = chartState.confirmedEntry;
    if (!home.set)
        home = {true, chartState.originLat, chartState.originLon, chartState.heightDeg,
                chartState.widthDeg};
}

// The range `height` high with the page's proportions.
void storeRange(double height)
{
    // The width depends on the page, so its size is read first: 10 degrees high on 277 by 190 mm
    // gives 10 * 190 / 277, about 6.86 wide.
    readPageMetrics();
    chartState.heightDeg = height;
    chartState.widthDeg = height * chartState.page.widthMm / chartState.page.heightMm;
}

// The coordinate window shows the origin and range as now stored; the chart
// is drawn again.
void showChanged(drawbox& box)
{
    window<axisinput>().activated();
    redrawChart(box);
}

PickListWindow& pickList(int kind)
{
    switch (kind) {
    case 0:
        return window<airportlist>();
    case 1:
        return window<vorlist>();
    default:
        return window<ndblist>();
    }
}

// Indexed by the same kind numbers as pickList, so the two orders must match.
const QString KIND_NAMES[] = {QStringLiteral("Airport"), QStringLiteral("VOR"),
                              QStringLiteral("NDB")};

} // namespace

double pointingRadius(const drawbox& box)
{
    const ChartPlacement& placement = box.placement();
    // Written as a negation so that a page height that is not a number gives 0 as well.
    if (!(chartState.page.heightMm > 0))
        return 0;
    // An area 831 pixels high for a 277 mm page has 3 pixels a millimetre, which makes the radius
    // 6.
    return POINTING_RADIUS_MM * placement.area.height() / chartState.page.heightMm;
}

void zoomChart(drawbox& box, int notches, std::optional<QPointF> pointer)
{
    // An exact comparison is right here: the height was copied from chartState after the last
    // zoom, so any difference means something else set the range.
    if (chartState.heightDeg != zoomSetHeight)
        heldZoom = Zoom{chartState.heightDeg, 0};
    const Zoom zoomed = heldZoom.stepped(notches);
    // No notch could be taken within the limits, so nothing is stored or drawn.
    if (zoomed.notches == heldZoom.notches)
        return;
    heldZoom = zoomed;
    keepHome();
    // Still the last drawing's placement, with the old range; after storeRange,
    // computeFrame(chartState) gives the new frame, and originKeepingPointer needs both.
    const ChartPlacement placement = box.placement();
    storeRange(zoomed.height());
    zoomSetHeight = chartState.heightDeg;
    if (pointer && placement.valid()) {
        const std::optional<GeoPoint> origin =
            originKeepingPointer(placement, computeFrame(chartState), *pointer);
        if (origin)
            confirmOrigin(box, origin->lat, origin->lon);
    }
    showChanged(box);
}

void dragChart(drawbox& box, QPointF offset)
{
    const ChartPlacement& placement = box.placement();
    if (!placement.valid())
        return;
    const std::optional<GeoPoint> origin = originAfterDrag(placement, offset);
    keepHome();
    if (origin)
        confirmOrigin(box, origin->lat, origin->lon);
    // Runs without a new origin too: the box has already dropped its drag offset, and this redraw
    // puts the picture back in place.
    showChanged(box);
}

void moveChart(drawbox& box, int columns, int rows)
{
    // On a chart 10 degrees high, one row up takes the point 1 unit north of the origin.
    const std::optional<GeoPoint> origin =
        unprojectPoint(chartState.originLat, chartState.originLon,
                       columns * chartState.widthDeg / 10, rows * chartState.heightDeg / 10);
    if (!origin)
        return;
    keepHome();
    confirmOrigin(box, origin->lat, origin->lon);
    showChanged(box);
}

void returnToConfirmedChart(drawbox& box)
{
    const ConfirmedEntry& home = chartState.confirmedEntry;
    if (!home.set)
        return;
    chartState.heightDeg = home.heightDeg;
    chartState.widthDeg = home.widthDeg;
    // An origin already in place is confirmed again only if the table is stale; the range alone
    // needs no new table.
    if (home.originLat != chartState.originLat || home.originLon != chartState.originLon
        || chartState.tableStale)
        confirmOrigin(box, home.originLat, home.originLon);
    showChanged(box);
}

QString navaidTooltip(drawbox& box, QPointF pointer)
{
    const std::optional<SymbolIndex::Symbol> symbol =
        box.symbols().nearest(pointer, pointingRadius(box));
    if (!symbol)
        return QString();
    const PickListWindow& list = pickList(symbol->kind);
    // The entry number dates from the last drawing, so it is checked against the list as it is
    // now.
    if (symbol->entry >= list.pickedCount())
        return QString();
    QString label = list.pickedLabel(symbol->entry);
    label.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return KIND_NAMES[symbol->kind] + u'\n' + label + u'\n'
           + degreesMinutesText(leadingNumber(list.pickedLatText(symbol->entry)),
                                leadingNumber(list.pickedLonText(symbol->entry)));
}

void setOriginAtNavaid(drawbox& box, QPointF pointer)
{
    const std::optional<SymbolIndex::Symbol> symbol =
        box.symbols().nearest(pointer, pointingRadius(box));
    if (!symbol)
        return;
    const PickListWindow& list = pickList(symbol->kind);
    if (symbol->entry >= list.pickedCount())
        return;
    // Taken as stored, as "Set to Origin point" takes it.
    confirmOrigin(box, leadingNumber(list.pickedLatText(symbol->entry)),
                  leadingNumber(list.pickedLonText(symbol->entry)),
                  list.pickedLabel(symbol->entry));
    showChanged(box);
}
