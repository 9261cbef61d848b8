// The route and the chart layers through real restarts: kept in kartovo.ini,
// waypoints with their own coordinates, and a damaged file read as far as it
// can be.

#include "entry/setting.h"
#include "navdata/picklist.h"
#include "render/routebox.h"
#include "settings/optionbox.h"
#include "settings/planningsettings.h"
#include "settingsruns.h"
#include "shell/checkboxvalue.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

namespace {

void restart()
{
    endRun();
    startRun();
}

void putIni(const QByteArray& text)
{
    QFile file(QString::fromLatin1(OWN_SETTINGS_FILE_NAME));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
}

} // namespace

class TestPlanningSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ActivationDispatcher::instance().install(); }
    void init()
    {
        m_run = std::make_unique<ScratchRun>();
        QVERIFY(m_run->entered());
    }
    void cleanup() { m_run.reset(); }

    void routeSurvivesARestartWithoutItsPickList()
    {
        startRun();
        airportlist& airports = window<airportlist>();
        airports.appendToAll({{"RJTT\r\nTokyo Haneda", "35.5523", "139.78"},
                              {"RJSN\r\nNiigata", "37.9559", "139.1211"},
                              {"RJSS", "38.1397", "140.9169"}});
        moveAllToPicked(airports);
        showWindow(window<routebox>());
        for (int i : {0, 2, 1}) {
            airports.List2[0]->setSelectedIndex(i);
            QTest::mouseClick(window<routebox>().Cadd, Qt::LeftButton);
        }
        const std::vector<RouteWaypoint> route = chartState.route;
        QCOMPARE(route.size(), std::size_t(3));
        QVERIFY(chartState.drawRoute);
        // The pick lists are not kept this time.
        setCheckBoxValue(*window<optionbox>().Cslist, 0);
        restart();

        // The pick list is empty after the restart; the route is not.
        QCOMPARE(window<airportlist>().pickedCount(), 0);
        QCOMPARE(chartState.route, route);
        QVERIFY(chartState.drawRoute);
        routebox& box = window<routebox>();
        QCOMPARE(box.Lroute->topLevelItemCount(), 3);
        QCOMPARE(box.Lroute->topLevelItem(2)->text(0), QStringLiteral("RJSN"));
        QCOMPARE(checkBoxValue(*box.Ckroute), 1);

        // An untick and a cleared route are kept too.
        setCheckBoxValue(*box.Ckroute, 0);
        restart();
        QVERIFY(!chartState.drawRoute);
        QCOMPARE(chartState.route, route);
        QTest::mouseClick(window<routebox>().Cclear, Qt::LeftButton);
        restart();
        QVERIFY(chartState.route.empty());
        QVERIFY(m_run->dialogs.messages.isEmpty());
    }

    // The Option window's "Route" row: both boxes ticked at the first run; a
    // clear "save" box keeps the route stored, a clear "Load" box leaves it
    // out at the next start, and the boxes themselves come back.
    void routeRowDecides()
    {
        startRun();
        optionbox& options = window<optionbox>();
        QCOMPARE(checkBoxValue(*options.Clroute), 1);
        QCOMPARE(checkBoxValue(*options.Csroute), 1);
        chartState.route = {{QStringLiteral("A"), 35, 139}, {QStringLiteral("B"), 36, 140}};
        chartState.drawRoute = true;
        restart();
        const std::vector<RouteWaypoint> stored = chartState.route;
        QCOMPARE(stored.size(), std::size_t(2));

        setCheckBoxValue(*window<optionbox>().Csroute, 0);
        chartState.route.push_back({QStringLiteral("C"), 37, 141});
        restart();
        QCOMPARE(chartState.route, stored);
        QCOMPARE(checkBoxValue(*window<optionbox>().Csroute), 0);

        setCheckBoxValue(*window<optionbox>().Clroute, 0);
        restart();
        QVERIFY(chartState.route.empty());
        QCOMPARE(checkBoxValue(*window<optionbox>().Clroute), 0);
        // Ticked again, the stored route comes back.
        setCheckBoxValue(*window<optionbox>().Clroute, 1);
        restart();
        QCOMPARE(chartState.route, stored);
    }

    void chartLayersSurviveARestart()
    {
        startRun();
        setting& s = window<setting>();
        // First run: rings none, no isogonic lines, a title block, today.
        QCOMPARE(s.Trings->text(), QStringLiteral("0"));
        QCOMPARE(checkBoxValue(*s.ckisogonic), 0);
        QCOMPARE(checkBoxValue(*s.cktitle), 1);
        QCOMPARE(chartState.chartDate, QDate::currentDate());
        // The "Chart layers" row of the Option window keeps them.
        setCheckBoxValue(*window<optionbox>().Cllayers, 1);
        setCheckBoxValue(*window<optionbox>().Cslayers, 1);
        s.Trings->setText(QStringLiteral("25"));
        setCheckBoxValue(*s.ckisogonic, 1);
        setCheckBoxValue(*s.cktitle, 0);
        s.Tdate->setText(QStringLiteral("2031-02-03"));
        QVERIFY(!s.Ldatenote->text().isEmpty()); // outside the model's years
        restart();

        setting& again = window<setting>();
        QCOMPARE(again.Trings->text(), QStringLiteral("25"));
        QCOMPARE(chartState.ringsEveryNm, 25.0);
        QCOMPARE(checkBoxValue(*again.ckisogonic), 1);
        QVERIFY(chartState.isogonicLines);
        QCOMPARE(checkBoxValue(*again.cktitle), 0);
        QVERIFY(!chartState.titleBlock);
        QCOMPARE(again.Tdate->text(), QStringLiteral("2031-02-03"));
        QCOMPARE(chartState.chartDate, QDate(2031, 2, 3));
        QVERIFY(!again.Ldatenote->text().isEmpty());
        again.Tdate->setText(QStringLiteral("2026-06-01"));
        QVERIFY(again.Ldatenote->text().isEmpty());
    }

    void damagedRowsAreReadAsFarAsTheyCanBe()
    {
        putIni("[Route]\ndraw=1\nwaypoints=4\nwaypoint1=35 139 A\n"
               "waypoint2=95 139 Off the earth\nwaypoint3=x 139 No number\n"
               "waypoint4=36 140 B\n"
               "[Option]\nchartLayersLoad=1\nrouteLoad=2\nrouteSave=2\n"
               "[Setting]\nringsEveryNm=-5\nchartDate=tomorrow\nisogonicLines=2\n"
               "titleBlock=2\n");
        startRun();
        // These boxes have no third state: a 2 leaves them as at the first run.
        QCOMPARE(checkBoxValue(*window<optionbox>().Clroute), 1);
        QCOMPARE(checkBoxValue(*window<optionbox>().Csroute), 1);
        QCOMPARE(checkBoxValue(*window<setting>().ckisogonic), 0);
        QCOMPARE(checkBoxValue(*window<setting>().cktitle), 1);
        QCOMPARE(chartState.route.size(), std::size_t(2));
        QCOMPARE(chartState.route[1].label, QStringLiteral("B"));
        QVERIFY(chartState.drawRoute);
        QCOMPARE(window<setting>().Trings->text(), QStringLiteral("0"));
        QCOMPARE(chartState.chartDate, QDate::currentDate());
        QVERIFY(m_run->dialogs.messages.isEmpty());
    }

private:
    std::unique_ptr<ScratchRun> m_run;
};

QTEST_MAIN(TestPlanningSettings)
#include "test_planningsettings.moc"
