// The coordinate window's "Scale 1:" field: a scale typed sets the range
// height from the page height, a height typed shows its scale.

#include "entry/axisinput.h"
#include "entrywindows.h"
#include "numtext/numtext.h"
#include "render/chartscale.h"
#include "tests/shell/fakedialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class ScaleFieldTest : public QObject
{
    Q_OBJECT

private:
    FakeDialogs m_dialogs;

private slots:
    void initTestCase() { ActivationDispatcher::instance().install(); }
    void cleanupTestCase() { unloadEverything(); }
    void init() { freshStart(); }

    void scaleSetsTheHeightAndBack_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<double>("heightDeg");
        // 277 mm of page at 111.1 km a degree.
        QTest::newRow("1:500 000") << "500000" << 500000 * 277e-6 / 111.1;
        QTest::newRow("1:1 000 000") << "1000000" << 1000000 * 277e-6 / 111.1;
        QTest::newRow("1:4 010 000") << "4010000" << 4010000 * 277e-6 / 111.1;
    }

    void scaleSetsTheHeightAndBack()
    {
        QFETCH(QString, scale);
        QFETCH(double, heightDeg);
        axisinput& w = shownActive<axisinput>();
        QCOMPARE(w.Label6->text(), QStringLiteral("Scale 1:"));
        QCOMPARE(w.Tscale->accessibleName(), QStringLiteral("Scale 1:"));
        // The first height, 10 degrees, shows its scale.
        QCOMPARE(w.Tscale->text(), QStringLiteral("4010830"));

        w.Tscale->selectAll();
        typeInto(*w.Tscale, scale);
        clickOn(*w.Tlat);
        QVERIFY(std::abs(w.entryHeightDeg - heightDeg) < 1e-12);
        QVERIFY(std::abs(w.entryWidthDeg - heightDeg * 190 / 277) < 1e-12);
        QCOMPARE(w.Tscale->text(), scale); // as typed
        QVERIFY(std::abs(leadingNumber(w.Ttakasa->text()) - heightDeg) < 1e-4);
        QVERIFY(
            std::abs(scaleDenominator(leadingNumber(w.Ttakasa->text()), 277) - leadingNumber(scale))
            < 0.00005 * leadingNumber(scale));

        // OK takes the height into the chart.
        clickOn(*w.cchange);
        QVERIFY(std::abs(chartState.heightDeg - heightDeg) < 1e-12);
    }

    void heightTypedShowsItsScale()
    {
        axisinput& w = shownActive<axisinput>();
        w.Ttakasa->selectAll();
        typeInto(*w.Ttakasa, QStringLiteral("5"));
        QCOMPARE(w.Tscale->text(), QStringLiteral("2005415"));
        // In kilometres: 277 km on 277 mm.
        w.Otakasakm->setChecked(true);
        w.Ttakasa->selectAll();
        typeInto(*w.Ttakasa, QStringLiteral("277"));
        QCOMPARE(w.Tscale->text(), QStringLiteral("1000000"));
        // A scale of nothing or 0 is not taken: the height's scale comes back.
        w.Tscale->selectAll();
        typeInto(*w.Tscale, QStringLiteral("0"));
        clickOn(*w.Tlat);
        QCOMPARE(w.Tscale->text(), QStringLiteral("1000000"));
    }
};

QTEST_MAIN(ScaleFieldTest)
#include "test_scalefield.moc"
