// Keyboard focus through the coordinate and draw-settings windows as a user
// moves it with Tab after a restart that brought units and hemispheres back:
// focus that enters an option group lands on its selected button, and moving
// the focus alone changes no held value and no selection.

#include "entry/axisinput.h"
#include "entry/setting.h"
#include "entrywindows.h"
#include "settings/optionbox.h"
#include "shell/checkboxvalue.h"
#include "tests/settings/settingsruns.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

namespace {

struct HeldValues
{
    double originLat;
    double originLon;
    double heightDeg;
    double widthDeg;
};

HeldValues held()
{
    return {chartState.originLat, chartState.originLon, chartState.heightDeg, chartState.widthDeg};
}

// Exact: a focus change may not move a value by even its last bit.
bool same(const HeldValues& a, const HeldValues& b)
{
    return a.originLat == b.originLat && a.originLon == b.originLon && a.heightDeg == b.heightDeg
           && a.widthDeg == b.widthDeg;
}

QString described(const HeldValues& v)
{
    return QStringLiteral("origin %1, %2; range %3 x %4")
        .arg(v.originLat, 0, 'g', 17)
        .arg(v.originLon, 0, 'g', 17)
        .arg(v.heightDeg, 0, 'g', 17)
        .arg(v.widthDeg, 0, 'g', 17);
}

// Presses Tab `count` times in `w`, from its first control on; every option
// button the focus reaches must be the selected one of its group. Gives the
// option buttons reached.
QSet<QString> tabThrough(QWidget& w, QWidget& first, int count)
{
    QSet<QString> reached;
    first.setFocus(Qt::TabFocusReason);
    for (int i = 0; i < count; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || focused->window() != &w) {
            qWarning("Tab %d left the window", i);
            return {};
        }
        if (auto* option = qobject_cast<QRadioButton*>(focused)) {
            if (!option->isChecked()) {
                qWarning("Tab %d landed on %s, which is not selected", i,
                         qPrintable(option->objectName()));
                return {};
            }
            reached.insert(option->objectName());
        }
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return reached;
}

} // namespace

class KeyboardFocusTest : public QObject
{
    Q_OBJECT

private:
    // A first run leaves Km for height and width in both range windows and an
    // origin south and west, with their "Load" boxes ticked; the second run
    // starts from that file.
    static void restartWithKmSouthWest()
    {
        startRun();
        axisinput& a = shownActive<axisinput>();
        typeInto(*a.Tlat, QStringLiteral("35"));
        clickOn(*a.Osouth);
        typeInto(*a.Tlon, QStringLiteral("140"));
        clickOn(*a.Owest);
        clickOn(*a.Otakasakm);
        clickOn(*a.Ohabakm);
        clickOn(*a.cchange);
        setting& s = shownActive<setting>();
        clickOn(*s.Otakasakm);
        clickOn(*s.Ohabakm);
        clickOn(*s.cclose);
        optionbox& o = window<optionbox>();
        setCheckBoxValue(*o.Cl[0], 1);
        setCheckBoxValue(*o.Cl[3], 1);
        endRun();
        startRun();
    }

private slots:
    void initTestCase() { ActivationDispatcher::instance().install(); }
    void cleanupTestCase() { unloadEverything(); }

    void tabbingThroughTheRestoredCoordinateWindowChangesNothing()
    {
        ScratchRun run;
        QVERIFY(run.entered());
        restartWithKmSouthWest();
        const HeldValues before = held();
        QCOMPARE(before.originLat, -35.0);
        QCOMPARE(before.originLon, 220.0);

        axisinput& w = shownActive<axisinput>();
        QVERIFY(w.Otakasakm->isChecked() && w.Ohabakm->isChecked());
        QVERIFY(w.Osouth->isChecked() && w.Owest->isChecked());
        // Twice round the window: every control, the option groups included.
        const QSet<QString> reached = tabThrough(w, *w.Tlat, 24);
        QCOMPARE(reached, (QSet<QString>{QStringLiteral("Osouth"), QStringLiteral("Owest"),
                                         QStringLiteral("Otakasakm"), QStringLiteral("Ohabakm")}));
        QVERIFY(w.Otakasakm->isChecked() && w.Ohabakm->isChecked());
        QVERIFY(w.Osouth->isChecked() && w.Owest->isChecked());
        clickOn(*w.cchange);
        QVERIFY2(same(held(), before), qPrintable(described(held()) + QStringLiteral(" after, ")
                                                  + described(before) + QStringLiteral(" before")));
    }

    void tabbingThroughTheRestoredDrawSettingsWindowChangesNothing()
    {
        ScratchRun run;
        QVERIFY(run.entered());
        restartWithKmSouthWest();
        const HeldValues before = held();

        setting& w = shownActive<setting>();
        QVERIFY(w.Otakasakm->isChecked() && w.Ohabakm->isChecked());
        const QSet<QString> reached = tabThrough(w, *w.Ttakasa, 60);
        QVERIFY(reached.contains(QStringLiteral("Otakasakm")));
        QVERIFY(reached.contains(QStringLiteral("Ohabakm")));
        QVERIFY(reached.contains(QStringLiteral("ocenter")));
        QVERIFY(reached.contains(QStringLiteral("Olineint[0]")));
        QVERIFY(w.Otakasakm->isChecked() && w.Ohabakm->isChecked());
        clickOn(*w.cclose);
        QVERIFY2(same(held(), before), qPrintable(described(held()) + QStringLiteral(" after, ")
                                                  + described(before) + QStringLiteral(" before")));
    }

    // A unit button can still get the focus without being selected: the mouse
    // pressed on it and released elsewhere. Leaving it gives the field back
    // in the selected unit, and that number is what a later leaving reads.
    void focusOnAnUnselectedUnitLeavesTheFieldInTheSelectedUnit()
    {
        freshStart();
        setting& w = shownActive<setting>();
        clickOn(*w.Otakasakm);
        QCOMPARE(w.Ttakasa->text(), QStringLiteral(" 1111"));
        w.Otakasanm->setFocus(Qt::MouseFocusReason);
        QCOMPARE(w.Ttakasa->text(), QStringLiteral(" 601"));
        QVERIFY(w.Otakasakm->isChecked());
        w.Ttakasa->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.Ttakasa->text(), QStringLiteral(" 1111"));
        w.Thaba->setFocus(Qt::TabFocusReason);
        QCOMPARE(chartState.heightDeg, 10.0);
    }

    // Focus that only passes through a range field takes nothing from it:
    // the held range stays to the last bit, even where the number shown is
    // rounded (the degree width after a latitude check).
    void passingThroughAFieldTakesNothing()
    {
        freshStart();
        axisinput& w = shownActive<axisinput>();
        typeInto(*w.Tlat, QStringLiteral("60"));
        w.Tlon->setFocus(Qt::TabFocusReason);
        const double width = w.entryWidthDeg;
        const double height = w.entryHeightDeg;
        w.Thaba->setFocus(Qt::TabFocusReason);
        w.Ttakasa->setFocus(Qt::TabFocusReason);
        w.Tlat->setFocus(Qt::TabFocusReason);
        QVERIFY(w.entryWidthDeg == width);
        QVERIFY(w.entryHeightDeg == height);

        // Typing is still taken, even a number that equals the one shown,
        // and after Enter.
        typeInto(*w.Ttakasa, QStringLiteral("10"));
        w.Tlat->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.entryHeightDeg, 10.0);
        QCOMPARE(w.entryWidthDeg, 10.0 * 190 / 277);
        typeInto(*w.Thaba, QStringLiteral("20"));
        QTest::keyClick(w.Thaba, Qt::Key_Return);
        w.Tlat->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.entryWidthDeg, 20.0 * lonDegreeLength(60));
    }
};

QTEST_MAIN(KeyboardFocusTest)
#include "test_keyboardfocus.moc"
