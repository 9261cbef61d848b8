/*
 * Shows the planned route as a list and turns button clicks into edits of chartState.route. Row i
 * of the list stands for waypoint i, so the handlers use the selected row directly as an index
 * into the vector. An edit notes the old waypoint count, alters the vector and then calls
 * changed(), which settles the drawing flag and has showRoute() rebuild the rows, the total and
 * the check box. Code that alters the vector elsewhere has to call showRoute() itself, or rows and
 * indices drift apart.
 */
#include "render/routebox.h"

#include "navdata/picklist.h"
#include "numtext/numtext.h"
#include "render/chartcommands.h"
#include "render/routedrawing.h"
#include "shell/chartstate.h"
#include "shell/checkboxvalue.h"
#include "shell/dialogs.h"
#include "shell/formcontrols.h"
#include "shell/twips.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <utility>

namespace {

const QString TITLE = QStringLiteral("Route");

constexpr double BUTTON_LEFT = 5160;
constexpr double BUTTON_WIDTH = 1215;
constexpr double BUTTON_HEIGHT = 375;

} // namespace

routebox::routebox()
{
    setWindowTitle(TITLE);
    useFormLook(*this);
    moveWindowTwips(*this, 1380, 2100);
    setFixedSize(twipsToPixels(6600), twipsToPixels(4320));

    Lroute = new QTreeWidget(this);
    Lroute->setObjectName(QStringLiteral("Lroute"));
    Lroute->setAccessibleName(QStringLiteral("Waypoints"));
    Lroute->setColumnCount(2);
    Lroute->setHeaderLabels({QStringLiteral("Waypoint"), QStringLiteral("Leg into it")});
    Lroute->setRootIsDecorated(false);
    Lroute->setSelectionMode(QAbstractItemView::SingleSelection);
    Lroute->header()->setStretchLastSection(true);
    Lroute->setColumnWidth(0, twipsToPixels(2040));
    setGeometryTwips(*Lroute, 120, 120, 4920, 3480);

    // Buttons stand 435 twips apart and are 375 high, which leaves 60 between them: row 4 starts
    // at 120 + 435 * 4 = 1860 and ends at 2235, above the check box at 2400.
    const auto button = [this](const char* name, const char* caption, int row) {
        return makeCommandButton(*this, name, QString::fromUtf8(caption),
                                 {BUTTON_LEFT, 120.0 + 435 * row, BUTTON_WIDTH, BUTTON_HEIGHT});
    };
    Cadd = button("Cadd", "Add", 0);
    Cremove = button("Cremove", "Remove", 1);
    Cup = button("Cup", "Up", 2);
    Cdown = button("Cdown", "Down", 3);
    Cclear = button("Cclear", "Clear", 4);
    const QString drawCaption = QStringLiteral("Draw route");
    Ckroute = makeCheckBox(*this, "Ckroute", drawCaption, {BUTTON_LEFT, 2400, BUTTON_WIDTH, 255});
    Ckroute->setAccessibleName(drawCaption);
    cclose = makeCommandButton(*this, "cclose", QStringLiteral("Close"),
                               {BUTTON_LEFT, 3225, BUTTON_WIDTH, BUTTON_HEIGHT});
    Ltotal = makeLabel(*this, "Ltotal", QString(), {120, 3720, 4920, 255});

    connect(Cadd, &QPushButton::clicked, this, &routebox::add);
    connect(Cremove, &QPushButton::clicked, this, &routebox::removeSelected);
    connect(Cup, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(Cdown, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(Cclear, &QPushButton::clicked, this, &routebox::clear);
    connect(Ckroute, &QCheckBox::stateChanged, this,
            [this] { chartState.drawRoute = checkBoxValue(*Ckroute) == 1; });
    connect(cclose, &QPushButton::clicked, this, &QWidget::hide);
    // Comes last because it reads and fills Lroute, Ltotal and Ckroute, which must exist by then.
    showRoute();
}

void routebox::showEvent(QShowEvent* event)
{
    showRoute();
    QWidget::showEvent(event);
}

int routebox::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = Lroute->selectedItems();
    return selected.isEmpty() ? -1 : Lroute->indexOfTopLevelItem(selected.first());
}

void routebox::showRoute()
{
    // Read before clear() deletes the items. What is kept is the row number, not the waypoint, so
    // after a reorder the same position is selected again.
    const int selected = selectedRow();
    const ChartSettings& chart = currentChartSettings();
    const MagneticModel* model = shippedMagneticModel();
    const std::vector<RouteLeg> legs = chartRouteLegs(chart, model);
    const bool magnetic = hasMagneticCourses(chart, model);
    Lroute->clear();
    for (std::size_t i = 0; i < chart.route.size(); ++i) {
        // The constructor given the tree appends the item to it, and the tree owns it from then
        // on; clear() deletes it.
        auto* row = new QTreeWidgetItem(Lroute);
        row->setText(0, waypointName(chart.route[i]));
        row->setToolTip(0, chart.route[i].label);
        if (i > 0)
            row->setText(1, legRowText(legs[i - 1], magnetic));
    }
    if (selected >= 0 && selected < Lroute->topLevelItemCount())
        Lroute->topLevelItem(selected)->setSelected(true);
    Ltotal->setText(chart.route.empty()
                        ? QStringLiteral("No waypoint: select an entry in a picked list and "
                                         "press \"Add\".")
                        : QStringLiteral("Total %1 NM, %2 legs")
                              .arg(routeDistanceNm(legs), 0, 'f', 1)
                              .arg(legs.size()));
    // If this fires stateChanged, the handler connected in the constructor stores the same value
    // back, so the flag doesn't change.
    setCheckBoxValue(*Ckroute, chartState.drawRoute ? 1 : 0);
}

// Drawing is switched on only when the count crosses from below two to two or more. Going from 1
// to 2 ticks the box; going from 2 to 3 leaves it alone, so a user who has unticked it isn't
// overruled by the next "Add".
void routebox::changed(int previousCount, int selectRow)
{
    const int count = int(chartState.route.size());
    if (previousCount < 2 && count >= 2)
        chartState.drawRoute = true;
    if (count < 2)
        chartState.drawRoute = false;
    // Otherwise showRoute() would select the old row number again before selectRow is applied.
    Lroute->clearSelection();
    showRoute();
    if (selectRow >= 0 && selectRow < Lroute->topLevelItemCount()) {
        Lroute->topLevelItem(selectRow)->setSelected(true);
        // Keyboard navigation starts from the current item, which setSelected() alone doesn't
        // move.
        Lroute->setCurrentItem(Lroute->topLevelItem(selectRow));
    }
}

// `waypoints` must not be the route's own vector: insert() doesn't allow iterators into the vector
// it changes.
void routebox::append(const std::vector<RouteWaypoint>& waypoints)
{
    if (waypoints.empty())
        return;
    const int before = int(chartState.route.size());
    chartState.route.insert(chartState.route.end(), waypoints.begin(), waypoints.end());
    changed(before, int(chartState.route.size()) - 1);
}

void routebox::add()
{
    // Without a list in use the index is -1, the same as for a list with no selection, so one test
    // covers both.
    const PickListWindow* list = lastUsedPickList();
    const int index = list ? list->List2[0]->selectedIndex() : -1;
    if (index < 0) {
        // Nothing happening at all would leave the user guessing.
        dialogs().message(this,
                          QStringLiteral("Select an entry in the right-hand list of a pick list "
                                         "(Airport, VOR or NDB List) first, then press "
                                         "\"Add\": it becomes the route's next waypoint."),
                          TITLE);
        return;
    }
    const int before = int(chartState.route.size());
    chartState.route.push_back(RouteWaypoint{list->pickedLabel(index),
                                             leadingNumber(list->pickedLatText(index)),
                                             leadingNumber(list->pickedLonText(index))});
    changed(before, int(chartState.route.size()) - 1);
}

void routebox::removeSelected()
{
    const int row = selectedRow();
    if (row < 0 || row >= int(chartState.route.size()))
        return;
    const int before = int(chartState.route.size());
    chartState.route.erase(chartState.route.begin() + row);
    // The waypoint that moved up into the gap is selected, or the new last one. Removing row 2 of
    // 3 selects row 1; removing the only one gives min(0, -1) = -1, no selection.
    changed(before, std::min(row, int(chartState.route.size()) - 1));
}

void routebox::moveSelected(int by)
{
    const int row = selectedRow();
    const int to = row + by;
    // `row` needs its own test: with nothing selected, "Down" gives to = -1 + 1 = 0, which looks
    // like a valid target.
    if (row < 0 || to < 0 || to >= int(chartState.route.size()))
        return;
    std::swap(chartState.route[row], chartState.route[to]);
    changed(int(chartState.route.size()), to);
}

void routebox::clear()
{
    const int before = int(chartState.route.size());
    chartState.route.clear();
    // With -1 no row is selected, and a count of 0 switches the drawing off.
    changed(before, -1);
}
