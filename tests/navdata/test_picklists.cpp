/*
 * Drives the airport, VOR and NDB pick-list windows through their buttons and mouse events and
 * checks the lists, the chart origin and the projection table afterwards. Entries enter the
 * all-list through appendToAll and travel to the picked list and back by ">>", "<<" or a
 * double-click; "Set to Origin point" then takes the picked selection's coordinates into
 * chartState and fills the table. Because entry derives the coordinate texts from the label,
 * labelsOf can tell whether a move or a sort kept each entry whole. chartState and the main bar
 * outlive a test, so init resets the state and the draw buttons each time.
 */
#include "navdata/filedialog.h"
#include "navdata/picklist.h"
#include "render/projectiontable.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/navimap.h"
#include "shell/twips.h"
#include "shell/windowregistry.h"
#include "tests/shell/fakedialogs.h"

#include <QtTest>

#include <cmath>

namespace {

// Entries written as "label" with latitude and longitude texts derived from
// it, so that a test sees whether they travel with their label.
NavaidEntry entry(const QString& label)
{
    return {label, "lat " + label, "lon " + label};
}

QList<NavaidEntry> entries(const QStringList& labels)
{
    QList<NavaidEntry> result;
    for (const QString& label : labels)
        result.append(entry(label));
    return result;
}

// The labels of a triple after checking that every item still carries its
// own latitude and longitude texts and that the three counts agree.
QStringList labelsOf(const std::array<ListBox*, 3>& triple)
{
    // The counts are compared before the loop, so that reading all three lists at one index cannot
    // run past the end of a shorter one.
    if (triple[1]->count() != triple[0]->count() || triple[2]->count() != triple[0]->count())
        return {QStringLiteral("<counts differ: %1 %2 %3>")
                    .arg(triple[0]->count())
                    .arg(triple[1]->count())
                    .arg(triple[2]->count())};
    QStringList labels;
    for (int i = 0; i < triple[0]->count(); ++i) {
        const QString label = triple[0]->text(i);
        // The marker text matches no expected list, so the caller's QCOMPARE fails and prints
        // which label lost its texts.
        if (triple[1]->text(i) != "lat " + label || triple[2]->text(i) != "lon " + label)
            return {QStringLiteral("<texts of %1 left their label>").arg(label)};
        labels.append(label);
    }
    return labels;
}

// The entries go by way of the all-list and ">>" moves all of it, so anything already there ends
// up in the picked list as well. With no labels given, only those earlier entries move.
void fillPicked(PickListWindow& w, const QStringList& labels)
{
    w.appendToAll(entries(labels));
    w.Calladd->click();
}

void doubleClickItem(ListBox& list, int index)
{
    // Without scrolling first, the rectangle of a row far down a long list would lie outside the
    // viewport and the click would miss it.
    list.scrollTo(list.model()->index(index, 0));
    const QRect item = list.visualRect(list.model()->index(index, 0));
    QVERIFY(item.isValid());
    // A double-click begins with the click that selects the item.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, item.center());
}

void showAndWait(QWidget& w)
{
    showWindow(w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

} // namespace

class TestPickLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void windowsAndLayouts_data();
    void windowsAndLayouts();
    void largerWindowGrowsTheLists();
    void wholeListsMoveInOrder();
    void doubleClickMovesOneEntry();
    void sorting_data();
    void sorting();
    void clearEmptiesOnlyTheAllList();
    void setToOriginFillsTheTableEveryTime();
    void setToOriginNeedsAPickedSelection();
    void clickOnTheEmptyPartKeepsTheSelection();
    void multiLineLabelShowsOnOneLine();
    void holdsAHundredThousandEntries();
};

void TestPickLists::initTestCase()
{
    ActivationDispatcher::instance().install();
}

// isLoaded is asked first because window<navimap>() makes the bar when there is none, which would
// create it only to delete it.
void TestPickLists::cleanupTestCase()
{
    // The main bar is the one window that shut-down leaves alone.
    if (isLoaded<navimap>())
        delete &window<navimap>();
}

void TestPickLists::init()
{
    // A fresh state has its origin at 0, 0 and the table marked stale. The tests that expect a
    // refused "Set to Origin point" rely on these values.
    chartState = ChartState{};
    // Since the bar stays loaded from one test to the next, a draw button enabled by an earlier
    // test would still be enabled here if it were not switched off.
    navimap& bar = window<navimap>();
    bar.Cdrawdisplay->setEnabled(false);
    bar.Cdrawprinter->setEnabled(false);
}

void TestPickLists::cleanup()
{
    unloadWindows();
    ActivationDispatcher::instance().reset();
}

// The positions and heights are in twips and are converted with twipsToPixels before they are
// compared. Only what differs between the windows has a column: the picked list, for example, is
// 2940 twips high in vorlist and 3120 in the other two.
void TestPickLists::windowsAndLayouts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("calldelTop");
    QTest::addColumn<double>("command2Left");
    QTest::addColumn<double>("command3Left");
    QTest::addColumn<double>("command3Top");
    QTest::addColumn<double>("pickedHeight");

    QTest::newRow("airportlist") << "1"
                                 << "airportlist"
                                 << "Airport List" << 2880.0 << 4080.0 << 4320.0 << 4080.0
                                 << 3120.0;
    QTest::newRow("vorlist") << "2"
                             << "vorlist"
                             << "VOR List" << 2640.0 << 4080.0 << 4200.0 << 3960.0 << 2940.0;
    QTest::newRow("ndblist") << "3"
                             << "ndblist"
                             << "NDB List" << 2880.0 << 4200.0 << 4200.0 << 4080.0 << 3120.0;
}

void TestPickLists::windowsAndLayouts()
{
    QFETCH(QString, code);
    QFETCH(double, calldelTop);
    QFETCH(double, command2Left);
    QFETCH(double, command3Left);
    QFETCH(double, command3Top);
    QFETCH(double, pickedHeight);

    PickListWindow* w = pickListWindow(code);
    QVERIFY(w);
    QTEST(w->objectName(), "name");
    QTEST(w->windowTitle(), "caption");
    // The title bar must offer no close button, which leaves the window's own cclose button,
    // pressed at the end of this test.
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(w->calldel->y(), twipsToPixels(calldelTop));
    QCOMPARE(w->Command2->x(), twipsToPixels(command2Left));
    QCOMPARE(w->Command3->pos(), QPoint(twipsToPixels(command3Left), twipsToPixels(command3Top)));
    QCOMPARE(w->List2[0]->height(), twipsToPixels(pickedHeight));
    QCOMPARE(w->List1[0]->height(), twipsToPixels(3120));
    QCOMPARE(w->Command3->text(), QStringLiteral("Set to Origin point"));
    // Every control lies inside the window.
    for (const QWidget* control : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(w->rect().contains(control->geometry()), qPrintable(control->objectName()));

    showAndWait(*w);
    QVERIFY(w->List1[0]->isVisible());
    QVERIFY(w->List2[0]->isVisible());
    // Index 0 of each triple holds the labels and is shown; 1 and 2 hold the latitude and
    // longitude texts and must stay hidden even while the window is open.
    for (int k : {1, 2}) {
        QVERIFY(!w->List1[k]->isVisible());
        QVERIFY(!w->List2[k]->isVisible());
    }
    QCOMPARE(w->List1[2]->objectName(), QStringLiteral("List1[2]"));
    w->cclose->click();
    QVERIFY(!w->isVisible());
}

// A window made larger gives each list half the width added and all the
// height added; the buttons keep their places beside, between and below the
// lists. It cannot be made smaller than its form.
void TestPickLists::largerWindowGrowsTheLists()
{
    vorlist& w = window<vorlist>();
    showAndWait(w);
    const QSize form = w.size();
    // The order of the controls here is the order of the expected rectangles below, which are
    // matched by position; a control added to one has to be added to the other.
    const auto places = [&w] {
        QList<QRect> rects;
        for (const QWidget* c : std::initializer_list<const QWidget*>{
                 w.List1[0], w.List2[0], w.findField, w.Calladd, w.calldel, w.Cclear, w.Command1,
                 w.Command2, w.cclose, w.Command3, w.importReport})
            rects.append(c->geometry());
        return rects;
    };
    const QList<QRect> before = places();
    // An odd width is added on purpose, to show where the spare pixel goes. The all-list grows by
    // 150; the picked list moves 150 to the right while its right edge moves 301, so it grows by
    // 151.
    w.resize(form + QSize(301, 200));
    // Resizing a window on screen may take effect only after the window system has answered, so
    // the size is polled rather than compared at once.
    QTRY_COMPARE(w.size(), form + QSize(301, 200));
    const QList<QRect> after = places();
    // adjusted() moves the edges one by one, translated() the whole rectangle. The find field and
    // the import report therefore grow in width only, and the report also moves down by 200.
    const QList<QRect> expected = {
        before[0].adjusted(0, 0, 150, 200),    // all-list
        before[1].adjusted(150, 0, 301, 200),  // picked list
        before[2].adjusted(0, 0, 150, 0),      // find field
        before[3].translated(150, 0),          // >>
        before[4].translated(150, 0),          // <<
        before[5],                             // Clear
        before[6],                             // Sort of the all-list
        before[7].translated(150, 0),          // Sort of the picked list
        before[8].translated(301, 0),          // Close
        before[9].translated(150, 200),        // Set to Origin point
        before[10].adjusted(0, 200, 150, 200), // import report
    };
    QCOMPARE(after, expected);
    for (const QWidget* control : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(w.rect().contains(control->geometry()), qPrintable(control->objectName()));

    w.resize(form - QSize(50, 50));
    QTRY_COMPARE(w.size(), form);
    // Every control must be back exactly where it was, so repeated resizing may not add up
    // rounding errors.
    QCOMPARE(places(), before);
}

void TestPickLists::wholeListsMoveInOrder()
{
    airportlist& w = window<airportlist>();
    fillPicked(w, {"X"});
    w.appendToAll(entries({"P", "Q", "R"}));

    // The three entries must land behind "X" and in their own order.
    w.Calladd->click();
    QCOMPARE(labelsOf(w.List2), (QStringList{"X", "P", "Q", "R"}));
    QCOMPARE(labelsOf(w.List1), QStringList());

    w.Calladd->click(); // an empty all-list: nothing
    QCOMPARE(labelsOf(w.List2), (QStringList{"X", "P", "Q", "R"}));

    w.calldel->click();
    QCOMPARE(labelsOf(w.List1), (QStringList{"X", "P", "Q", "R"}));
    QCOMPARE(labelsOf(w.List2), QStringList());

    w.calldel->click(); // an empty picked list: nothing
    QCOMPARE(labelsOf(w.List1), (QStringList{"X", "P", "Q", "R"}));

    // "<<" appends behind entries already in the all-list.
    fillPicked(w, {});
    // fillPicked has already moved all four entries, so this press finds an empty all-list. "S" is
    // then alone there when "<<" brings the four back, which gives S, X, P, Q, R.
    w.Calladd->click();
    w.appendToAll(entries({"S"}));
    w.calldel->click();
    QCOMPARE(labelsOf(w.List1), (QStringList{"S", "X", "P", "Q", "R"}));
}

void TestPickLists::doubleClickMovesOneEntry()
{
    // Collects the messages the windows give, so that the test can count them.
    FakeDialogs fake;
    vorlist& w = window<vorlist>();
    fillPicked(w, {"X"});
    w.appendToAll(entries({"P", "Q", "R"}));
    showAndWait(w);

    doubleClickItem(*w.List1[0], 1);
    QCOMPARE(labelsOf(w.List1), (QStringList{"P", "R"}));
    QCOMPARE(labelsOf(w.List2), (QStringList{"X", "Q"}));

    // Once "Q" has left, "R" takes its row. The selection has to be dropped, or a neighbour the
    // user never chose would be selected.
    QCOMPARE(w.List1[0]->selectedIndex(), -1);

    doubleClickItem(*w.List2[0], 0);
    QCOMPARE(labelsOf(w.List1), (QStringList{"P", "R", "X"}));
    QCOMPARE(labelsOf(w.List2), (QStringList{"Q"}));
    // The selection does not pass on to the neighbour: no origin is set.
    QCOMPARE(w.List2[0]->selectedIndex(), -1);
    w.Command3->click();
    // The table is still stale and one message was given, so the press was refused and did not
    // take over the remaining entry "Q".
    QVERIFY(chartState.tableStale);
    QCOMPARE(fake.messages.size(), 1);

    // Below the last item nothing is hit and nothing moves.
    w.List1[0]->setSelectedIndex(-1);
    QTest::mouseDClick(w.List1[0]->viewport(), Qt::LeftButton, {},
                       QPoint(5, w.List1[0]->viewport()->height() - 3));
    QCOMPARE(labelsOf(w.List1), (QStringList{"P", "R", "X"}));
    QCOMPARE(labelsOf(w.List2), (QStringList{"Q"}));
}

void TestPickLists::sorting_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("sorted");

    // Each case in the loop runs under both locales, because none of these orders may depend on
    // the language set.
    for (const char* locale : {"C", "de_DE"}) {
        // Adds a row and fills its first column; the caller streams the labels and the sorted
        // order into the reference returned.
        const auto row = [locale](const char* name) -> QTestData& {
            return QTest::addRow("%s: %s", locale, name) << QString::fromLatin1(locale);
        };
        row("case ignored, equal labels keep their order")
            << QStringList{"b", "A", "a", "C"} << QStringList{"A", "a", "b", "C"};
        // The two labels differ only after the line break. Comparing first lines alone would call
        // them equal and leave "B\r\nz" in front.
        row("later lines of a label count")
            << QStringList{"B\r\nz", "A", "B\r\na"} << QStringList{"A", "B\r\na", "B\r\nz"};
        row("equal labels stay in order")
            << QStringList{"x", "X", "w", "x"} << QStringList{"w", "x", "X", "x"};
        row("digits before letters")
            << QStringList{"b2", "10", "a", "1"} << QStringList{"1", "10", "a", "b2"};
        QStringList mixed;
        QStringList mixedSorted;
        // Builds 80 labels, a "b" before each of 40 that alternate between "a" and "A". With case
        // ignored there are only two groups, and the first must come out still alternating: a, A,
        // a, A and so on. A long run like this is more likely to expose a sort that does not keep
        // equal labels in order.
        for (int i = 0; i < 40; ++i) {
            mixed << "b" << (i % 2 ? "A" : "a");
            mixedSorted << (i % 2 ? "A" : "a");
        }
        mixedSorted << QStringList(40, "b");
        row("many equal labels keep their order") << mixed << mixedSorted;
        row("one entry") << QStringList{"Z"} << QStringList{"Z"};
        row("no entry") << QStringList{} << QStringList{};
    }
    // By character code the umlaut would come after every plain letter; German order puts it next
    // to "a". The row is given for de_DE only.
    QTest::newRow("de_DE: umlaut with its base letter")
        << "de_DE" << QStringList{"b", "\u00e4", "Z", "a"} << QStringList{"a", "\u00e4", "b", "Z"};
}

void TestPickLists::sorting()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, sorted);

    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    // The guard puts the default locale back even when a failing QCOMPARE leaves the test early,
    // so that later rows and tests do not run under the wrong one.
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });

    ndblist& w = window<ndblist>();
    w.appendToAll(entries(labels));
    // The cursor is already back to the arrow when click() returns, so its shape is noted at the
    // moment the model is reset, in the middle of the sort.
    Qt::CursorShape whileSorting = Qt::ArrowCursor;
    connect(w.List1[0]->model(), &QAbstractItemModel::modelReset, this,
            [&] { whileSorting = w.cursor().shape(); });
    w.Command1->click();
    QCOMPARE(labelsOf(w.List1), sorted);
    // With one entry or none there is nothing to put in order, so no wait cursor is asked for.
    if (labels.size() > 1)
        QCOMPARE(whileSorting, Qt::WaitCursor);
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);

    // The picked list's own "Sort" leaves the all-list alone.
    w.Cclear->click();
    // The all-list was cleared just before because fillPicked moves all of it; otherwise the
    // labels sorted above would reach the picked list a second time.
    fillPicked(w, labels);
    w.appendToAll(entries({"b", "a"}));
    w.Command2->click();
    QCOMPARE(labelsOf(w.List2), sorted);
    QCOMPARE(labelsOf(w.List1), (QStringList{"b", "a"}));
}

void TestPickLists::clearEmptiesOnlyTheAllList()
{
    airportlist& w = window<airportlist>();
    // The coordinates are real numbers here, not texts made from the label, because they are to
    // become the chart origin further down.
    w.appendToAll({{"PICK", "-35.5125", "224.4875"}});
    w.Calladd->click();
    w.appendToAll(entries({"P", "Q"}));

    w.Cclear->click();
    QCOMPARE(w.List1[0]->count(), 0);
    QCOMPARE(w.List1[1]->count(), 0);
    QCOMPARE(w.List1[2]->count(), 0);
    QCOMPARE(w.pickedCount(), 1);

    // Setting the origin from the picked entry shows that its hidden coordinate texts also
    // survived the clearing of the other list.
    w.List2[0]->setSelectedIndex(0);
    w.Command3->click();
    QCOMPARE(chartState.originLat, -35.5125);
    QCOMPARE(chartState.originLon, 224.4875);
}

void TestPickLists::setToOriginFillsTheTableEveryTime()
{
    vorlist& w = window<vorlist>();
    w.appendToAll({{"OTHER", "10", "20"}, {"PICK", "-35.5125", "224.4875"}});
    w.Calladd->click();
    w.List1[0]->setSelectedIndex(-1);
    w.List2[0]->setSelectedIndex(1);
    navimap& bar = window<navimap>();

    // The second press has the same origin as the first. The table and the buttons are wiped in
    // between, so the test fails if an unchanged origin is taken as a reason not to fill the table
    // again.
    for (int press = 1; press <= 2; ++press) {
        projectionTable() = ProjectionTable{};
        chartState.tableStale = true;
        bar.Cdrawdisplay->setEnabled(false);
        bar.Cdrawprinter->setEnabled(false);

        w.Command3->click();

        QCOMPARE(chartState.originLat, -35.5125);
        QCOMPARE(chartState.originLon, 224.4875);
        QVERIFY(!chartState.tableStale);
        QVERIFY(bar.Cdrawdisplay->isEnabled());
        QVERIFY(bar.Cdrawprinter->isEnabled());
        // The grid point next to the origin lies within a degree of it, one
        // on the far side of the earth nearly 180 degrees away.
        const ProjectionTable::Cell& near = projectionTable().at(224, -35 + 90);
        // The first index is the longitude, the second the latitude plus 90. The cell above, 224
        // and 55, stands for latitude -35, about half a degree from the origin in each direction.
        // This one, 44 and 125, stands for latitude 35 and lies just as close to the point
        // opposite the origin, at 44.4875 and 35.5125, so its distance is a little over 179
        // degrees.
        const ProjectionTable::Cell& far = projectionTable().at(44, 35 + 90);
        QVERIFY2(near.dist < 1, qPrintable(QString::number(near.dist)));
        QVERIFY2(far.dist > 178, qPrintable(QString::number(far.dist)));
        QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    }
}

void TestPickLists::setToOriginNeedsAPickedSelection()
{
    FakeDialogs fake;
    ndblist& w = window<ndblist>();
    w.appendToAll({{"PICK", "-35.5125", "224.4875"}});
    w.List1[0]->setSelectedIndex(0); // the all-list's selection plays no part
    w.Command3->click();
    QCOMPARE(chartState.originLat, 0.0);
    // Together with the origin still at 0 and the draw button still off, this shows that a refused
    // press changes nothing.
    QVERIFY(chartState.tableStale);
    QVERIFY(!window<navimap>().Cdrawdisplay->isEnabled());
    QCOMPARE(fake.messages.size(), 1);
    QCOMPARE(fake.messages[0].text,
             QStringLiteral("The right-hand list holds no entry: move one there with \">>\" or a "
                            "double-click, select it, then press \"Set to Origin point\"."));

    // The picked list now has an entry but, after the next line, no selection. This is a case of
    // its own with its own message, which is added to the list as number 1.
    w.Calladd->click();
    w.List2[0]->setSelectedIndex(-1);
    w.Command3->click();
    QCOMPARE(chartState.originLat, 0.0);
    QVERIFY(!window<navimap>().Cdrawprinter->isEnabled());
    QCOMPARE(fake.messages.size(), 2);
    QCOMPARE(fake.messages[1].text,
             QStringLiteral("Select an entry in the right-hand list first: its latitude and "
                            "longitude become the chart origin."));
    QCOMPARE(fake.messages[1].title, QStringLiteral("Kartovo"));

    // With an entry selected nothing is said.
    w.List2[0]->setSelectedIndex(0);
    w.Command3->click();
    QCOMPARE(chartState.originLat, -35.5125);
    // The count has not gone up from 2, so the successful press gave no message.
    QCOMPARE(fake.messages.size(), 2);
}

void TestPickLists::clickOnTheEmptyPartKeepsTheSelection()
{
    FakeDialogs fake;
    airportlist& w = window<airportlist>();
    w.appendToAll({{"PICK", "-35.5125", "224.4875"}, entry("P"), entry("Q")});
    // Leaves "P" and "Q" in the all-list and "PICK" alone in the picked list, so the loop below
    // meets both a list with several entries and a list with one.
    moveToPicked(w, 0);
    showAndWait(w);

    for (ListBox* list : {w.List1[0], w.List2[0]}) {
        const int last = list->count() - 1;
        const QRect item = list->visualRect(list->model()->index(last, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(list->selectedIndex(), last);
        const QPoint below(item.center().x(), list->viewport()->height() - 3);
        // Makes sure that the point really lies below the last item. In a list filled to the
        // bottom the click would hit an item and the checks after it would prove nothing.
        QVERIFY(!list->indexAt(below).isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(list->selectedIndex(), last);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(list->selectedIndex(), last);
        // A click on another item still moves the selection.
        if (last > 0) {
            // Reached for the all-list only, as the picked list has no second entry to click. The
            // picked list thus leaves the loop with "PICK" still selected, which the last step of
            // the test needs.
            const QRect first = list->visualRect(list->model()->index(0, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
            QCOMPARE(list->selectedIndex(), 0);
        }
    }
    // The counts show that the double-clicks below the items moved nothing either way.
    QCOMPARE(w.List1[0]->count(), 2);
    QCOMPARE(w.pickedCount(), 1);

    // The picked entry is still selected after the click below it: it is the
    // origin.
    w.Command3->click();
    QVERIFY(fake.messages.isEmpty());
    QCOMPARE(chartState.originLat, -35.5125);
}

void TestPickLists::multiLineLabelShowsOnOneLine()
{
    airportlist& w = window<airportlist>();
    w.appendToAll({{"ALPHA\r\n000.0\r\nX", "35.5125", "135.5125"}, {"LF\nONLY", "1", "2"}});
    // A CR LF pair counts as one break and gives one " / ", as does the lone LF of the other
    // label. The model's data() gives the same one-line text that the view draws.
    QCOMPARE(w.List1[0]->displayText(0), QStringLiteral("ALPHA / 000.0 / X"));
    QCOMPARE(w.List1[0]->model()->index(1, 0).data().toString(), QStringLiteral("LF / ONLY"));

    w.Calladd->click();
    w.Command2->click();
    QCOMPARE(w.pickedCount(), 2);
    // Only the text shown is changed: the stored label keeps its line breaks through the move and
    // the sort.
    QCOMPARE(w.pickedLabel(0), QStringLiteral("ALPHA\r\n000.0\r\nX"));
    QCOMPARE(w.pickedLatText(0), QStringLiteral("35.5125"));
    QCOMPARE(w.pickedLonText(0), QStringLiteral("135.5125"));
    QCOMPARE(w.List2[0]->displayText(0), QStringLiteral("ALPHA / 000.0 / X"));
    QCOMPARE(w.pickedLabel(1), QStringLiteral("LF\nONLY"));
    // An index past the last entry gives an empty text.
    QCOMPARE(w.pickedLabel(2), QString());
    // The hidden texts are shown as they are.
    QCOMPARE(w.List2[1]->displayText(0), QStringLiteral("35.5125"));
}

void TestPickLists::holdsAHundredThousandEntries()
{
    constexpr int n = 100000;
    QList<NavaidEntry> many;
    many.reserve(n);
    // The labels run down from 100000 to 1, so the list arrives far from sorted order.
    for (int i = 0; i < n; ++i)
        many.append(entry(QString::number(n - i)));
    ndblist& w = window<ndblist>();
    showAndWait(w);
    w.appendToAll(many);
    QCOMPARE(w.List1[0]->count(), n);
    w.Calladd->click();
    QCOMPARE(w.pickedCount(), n);
    QCOMPARE(w.List1[0]->count(), 0);
    // Labels are sorted as text, not as numbers: "1" comes first, "100000" stands right behind
    // "10000", and "99999" is last.
    w.Command2->click();
    QCOMPARE(w.pickedLabel(0), QStringLiteral("1"));
    QCOMPARE(w.pickedLabel(n - 1), QString::number(99999));
    QCOMPARE(w.pickedLatText(n - 1), QStringLiteral("lat 99999"));
    w.List2[0]->setSelectedIndex(n - 1);
    // The last row is far outside the view, so this relies on the scrolling in doubleClickItem.
    // One entry goes back to the all-list and 99,999 stay picked.
    doubleClickItem(*w.List2[0], w.List2[0]->selectedIndex());
    QCOMPARE(w.List1[0]->count(), 1);
    QCOMPARE(w.pickedCount(), n - 1);
}

QTEST_MAIN(TestPickLists)
#include "test_picklists.moc"
