// The range fields and their units, driven through the draw-settings window,
// whose held values are the chart state's own; the page measured at each fit.
// The unit and page arithmetic has its own table test (test_rangeunits).

#include "entry/rangefields.h"
#include "entry/setting.h"
#include "entrywindows.h"
#include "navmath/projectpoint.h"
#include "numtext/numtext.h"
#include "tests/shell/fakedialogs.h"

#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <cmath>

class RangeFieldsTest : public QObject
{
    Q_OBJECT

private:
    FakeDialogs m_dialogs;

    static QRadioButton* button(setting& w, const QString& name)
    {
        auto* found = w.findChild<QRadioButton*>(name);
        if (!found)
            qFatal("no unit button %s", qPrintable(name));
        return found;
    }

private slots:
    void initTestCase() { ActivationDispatcher::instance().install(); }
    void cleanupTestCase() { unloadEverything(); }
    void init() { freshStart(); }

    void unitButtonRewritesItsField_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("height");
        QTest::addColumn<double>("factor");
        QTest::newRow("Km") << "km"
                            << " 1111" << KM_PER_DEGREE;
        QTest::newRow("NM") << "nm"
                            << " 601" << NM_PER_DEGREE;
        QTest::newRow("DEG") << "deg"
                             << " 10" << 1.0;
    }

    // The range as start-up leaves it: height 10, width 10 x 190 / 277, at
    // latitude 0, where a degree of longitude is one chart unit.
    void unitButtonRewritesItsField()
    {
        QFETCH(QString, unit);
        QFETCH(QString, height);
        QFETCH(double, factor);
        const double width = chartState.widthDeg;
        setting& w = shownActive<setting>();
        if (unit == QLatin1String("deg")) {
            clickOn(*w.Otakasakm);
            clickOn(*w.Ohabakm);
        }
        clickOn(*button(w, QStringLiteral("Otakasa") + unit));
        clickOn(*button(w, QStringLiteral("Ohaba") + unit));
        QCOMPARE(w.Ttakasa->text(), height);
        QCOMPARE(w.Thaba->text(), plainNumberText(width * factor));
        QVERIFY(button(w, QStringLiteral("Otakasa") + unit)->isChecked());
        QVERIFY(button(w, QStringLiteral("Ohaba") + unit)->isChecked());
        // Only the number shown follows the unit.
        QCOMPARE(chartState.heightDeg, 10.0);
        QCOMPARE(chartState.widthDeg, width);
    }

    void typedValueIsStoredOnLeaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("width");
        QTest::newRow("height in Km")
            << "Ttakasa"
            << "Otakasakm"
            << "1111"
            << " 1111" << 1111 / KM_PER_DEGREE << 1111 / KM_PER_DEGREE * 190 / 277;
        QTest::newRow("width in NM") << "Thaba"
                                     << "Ohabanm"
                                     << "60.1"
                                     << " 60.1" << 277.0 / 190 << 1.0;
        // The 1 is taken in the field's unit, before the unit converts it.
        QTest::newRow("height 0 in Km becomes 1")
            << "Ttakasa"
            << "Otakasakm"
            << "0"
            << " 1" << 1 / KM_PER_DEGREE << 1 / KM_PER_DEGREE * 190 / 277;
        QTest::newRow("empty width becomes 1") << "Thaba"
                                               << "Ohabadeg"
                                               << ""
                                               << " 1" << 277.0 / 190 << 1.0;
    }

    void typedValueIsStoredOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, unit);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, height);
        QFETCH(double, width);
        setting& w = shownActive<setting>();
        clickOn(*button(w, unit));
        auto* edit = w.findChild<QLineEdit*>(field);
        typeInto(*edit, typed);
        if (typed.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        clickOn(*w.llapt);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(chartState.heightDeg, height);
        QCOMPARE(chartState.widthDeg, width);
        // The other field follows in its own unit.
        QLineEdit* other = edit == w.Ttakasa ? w.Thaba : w.Ttakasa;
        const double otherValue = edit == w.Ttakasa ? width : height;
        QCOMPARE(other->text(), plainNumberText(otherValue));
        QVERIFY(chartState.tableStale);
    }

    // Leaving the field for a unit button takes the typed value in the unit
    // selected while it was typed; the button then shows it in its own.
    void typedValueIsReadInTheOldUnit()
    {
        setting& w = shownActive<setting>();
        typeInto(*w.Ttakasa, QStringLiteral("20"));
        clickOn(*w.Otakasakm);
        QCOMPARE(chartState.heightDeg, 20.0);
        QCOMPARE(w.Ttakasa->text(), QStringLiteral(" 2222"));
        QVERIFY(w.Otakasakm->isChecked());

        typeInto(*w.Thaba, QStringLiteral("601"));
        clickOn(*w.Ohabanm);
        QCOMPARE(chartState.widthDeg, 601.0);
        QCOMPARE(w.Thaba->text(), plainNumberText(601 * NM_PER_DEGREE));
        QCOMPARE(w.Ttakasa->text(), plainNumberText(601.0 * 277 / 190 * KM_PER_DEGREE));
    }

    // The window's reference latitude is the origin's, without its sign.
    void degreeWidthUsesTheOriginLatitude()
    {
        chartState.originLat = -60;
        chartState.widthDeg = 5;
        setting& w = shownActive<setting>();
        QCOMPARE(w.Thaba->text(), plainNumberText(5 / std::cos(60 * DEG_TO_RAD)));
        QVERIFY(qAbs(leadingNumber(w.Thaba->text()) - 10) < 1e-5);

        // A width typed in degrees of longitude is stored in chart units.
        typeInto(*w.Thaba, w.Thaba->text().trimmed());
        clickOn(*w.llapt);
        QVERIFY2(qAbs(chartState.widthDeg - 5) < 1e-12,
                 qPrintable(QString::number(chartState.widthDeg, 'g', 17)));
    }

    // The page is measured again at every fit: another orientation chosen in
    // the printer setup shows at the window's next deactivation.
    void fitReadsThePageAgain()
    {
        setting& w = shownActive<setting>();
        printer().setPageOrientation(QPageLayout::Landscape);
        chartState.heightDeg = 10;
        chartState.widthDeg = 10;
        QVERIFY(showActive(window<navimap>()));
        QCOMPARE(chartState.page.heightMm, 190.0);
        QCOMPARE(chartState.page.widthMm, 277.0);
        QCOMPARE(chartState.heightDeg, 10.0);
        QCOMPARE(chartState.widthDeg, 10.0 * 277 / 190);
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(RangeFieldsTest)
#include "test_rangefields.moc"
