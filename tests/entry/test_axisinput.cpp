// The coordinate window driven as the user drives it: typing, leaving fields,
// clicking options, OK and Cancel.

#include "entry/axisinput.h"
#include "entrywindows.h"
#include "navmath/projectpoint.h"
#include "numtext/numtext.h"
#include "render/projectiontable.h"
#include "tests/shell/fakedialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

// Drives the coordinate window with simulated keys and clicks and compares three things: the text
// its fields show, the entry values it holds while open, and chartState, which takes the typed
// origin and range only at OK. A typed value is taken when its field is left, so the tests click
// another control before they check it. Each test and data row begins from a fresh start: origin
// 0/0, height 10 and a stale projection table. Table rebuilds are measured as differences of a
// running fill count.
class AxisInputTest : public QObject
{
    Q_OBJECT

private:
    FakeDialogs m_dialogs;

private slots:
    // Must come before the first window is shown: showActive waits until this dispatcher reports
    // the window as active.
    void initTestCase() { ActivationDispatcher::instance().install(); }
    void cleanupTestCase() { unloadEverything(); }
    void init() { freshStart(); }

    // Follows the stale flag through two confirmations: the first OK fills the table, clears the
    // flag and enables both draw buttons; the second finds the same origin and must not fill
    // again.
    void okRightAfterStartFillsOnceForTheSameOrigin()
    {
        // Start-up took the window's initial texts.
        QCOMPARE(chartState.originLat, 0.0);
        QCOMPARE(chartState.originLon, 0.0);
        QCOMPARE(chartState.heightDeg, 10.0);
        // The width follows from the height by the page's proportions: 10 x 190 / 277 is about
        // 6.859 degrees.
        QCOMPARE(chartState.widthDeg, 10.0 * 190 / 277);
        QCOMPARE(chartState.gridStepDeg, 1);
        QCOMPARE(chartState.auxDivision, 1);
        QVERIFY(chartState.tableStale);

        navimap& bar = window<navimap>();
        QVERIFY(!bar.Cdrawdisplay->isEnabled());
        // Opened through the bar's own button instead of shownActive, so that the button's handler
        // is exercised too.
        bar.Caxisinput->click();
        axisinput& w = window<axisinput>();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.Tlat->text(), QStringLiteral("0.0"));
        QCOMPARE(w.Tlon->text(), QStringLiteral("0.0"));
        // The range is written in another form than the origin: a leading space and no forced
        // decimal, " 10" against "0.0".
        QCOMPARE(w.Ttakasa->text(), QStringLiteral(" 10"));
        QVERIFY(w.Onorth->isChecked() && w.Oeast->isChecked());

        // Taken just before OK, so fills made earlier do not matter.
        const int fills = projectiontable_testing::fillCount();
        clickOn(*w.cchange);
        QCOMPARE(projectiontable_testing::fillCount(), fills + 1);
        QVERIFY(!chartState.tableStale);
        QVERIFY(bar.Cdrawdisplay->isEnabled());
        QVERIFY(bar.Cdrawprinter->isEnabled());
        QVERIFY(w.isHidden());
        QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);

        // The same origin confirmed again: the table is current.
        QVERIFY(showActive(w));
        clickOn(*w.cchange);
        QCOMPARE(projectiontable_testing::fillCount(), fills + 1);
        QVERIFY(w.isHidden());
    }

    void outOfRangeOriginIsCorrectedOnLeaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("entryValue");
        // Clamping changes both sides: 95 becomes 90.0 in the field and 90 in the held value.
        QTest::newRow("latitude above 90") << "Tlat"
                                           << "95"
                                           << "90.0" << 90.0;
        QTest::newRow("longitude above 180") << "Tlon"
                                             << "200"
                                             << "180.0" << 180.0;
        // Here only the text is rounded; the held value keeps all the typed decimals.
        QTest::newRow("four decimals") << "Tlat"
                                       << "35.123456"
                                       << "35.1235" << 35.123456;
        QTest::newRow("empty latitude") << "Tlat"
                                        << ""
                                        << "0.0" << 0.0;
        QTest::newRow("second point ends the number") << "Tlon"
                                                      << "1.2.3"
                                                      << "1.2" << 1.2;
    }

    void outOfRangeOriginIsCorrectedOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, entryValue);
        axisinput& w = shownActive<axisinput>();
        auto* edit = w.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        // Focus given with the Tab reason selects the whole text of a line edit, so the typing
        // replaces "0.0" instead of being added to it.
        typeInto(*edit, typed);
        // An empty string sends no keys at all; Backspace deletes the selected text and so really
        // empties the field.
        if (typed.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        // Moving the focus to the height field is what triggers the correction.
        clickOn(*w.Ttakasa);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(field == QLatin1String("Tlat") ? w.entryLat : w.entryLon, entryValue);
    }

    void okStoresTheSignedOrigin_data()
    {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<bool>("south");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<bool>("west");
        QTest::addColumn<double>("originLat");
        QTest::addColumn<double>("originLon");
        // South is stored as a negative latitude, west as 360 minus the shown longitude: 360 -
        // 139.75 = 220.25.
        QTest::newRow("south and west") << "35.5" << true << "139.75" << true << -35.5 << 220.25;
        QTest::newRow("north and east") << "35.5" << false << "139.75" << false << 35.5 << 139.75;
    }

    void okStoresTheSignedOrigin()
    {
        QFETCH(QString, lat);
        QFETCH(bool, south);
        QFETCH(QString, lon);
        QFETCH(bool, west);
        QFETCH(double, originLat);
        QFETCH(double, originLon);
        axisinput& w = shownActive<axisinput>();
        typeInto(*w.Tlat, lat);
        // The click also leaves the latitude field, so the typed number is taken before the
        // hemisphere changes.
        clickOn(south ? *w.Osouth : *w.Onorth);
        typeInto(*w.Tlon, lon);
        clickOn(west ? *w.Owest : *w.Oeast);
        clickOn(*w.cchange);
        QCOMPARE(chartState.originLat, originLat);
        QCOMPARE(chartState.originLon, originLon);
        QVERIFY(!chartState.tableStale);
    }

    // Each row gives the stored origin, what the window shows for it, and what OK stores back. For
    // 360 the window shows 0.0 west and OK stores 0, so the row counts as moved although the
    // meridian is the same.
    void storedOriginIsShownAsTheWindowWritesIt_data()
    {
        QTest::addColumn<double>("originLat");
        QTest::addColumn<double>("originLon");
        QTest::addColumn<QString>("latShown");
        QTest::addColumn<bool>("south");
        QTest::addColumn<QString>("lonShown");
        QTest::addColumn<bool>("west");
        QTest::addColumn<double>("confirmedLat");
        QTest::addColumn<double>("confirmedLon");
        // A pick-list entry at 0 degrees west is stored as 360.
        QTest::newRow("longitude 360")
            << 10.0 << 360.0 << "10.0" << false << "0.0" << true << 10.0 << 0.0;
        // Only the latitude moves, from -35.123456 to -35.1235; 220.25 is shown as 139.75 west and
        // comes back unchanged.
        QTest::newRow("more than four decimals")
            << -35.123456 << 220.25 << "35.1235" << true << "139.75" << true << -35.1235 << 220.25;
        QTest::newRow("longitude 180 is east")
            << 0.0 << 180.0 << "0.0" << false << "180.0" << false << 0.0 << 180.0;
    }

    // The shown origin is what OK confirms; an origin the window cannot show
    // exactly moves to the shown one and the table is rebuilt for it.
    void storedOriginIsShownAsTheWindowWritesIt()
    {
        QFETCH(double, originLat);
        QFETCH(double, originLon);
        QFETCH(QString, latShown);
        QFETCH(bool, south);
        QFETCH(QString, lonShown);
        QFETCH(bool, west);
        QFETCH(double, confirmedLat);
        QFETCH(double, confirmedLon);
        // Set before the window is shown, because its activation is what copies the stored origin
        // into the fields.
        chartState.originLat = originLat;
        chartState.originLon = originLon;
        // A fresh start leaves the table stale, and OK would then fill it in every row. With the
        // flag cleared, only a changed origin can cause a fill.
        chartState.tableStale = false;
        axisinput& w = shownActive<axisinput>();
        QCOMPARE(w.Tlat->text(), latShown);
        QCOMPARE(w.Osouth->isChecked(), south);
        QCOMPARE(w.Tlon->text(), lonShown);
        QCOMPARE(w.Owest->isChecked(), west);

        const int fills = projectiontable_testing::fillCount();
        clickOn(*w.cchange);
        QCOMPARE(chartState.originLat, confirmedLat);
        QCOMPARE(chartState.originLon, confirmedLon);
        // Compared exactly, without tolerance: the smallest difference between stored and shown
        // origin counts as a move.
        const bool moved = confirmedLat != originLat || confirmedLon != originLon;
        QCOMPARE(projectiontable_testing::fillCount(), fills + (moved ? 1 : 0));
        // The button starts disabled, so it is enabled here only if OK had to rebuild the table.
        QCOMPARE(window<navimap>().Cdrawdisplay->isEnabled(), moved);
    }

    void okFitsTheRangeToThePage()
    {
        axisinput& w = shownActive<axisinput>();
        typeInto(*w.Ttakasa, QStringLiteral("10"));
        clickOn(*w.cchange);
        QCOMPARE(chartState.heightDeg, 10.0);
        QCOMPARE(chartState.widthDeg, 10.0 * 190 / 277);

        // A width typed larger than the page allows keeps the width and
        // enlarges the height.
        QVERIFY(showActive(w));
        typeInto(*w.Thaba, QStringLiteral("20"));
        clickOn(*w.cchange);
        // The typed width is kept and the height grows to fit the page: 20 x 277 / 190 is about
        // 29.158 degrees.
        QCOMPARE(chartState.widthDeg, 20.0);
        QCOMPARE(chartState.heightDeg, 20.0 * 277 / 190);
    }

    void rangeReachesTheChartStateOnlyAtOk()
    {
        axisinput& w = shownActive<axisinput>();
        const ChartState before = chartState;
        typeInto(*w.Ttakasa, QStringLiteral("20"));
        // Leaves the height field without confirming, which updates the held range and the shown
        // width (20 x 190 / 277, about 13.718) but not the chart state.
        clickOn(*w.Thaba);
        QCOMPARE(w.entryHeightDeg, 20.0);
        QCOMPARE(w.Thaba->text(), plainNumberText(20.0 * 190 / 277));
        QCOMPARE(chartState.heightDeg, before.heightDeg);
        QCOMPARE(chartState.widthDeg, before.widthDeg);
    }

    // From latitude 0 to 60 the number in degrees of longitude nearly doubles.
    void degreeWidthFollowsTheLatitude()
    {
        axisinput& w = shownActive<axisinput>();
        // The held width does not depend on the latitude. At latitude 0 the cosine is 1, so the
        // field shows this same number of degrees.
        const double width = w.entryWidthDeg;
        typeInto(*w.Tlat, QStringLiteral("60"));
        clickOn(*w.Tlon);
        // Written in the coordinate form; the range itself stays.
        QCOMPARE(w.Thaba->text(), coordinateText(width / std::cos(60 * DEG_TO_RAD)));
        // Only the shown number is divided by the cosine, from about 6.859 to 13.718. Dividing the
        // held value as well would make the range grow with every change of latitude.
        QCOMPARE(w.entryWidthDeg, width);

        // In Km the field does not follow the latitude.
        clickOn(*w.Ohabakm);
        // Read while the latitude is still 60. Going back to 0 would halve a number in degrees, so
        // an unchanged text shows that the unit is respected.
        const QString km = w.Thaba->text();
        typeInto(*w.Tlat, QStringLiteral("0"));
        clickOn(*w.Tlon);
        QCOMPARE(w.Thaba->text(), km);
    }

    void switchingWindowsDiscardsTheTyping()
    {
        axisinput& w = shownActive<axisinput>();
        typeInto(*w.Tlat, QStringLiteral("45"));
        clickOn(*w.Osouth);
        typeInto(*w.Ttakasa, QStringLiteral("20"));
        // Activating the bar takes the activation from the window; showing the window again then
        // reloads its fields from the chart state, over everything typed.
        QVERIFY(showActive(window<navimap>()));
        QVERIFY(showActive(w));
        QCOMPARE(w.Tlat->text(), QStringLiteral("0.0"));
        QVERIFY(w.Onorth->isChecked());
        QCOMPARE(w.Ttakasa->text(), QStringLiteral(" 10"));
        // The held value must be reset together with the text, or a later OK could store a height
        // that the field does not show.
        QCOMPARE(w.entryHeightDeg, 10.0);
        QCOMPARE(chartState.originLat, 0.0);
        QCOMPARE(chartState.heightDeg, 10.0);
    }

    void cancelLeavesOriginAndRange()
    {
        axisinput& w = shownActive<axisinput>();
        const ChartState before = chartState;
        typeInto(*w.Tlat, QStringLiteral("45"));
        typeInto(*w.Ttakasa, QStringLiteral("20"));
        // The click also makes the height field lose the focus, so its typing may already be taken
        // when Cancel runs; the chart state must still stay as it was.
        clickOn(*w.ccancel);
        QVERIFY(w.isHidden());
        QCOMPARE(chartState.originLat, before.originLat);
        QCOMPARE(chartState.heightDeg, before.heightDeg);
        QCOMPARE(chartState.widthDeg, before.widthDeg);
        // Still as start-up left it: Cancel fills no table, so there is nothing to draw and the
        // button stays disabled.
        QVERIFY(chartState.tableStale);
        QVERIFY(!window<navimap>().Cdrawdisplay->isEnabled());
    }

    void windowHasNoCloseBox()
    {
        // With CustomizeWindowHint Qt gives the title bar only the parts asked for, so the close
        // box is absent unless its own flag is set.
        const Qt::WindowFlags flags = window<axisinput>().windowFlags();
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QCOMPARE(window<axisinput>().windowTitle(), QStringLiteral("Coordinate"));
    }
};

QTEST_MAIN(AxisInputTest)
#include "test_axisinput.moc"
