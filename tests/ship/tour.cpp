// Preloaded into kartovo or scenconv by scripts/screenshots: walks through a
// first chart (or a first conversion) the way the README tells it and takes a
// screenshot of each window on the way, with ImageMagick's import from the X
// display the program runs on.
//
//   KARTOVO_TOUR_SHOTS   folder the PNG files go to
//   KARTOVO_TOUR_FILE    the file to open: data/airports.txt for kartovo,
//                        data/sample.bgl for scenconv
//   KARTOVO_TOUR_ORIGIN  kartovo: how the name of the airport made the origin
//                        begins
//   KARTOVO_TOUR_OUTPUT  scenconv: the text file to write
//   KARTOVO_TOUR_DRAWBOX kartovo: set to 1 for the Draw Box pictures instead
//                        of the walk-through: the chart at its opening size
//                        and at twice that size, then at twice the size with
//                        "Keep labels apart" ticked
//   KARTOVO_TOUR_COLUMNS kartovo: set to 1 for the File window's "Columns"
//                        table of KARTOVO_TOUR_FILE (data/airports.csv), its
//                        latitude, longitude and label fields chosen by
//                        clicks on the columns, then the import
//   KARTOVO_TOUR_CHARTS  kartovo, instead of the others: the second page of
//                        Setting (setting-more.png), then charts typed into
//                        the Coordinate window, each "name:lat,lon,height"
//                        with signed degrees, separated by ";"; each is
//                        displayed (the Draw Box taken as <name>.png) and
//                        printed; last the first page of Setting with the
//                        note on the fitted grid (setting-gridfit.png)

#include "tests/ship/driver.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>

namespace {

using driver::control;
using driver::press;
using driver::settle;
using driver::waitForWindow;
using driver::whenModal;

QString setting(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        driver::fail(QStringLiteral("%1 is not set").arg(QLatin1String(name)));
    return value;
}

// A part of the screen, as the display shows it.
void shootRect(const QRect& r, const QString& name)
{
    const QString file = QDir(setting("KARTOVO_TOUR_SHOTS")).filePath(name + QLatin1String(".png"));
    const int status = QProcess::execute(
        QStringLiteral("import"),
        {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
         QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()),
         QStringLiteral("+repage"), QStringLiteral("-strip"), file});
    if (status != 0)
        driver::fail(QStringLiteral("import could not take %1").arg(file));
    std::printf("%s\n", qPrintable(file));
    std::fflush(stdout);
}

// The window with its frame, as the display shows it; or without the frame,
// only what the window draws.
void shoot(QWidget& window, const QString& name, bool withFrame = true)
{
    window.raise();
    window.activateWindow();
    settle(700);
    shootRect(withFrame ? window.frameGeometry() : window.geometry(), name);
}

// Chooses the file in an open or save dialog and takes it, as a user who
// clicks the file's name (or types it) and then Open or Save. `openedShot`
// names a picture of the dialog as it opens, before the folder is changed.
void chooseFile(QWidget& modal, const QString& path, const QString& shot,
                const QString& openedShot = QString())
{
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (!dialog)
        driver::fail(QStringLiteral("a file dialog was expected, not ") + modal.windowTitle());
    if (!openedShot.isEmpty()) {
        settle(800);
        shoot(*dialog, openedShot);
    }
    const QFileInfo file(path);
    dialog->setDirectory(file.absolutePath());
    settle(800); // the dialog lists the folder in the background
    // Typed into the name field: selectFile() leaves a field that has the
    // focus alone.
    control<QLineEdit>(*dialog, QStringLiteral("fileNameEdit")).setText(file.fileName());
    if (!shot.isEmpty())
        shoot(*dialog, shot);
    static_cast<QDialog*>(dialog)->accept(); // what its Open or Save button does
    if (dialog->isVisible())
        driver::fail(QStringLiteral("the file dialog did not take ") + path);
}

void selectByName(QListView& list, const QString& start)
{
    QAbstractItemModel& model = *list.model();
    const QModelIndexList found =
        model.match(model.index(0, 0), Qt::DisplayRole, start, 1, Qt::MatchStartsWith);
    if (found.isEmpty())
        driver::fail(QStringLiteral("no entry begins with ") + start);
    list.selectionModel()->setCurrentIndex(found.first(), QItemSelectionModel::ClearAndSelect);
    list.scrollTo(found.first(), QAbstractItemView::PositionAtCenter);
}

void chartTour(QWidget& bar)
{
    shoot(bar, QStringLiteral("first-chart-1-bar"));

    press(bar, QStringLiteral("cfile"));
    QWidget& file = waitForWindow(QStringLiteral("Filedialog"));
    shoot(file, QStringLiteral("first-chart-2-file"));

    const QString airports = setting("KARTOVO_TOUR_FILE");
    // The dialog opens in the current folder, the sample data in its side
    // bar.
    whenModal([&](QWidget& modal) {
        chooseFile(modal, airports, QStringLiteral("first-chart-3-open"),
                   QStringLiteral("open-sidebar"));
    });
    press(file, QStringLiteral("Cfileopen"));
    QWidget& list = waitForWindow(QStringLiteral("airportlist"));
    shoot(list, QStringLiteral("first-chart-4-airport-list"));

    // Made larger, the lists show the long names whole.
    const QSize formSize = list.size();
    list.resize(formSize.width() * 2, formSize.height() * 3 / 2);
    auto& allList = control<QListView>(list, QStringLiteral("List1[0]"));
    selectByName(allList, QStringLiteral("Aeropuerto Internacional"));
    shoot(list, QStringLiteral("picklist-larger"));
    allList.selectionModel()->clear();
    allList.scrollToTop();
    list.resize(formSize);

    // Finding: the airports whose label holds "island", then the whole list again.
    auto& find = control<QLineEdit>(list, QStringLiteral("findField"));
    find.setFocus();
    find.setText(QStringLiteral("island"));
    shoot(list, QStringLiteral("first-chart-4-find"));
    find.clear();

    press(list, QStringLiteral("Calladd"));
    auto& picked = control<QListView>(list, QStringLiteral("List2[0]"));
    selectByName(picked, setting("KARTOVO_TOUR_ORIGIN"));
    shoot(list, QStringLiteral("first-chart-5-picked"));
    press(list, QStringLiteral("Command3"));

    press(bar, QStringLiteral("Cdrawdisplay"));
    QWidget& drawbox = waitForWindow(QStringLiteral("drawbox"));
    shoot(drawbox, QStringLiteral("first-chart-6-drawbox"));

    whenModal([](QWidget& modal) {
        shoot(modal, QStringLiteral("first-chart-7-print"));
        if (auto* box = qobject_cast<QMessageBox*>(&modal))
            box->accept();
    });
    press(bar, QStringLiteral("Cdrawprinter"));

    press(bar, QStringLiteral("Command1"));
}

// The file's navaids all picked as airports, the one named first made the
// origin.
QWidget& pickAllAirports(QWidget& bar)
{
    press(bar, QStringLiteral("cfile"));
    QWidget& file = waitForWindow(QStringLiteral("Filedialog"));
    const QString airports = setting("KARTOVO_TOUR_FILE");
    whenModal([&](QWidget& modal) { chooseFile(modal, airports, QString()); });
    press(file, QStringLiteral("Cfileopen"));
    QWidget& list = waitForWindow(QStringLiteral("airportlist"));
    press(list, QStringLiteral("Calladd"));
    auto& picked = control<QListView>(list, QStringLiteral("List2[0]"));
    selectByName(picked, setting("KARTOVO_TOUR_ORIGIN"));
    press(list, QStringLiteral("Command3"));
    return list;
}

void drawBoxTour(QWidget& bar)
{
    pickAllAirports(bar).hide();
    press(bar, QStringLiteral("Cdrawdisplay"));
    QWidget& drawbox = waitForWindow(QStringLiteral("drawbox"));
    shoot(drawbox, QStringLiteral("drawbox"), false);

    // Made larger by the user: the chart is drawn again to fill it.
    drawbox.resize(drawbox.size() * 2);
    settle(700);
    shoot(drawbox, QStringLiteral("drawbox-large"), false);

    press(bar, QStringLiteral("Csetting"));
    QWidget& settings = waitForWindow(QStringLiteral("setting"));
    press(settings, QStringLiteral("ckapart"));
    press(settings, QStringLiteral("cclose"));
    press(bar, QStringLiteral("Cdrawdisplay"));
    shoot(drawbox, QStringLiteral("drawbox-apart"), false);

    // The pointer resting on the origin's airport, in the middle of the
    // crowd: the tooltip says which it is.
    const QPoint centre = drawbox.rect().center();
    QCursor::setPos(drawbox.mapToGlobal(centre));
    // The tip may be hidden again by an event of the window manager's that
    // comes after it: asked again until it stays.
    QRect shown = drawbox.geometry();
    for (int attempt = 0; attempt < 10 && shown == drawbox.geometry(); ++attempt) {
        QHelpEvent help(QEvent::ToolTip, centre, drawbox.mapToGlobal(centre));
        QCoreApplication::sendEvent(&drawbox, &help);
        settle(700);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->inherits("QTipLabel"))
                shown = shown.united(top->frameGeometry());
    }
    shootRect(shown, QStringLiteral("drawbox-tooltip"));

    press(bar, QStringLiteral("Command1"));
}

// A flight from Haneda over Utsunomiya and Fukushima to Niigata: the route
// window, the chart with the route, isogonic lines and rings, and its print.
void routeTour(QWidget& bar)
{
    QWidget& list = pickAllAirports(bar);
    auto& picked = control<QListView>(list, QStringLiteral("List2[0]"));
    press(bar, QStringLiteral("Croute"));
    QWidget& route = waitForWindow(QStringLiteral("routebox"));
    for (const char* name : {"RJTT", "RJTU", "RJSF", "RJSN"}) {
        selectByName(picked, QLatin1String(name));
        press(route, QStringLiteral("Cadd"));
    }
    list.hide();
    shoot(route, QStringLiteral("route-window"));

    press(bar, QStringLiteral("Csetting"));
    QWidget& settings = waitForWindow(QStringLiteral("setting"));
    press(settings, QStringLiteral("cmore"));
    press(settings, QStringLiteral("ckisogonic"));
    control<QLineEdit>(settings, QStringLiteral("Trings")).setText(QStringLiteral("50"));
    shoot(settings, QStringLiteral("route-settings"));
    press(settings, QStringLiteral("cclose"));
    route.hide();
    press(bar, QStringLiteral("Cdrawdisplay"));
    QWidget& drawbox = waitForWindow(QStringLiteral("drawbox"));
    shoot(drawbox, QStringLiteral("route-chart"), false);

    whenModal([](QWidget& modal) {
        if (auto* box = qobject_cast<QMessageBox*>(&modal))
            box->accept();
    });
    press(bar, QStringLiteral("Cdrawprinter"));
    press(bar, QStringLiteral("Command1"));
}

// "Columns" with a CSV file: the fields chosen from the table's headings as a
// user clicks them, the shot taken with the menu of the last heading open.
void columnsTour(QWidget& bar)
{
    press(bar, QStringLiteral("cfile"));
    QWidget& file = waitForWindow(QStringLiteral("Filedialog"));
    const QString csv = setting("KARTOVO_TOUR_FILE");
    whenModal([&](QWidget& modal) { chooseFile(modal, csv, QString()); });
    press(file, QStringLiteral("Ccolumns"));
    auto& table = control<QTableWidget>(file, QStringLiteral("Gcolumns"));
    auto& menu = control<QMenu>(file, QStringLiteral("columnMenu"));
    QHeaderView& header = *table.horizontalHeader();
    const auto openMenu = [&](int field) {
        table.scrollTo(table.model()->index(0, field - 1));
        settle(200);
        emit header.sectionClicked(field - 1);
        settle(300);
    };
    const auto choose = [&](int field, int action) {
        openMenu(field);
        menu.actions().at(action)->trigger();
        menu.hide();
    };
    choose(5, 0); // latitude_deg
    choose(6, 1); // longitude_deg
    choose(4, 2); // name
    table.scrollTo(table.model()->index(0, 0));
    openMenu(2); // ident
    shoot(file, QStringLiteral("file-columns"));
    menu.actions().at(2)->trigger();
    menu.hide();

    whenModal([&](QWidget& modal) { chooseFile(modal, csv, QString()); });
    press(file, QStringLiteral("Cfileopen"));
    waitForWindow(QStringLiteral("airportlist"));
    settle(500);
    press(bar, QStringLiteral("Command1"));
}

// Types into a field as a user does: the field takes the focus, gets the text
// and gives the focus up again, which is when the window reads it.
void typeInto(QWidget& window, const QString& field, const QString& text)
{
    auto& edit = control<QLineEdit>(window, field);
    edit.setFocus(Qt::TabFocusReason);
    settle(100);
    edit.setText(text);
    edit.setModified(true); // as typing leaves it
}

// Types a chart's origin and height into the Coordinate window and takes it
// with OK.
void typeChart(QWidget& bar, double lat, double lon, double height)
{
    press(bar, QStringLiteral("Caxisinput"));
    QWidget& coordinates = waitForWindow(QStringLiteral("axisinput"));
    coordinates.activateWindow();
    settle(300);
    press(coordinates, lat < 0 ? QStringLiteral("Osouth") : QStringLiteral("Onorth"));
    press(coordinates, lon < 0 ? QStringLiteral("Owest") : QStringLiteral("Oeast"));
    press(coordinates, QStringLiteral("Otakasadeg"));
    typeInto(coordinates, QStringLiteral("Tlat"), QString::number(std::abs(lat)));
    typeInto(coordinates, QStringLiteral("Tlon"), QString::number(std::abs(lon)));
    typeInto(coordinates, QStringLiteral("Ttakasa"), QString::number(height));
    control<QPushButton>(coordinates, QStringLiteral("cchange")).setFocus(Qt::TabFocusReason);
    settle(100);
    press(coordinates, QStringLiteral("cchange"));
}

void chartsTour(QWidget& bar, const QString& charts)
{
    // The second page of Setting, with the "Base map" box.
    press(bar, QStringLiteral("Csetting"));
    QWidget& settings = waitForWindow(QStringLiteral("setting"));
    press(settings, QStringLiteral("cmore"));
    shoot(settings, QStringLiteral("setting-more"));
    press(settings, QStringLiteral("cmore"));
    press(settings, QStringLiteral("cclose"));

    for (const QString& chart : charts.split(u';', Qt::SkipEmptyParts)) {
        const QString name = chart.section(u':', 0, 0);
        const QStringList values = chart.section(u':', 1).split(u',');
        if (values.size() != 3)
            driver::fail(QStringLiteral("not name:lat,lon,height: ") + chart);
        typeChart(bar, values[0].toDouble(), values[1].toDouble(), values[2].toDouble());
        press(bar, QStringLiteral("Cdrawdisplay"));
        shoot(waitForWindow(QStringLiteral("drawbox")), name, false);
        whenModal([](QWidget& modal) {
            if (auto* box = qobject_cast<QMessageBox*>(&modal))
                box->accept();
        });
        press(bar, QStringLiteral("Cdrawprinter"));
        settle(300);
    }

    // The first page of Setting with its note on the fitted grid: a
    // 60-degree chart with 10' lines, which paper draws 20' apart and a Draw
    // Box of two and a half times its size draws every one.
    QWidget& drawbox = waitForWindow(QStringLiteral("drawbox"));
    drawbox.resize(drawbox.size() * 5 / 2);
    settle(700);
    press(bar, QStringLiteral("Csetting"));
    waitForWindow(QStringLiteral("setting"));
    typeInto(settings, QStringLiteral("Ttakasa"), QStringLiteral("60"));
    control<QWidget>(settings, QStringLiteral("Oauxdiv[3]")).setFocus(Qt::TabFocusReason);
    press(settings, QStringLiteral("Oauxdiv[3]"));
    shoot(settings, QStringLiteral("setting-gridfit"));
    press(settings, QStringLiteral("Oauxdiv[0]"));
    press(settings, QStringLiteral("cclose"));
    press(bar, QStringLiteral("Command1"));
}

void converterTour(QWidget& form)
{
    for (const char* kind : {"Check1", "Check2", "Check3", "Check4"})
        press(form, QLatin1String(kind));
    const QString scenery = setting("KARTOVO_TOUR_FILE");
    const QString output = setting("KARTOVO_TOUR_OUTPUT");
    whenModal(
        [&](QWidget& modal) { chooseFile(modal, scenery, QStringLiteral("scenconv-1-open")); });
    whenModal([&](QWidget& modal) { chooseFile(modal, output, QString()); });
    press(form, QStringLiteral("Command1"));
    shoot(form, QStringLiteral("scenconv-2-done"));
    form.close();
}

void tour()
{
    driver::waitFor(
        [] {
            return driver::findWindow(QStringLiteral("navimap"))
                   || driver::findWindow(QStringLiteral("Form1"));
        },
        QStringLiteral("the program's first window"));
    const QString charts = qEnvironmentVariable("KARTOVO_TOUR_CHARTS");
    if (QWidget* bar = driver::findWindow(QStringLiteral("navimap"))) {
        if (qEnvironmentVariable("KARTOVO_TOUR_ROUTE") == QLatin1String("1"))
            routeTour(*bar);
        else if (!charts.isEmpty())
            chartsTour(*bar, charts);
        else if (qEnvironmentVariable("KARTOVO_TOUR_DRAWBOX") == QLatin1String("1"))
            drawBoxTour(*bar);
        else if (qEnvironmentVariable("KARTOVO_TOUR_COLUMNS") == QLatin1String("1"))
            columnsTour(*bar);
        else
            chartTour(*bar);
    } else
        converterTour(*driver::findWindow(QStringLiteral("Form1")));
}

void startTour()
{
    driver::deadline(120000);
    driver::startWhenRunning(tour);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startTour)
