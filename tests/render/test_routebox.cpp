// The route window from the main bar: waypoints added from the pick lists,
// reordered and removed, their legs listed, and the route drawn on the screen
// and printed with its navigation log.

#include "chartrun.h"
#include "entry/setting.h"
#include "navdata/picklist.h"
#include "pdftext.h"
#include "recordingsurface.h"
#include "render/chartcommands.h"
#include "render/paintersurface.h"
#include "render/projectiontable.h"
#include "render/routebox.h"
#include "render/routedrawing.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/checkboxvalue.h"
#include "shell/lifecycle.h"
#include "shell/navimap.h"
#include "shell/printer.h"
#include "shell/windowregistry.h"
#include "tests/shell/fakedialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the route window through real button clicks and compares the list it shows with the route
// in chartState. Each test starts from a restarted program with two airports and two VORs already
// picked; addPicked() selects one of them and presses "Add", and names() reads the rows back. The
// last test draws the same route on a recording surface and then into a PDF file, and looks for
// the same leg labels in both.
void press(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Selects picked entry `index` of a pick list, as a click does, and adds it.
void addPicked(PickListWindow& list, int index)
{
    list.List2[0]->setSelectedIndex(index);
    press(window<routebox>().Cadd);
}

QStringList names()
{
    // The names come from the rows on screen and not from chartState.route, so a list that was not
    // refreshed after a change shows up as a difference.
    QStringList shown;
    QTreeWidget* rows = window<routebox>().Lroute;
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
        shown << rows->topLevelItem(i)->text(0);
    return shown;
}

void selectRow(int row)
{
    QTreeWidget* rows = window<routebox>().Lroute;
    // The old selection is cleared first, so that the buttons act on this one row even if an
    // earlier move left another selected.
    rows->clearSelection();
    rows->topLevelItem(row)->setSelected(true);
}

int pageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The line feed in the pattern keeps the page tree's "/Type /Pages" out of the count. A file
    // that can't be opened counts as 0 pages, which fails the comparison in the caller.
    return int(file.readAll().count("/Type /Page\n"));
}

} // namespace

class TestRouteBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void routeButtonOpensTheWindow();
    void addTakesTheEntrySelectedInThePickListLastUsed();
    void addWithoutSelectionSaysWhatToDo();
    void upDownRemoveClear();
    void routeDrawnOnScreenAndPrintedWithItsLog();

private:
    // The directory and the PDF files in it are removed when the test object is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
};

void TestRouteBox::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Relative file names resolve inside the temporary directory from here on, so a run leaves
    // nothing in the directory it was started from.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    ActivationDispatcher::instance().install();
}

void TestRouteBox::init()
{
    // chartState and the windows outlive a single test, so each one begins with a restart;
    // otherwise the waypoints of the test before would still be in the route.
    restartChartProgram();
    m_dialogs = std::make_unique<FakeDialogs>();

    confirmOriginAt(36.5, 139.5);
    airportlist& airports = window<airportlist>();
    // An entry is a label, a latitude and a longitude, all as text. The tests rely on the order:
    // airport 0 is RJTT and 1 is RJSN, VOR 0 is SPENS and 1 is YAITO.
    airports.appendToAll({{"RJTT\r\nTokyo Haneda", "35.5523", "139.78"},
                          {"RJSN\r\nNiigata", "37.9559", "139.1211"}});
    moveAllToPicked(airports);
    vorlist& vors = window<vorlist>();
    vors.appendToAll({{"SPENS", "35.2", "139.1"}, {"YAITO", "36.6", "139.9"}});
    moveAllToPicked(vors);
}

void TestRouteBox::cleanup()
{
    // This runs after a failed test too. The surface maker of the drawing test holds a reference
    // to a local vector, so it must not stay installed once that test has returned.
    chartcommands_testing::setSurfaceMaker(nullptr);
    m_dialogs.reset();
}

void TestRouteBox::routeButtonOpensTheWindow()
{
    press(window<navimap>().Croute);
    routebox& box = window<routebox>();
    QVERIFY(box.isVisible());
    QCOMPARE(box.windowTitle(), QStringLiteral("Route"));
    // A new route window starts with no rows and with the route not drawn.
    QCOMPARE(box.Lroute->topLevelItemCount(), 0);
    QCOMPARE(checkBoxValue(*box.Ckroute), 0);
    for (QWidget* control : std::initializer_list<QWidget*>{box.Cadd, box.Cremove, box.Cup,
                                                            box.Cdown, box.Cclear, box.Ckroute})
        QVERIFY(!control->accessibleName().isEmpty() || !control->property("text").isNull());
}

void TestRouteBox::addTakesTheEntrySelectedInThePickListLastUsed()
{
    press(window<navimap>().Croute);
    routebox& box = window<routebox>();
    // A single waypoint makes no leg, so the check box stays off until the second one is added.
    addPicked(window<airportlist>(), 0);
    QCOMPARE(names(), QStringList{"RJTT"});
    QCOMPARE(checkBoxValue(*box.Ckroute), 0);
    addPicked(window<vorlist>(), 1);
    // Two waypoints: the route is drawn.
    QCOMPARE(checkBoxValue(*box.Ckroute), 1);
    QVERIFY(chartState.drawRoute);
    // The VOR list was used last: "Add" takes its selected entry again.
    press(box.Cadd);
    // The same point twice in a row is accepted and becomes a waypoint of its own; nothing is
    // merged.
    QCOMPARE(names(), (QStringList{"RJTT", "YAITO", "YAITO"}));
    addPicked(window<airportlist>(), 1);
    QCOMPARE(names(), (QStringList{"RJTT", "YAITO", "YAITO", "RJSN"}));

    // Waypoints keep their own coordinates and whole labels.
    QCOMPARE(chartState.route[3],
             (RouteWaypoint{QStringLiteral("RJSN\r\nNiigata"), 37.9559, 139.1211}));
    // The first row has no leg; the others the leg into them.
    QCOMPARE(box.Lroute->topLevelItem(0)->text(1), QString());
    // The pattern is anchored at both ends: three-digit courses, one decimal for the distance and
    // nothing after it.
    const QRegularExpression leg(QStringLiteral("^TC \\d{3}° MC \\d{3}° \\d+\\.\\d NM$"));
    QVERIFY2(leg.match(box.Lroute->topLevelItem(1)->text(1)).hasMatch(),
             qPrintable(box.Lroute->topLevelItem(1)->text(1)));
    // The expected texts come from the same state and model as the window's. Four waypoints give
    // three legs, so row 3 shows legs[2], and the leg from YAITO to itself counts in the total of
    // 3.
    const std::vector<RouteLeg> legs = chartRouteLegs(chartState, shippedMagneticModel());
    QCOMPARE(box.Lroute->topLevelItem(3)->text(1), legRowText(legs[2], true));
    QCOMPARE(box.Ltotal->text(),
             QStringLiteral("Total %1 NM, 3 legs").arg(routeDistanceNm(legs), 0, 'f', 1));
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestRouteBox::addWithoutSelectionSaysWhatToDo()
{
    press(window<navimap>().Croute);
    press(window<routebox>().Cadd);
    // Exactly one message appears and the route stays empty, so "Add" without a selection changes
    // nothing.
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].title, QStringLiteral("Route"));
    QVERIFY(chartState.route.empty());
}

void TestRouteBox::upDownRemoveClear()
{
    press(window<navimap>().Croute);
    routebox& box = window<routebox>();
    addPicked(window<airportlist>(), 0);
    addPicked(window<vorlist>(), 0);
    addPicked(window<vorlist>(), 1);
    addPicked(window<airportlist>(), 1);
    QCOMPARE(names(), (QStringList{"RJTT", "SPENS", "YAITO", "RJSN"}));

    // One click: the row selected before it, the button pressed and the names expected afterwards.
    struct Step
    {
        QPushButton* button;
        int row;
        QStringList after;
    };
    // The steps build on each other, each starting from the order the one before left. Up on row 0
    // and Down on row 3, the ends of the list, must leave the order as it is.
    const Step steps[] = {
        {box.Cup, 2, {"RJTT", "YAITO", "SPENS", "RJSN"}},
        {box.Cup, 0, {"RJTT", "YAITO", "SPENS", "RJSN"}}, // the first stays first
        {box.Cdown, 3, {"RJTT", "YAITO", "SPENS", "RJSN"}},
        {box.Cdown, 1, {"RJTT", "SPENS", "YAITO", "RJSN"}},
        {box.Cremove, 1, {"RJTT", "YAITO", "RJSN"}},
    };
    for (const Step& step : steps) {
        selectRow(step.row);
        press(step.button);
        QCOMPARE(names(), step.after);
    }
    // The moved row stays selected, so that it can move on.
    selectRow(2);
    // RJSN goes from row 2 to 1 and then to 0 without being selected again in between.
    press(box.Cup);
    press(box.Cup);
    QCOMPARE(names(), (QStringList{"RJSN", "RJTT", "YAITO"}));
    // RJTT was the first row and had no leg; now that RJSN stands before it, it must show the leg
    // into it.
    QCOMPARE(box.Lroute->topLevelItem(1)->text(1).left(3), QStringLiteral("TC "));

    // Switching the box off keeps the waypoints and clears only the drawing flag; "Clear" then
    // empties the list and the state together.
    setCheckBoxValue(*box.Ckroute, 0);
    QVERIFY(!chartState.drawRoute);
    press(box.Cclear);
    QVERIFY(chartState.route.empty());
    QCOMPARE(box.Lroute->topLevelItemCount(), 0);
    QVERIFY(!chartState.drawRoute);
}

void TestRouteBox::routeDrawnOnScreenAndPrintedWithItsLog()
{
    press(window<navimap>().Croute);
    addPicked(window<airportlist>(), 0);
    addPicked(window<vorlist>(), 0);
    addPicked(window<vorlist>(), 1);
    addPicked(window<airportlist>(), 1);
    selectRow(2);
    // The route is reordered before drawing, so the chart and the log are checked against the
    // order in the window and not the order of adding.
    press(window<routebox>().Cup);
    QCOMPARE(names(), (QStringList{"RJTT", "YAITO", "SPENS", "RJSN"}));

    // On the screen: three legs and their labels.
    std::vector<std::shared_ptr<RecordingSurface>> drawn;
    chartcommands_testing::setSurfaceMaker(
        [&drawn](QPaintDevice& device, const QRect& area, const QFont& font) {
            auto surface = std::make_shared<RecordingSurface>(
                area.width() * 0.264583, area.height() * 0.264583, font, drawWidthUnitMm(device));
            // The surface is kept here as well as returned, so the recording can still be read
            // after the program has finished with its own pointer.
            drawn.push_back(surface);
            return std::shared_ptr<DrawingSurface>(surface);
        });
    ActivationDispatcher::instance().activate(window<navimap>());
    press(window<navimap>().Cdrawdisplay);
    QCOMPARE(drawn.size(), std::size_t(1));
    // These legs serve for the screen, the paper and the total, so all three are held to the same
    // numbers.
    const std::vector<RouteLeg> legs = chartRouteLegs(chartState, shippedMagneticModel());
    QStringList labels;
    for (const RouteLeg& leg : legs)
        labels << legLabelText(leg, true);
    const QStringList screenTexts = drawn[0]->textList();
    for (const QString& label : labels)
        QVERIFY2(screenTexts.contains(label), qPrintable(label));
    QVERIFY(
        std::any_of(drawn[0]->lines.begin(), drawn[0]->lines.end(),
                    [](const RecordingSurface::Line& l) { return l.width == ROUTE_DRAW_WIDTH; }));

    // On paper, into a PDF file: the chart with the labels and the title
    // block, then the log.
    chartcommands_testing::setSurfaceMaker(nullptr);
    const QString path = QDir(m_dir.path()).absoluteFilePath(QStringLiteral("route.pdf"));
    // The PDF format stays set for the second print below, which changes only the file name.
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(path);
    ActivationDispatcher::instance().activate(window<navimap>());
    press(window<navimap>().Cdrawprinter);
    // The chart takes one page and the navigation log the other.
    QCOMPARE(pageCount(path), 2);
    // Splitting into lines makes contains() compare whole lines, so a label inside a longer text
    // doesn't count.
    const QStringList lines = pdfText(path).split(u'\n');
    for (const QString& label : labels)
        QVERIFY2(lines.contains(label), qPrintable(label));
    QVERIFY(lines.contains(QStringLiteral("Azimuthal equidistant about 36°30'N 139°30'E")));
    QVERIFY(lines.contains(QStringLiteral("Navigation log: 36°30'N 139°30'E")));
    for (const QString& column : {QStringLiteral("From"), QStringLiteral("Fuel"),
                                  QStringLiteral("Total"), QStringLiteral("YAITO")})
        QVERIFY2(lines.contains(column), qPrintable(column));
    QVERIFY(lines.contains(QString::number(routeDistanceNm(legs), 'f', 1)));

    // Without the route drawn, one page and no leg label.
    setCheckBoxValue(*window<routebox>().Ckroute, 0);
    // A second file, so that the page count can't come from the first print.
    const QString plain = QDir(m_dir.path()).absoluteFilePath(QStringLiteral("plain.pdf"));
    printer().setOutputFileName(plain);
    press(window<navimap>().Cdrawprinter);
    QCOMPARE(pageCount(plain), 1);
    QVERIFY(!pdfText(plain).split(u'\n').contains(labels[0]));
}

// The windows are widgets and need a QApplication, which this macro creates.
QTEST_MAIN(TestRouteBox)
#include "test_routebox.moc"
