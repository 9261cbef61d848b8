// The range units and the page rule as plain arithmetic: what a held value
// shows as in each unit, what a typed number is stored as, and how a range is
// fitted to a page. The windows' tests drive the same rules through the fields.

#include "entry/rangeunits.h"
#include "navmath/projectpoint.h"

#include <QTest>
#include <cmath>

// Checks the arithmetic that turns a range held in chart units into kilometres, nautical miles or
// degrees and back, and the rule that fits a range to the page proportions. A height converts by a
// fixed factor in each unit, while a width in degrees also depends on the latitude through
// lonDegreeLength. The expected values are mostly written as formulas, so they carry the same
// rounding as a direct calculation. The tests are independent of each other and need no window.
Q_DECLARE_METATYPE(RangeUnit)

class RangeUnitsTest : public QObject
{
    Q_OBJECT

private slots:
    void lonDegreeLengthStopsAt89_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("length");
        // About 0.01745, the smallest length the rows expect; nearer the pole the cosine would run
        // towards 0.
        const double at89 = std::cos(89 * DEG_TO_RAD);
        QTest::newRow("equator") << 0.0 << 1.0;
        QTest::newRow("north 60") << 60.0 << std::cos(60 * DEG_TO_RAD);
        QTest::newRow("south 60 as north 60") << -60.0 << std::cos(60 * DEG_TO_RAD);
        QTest::newRow("89") << 89.0 << at89;
        QTest::newRow("north 89.5 as 89") << 89.5 << at89;
        QTest::newRow("south 89.5 as 89") << -89.5 << at89;
        QTest::newRow("pole as 89") << 90.0 << at89;
        // Without the stop at 89 the cosine of -120 would be -0.5, a negative length.
        QTest::newRow("beyond the pole as 89") << -120.0 << at89;
    }

    void lonDegreeLengthStopsAt89()
    {
        QFETCH(double, lat);
        QFETCH(double, length);
        QCOMPARE(lonDegreeLength(lat), length);
        // Widths in degrees are divided by this length, so zero or less would give an infinite or
        // negative width.
        QVERIFY(lonDegreeLength(lat) > 0);
    }

    void heldValueInUnit_data()
    {
        // A column of an enum type works only when Qt's type system knows it, hence the metatype
        // declaration above the class.
        QTest::addColumn<RangeUnit>("unit");
        QTest::addColumn<double>("held");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("width");
        // A height does not depend on the latitude; a width in DEG does.
        QTest::newRow("10 DEG at the equator") << RangeUnit::Deg << 10.0 << 0.0 << 10.0 << 10.0;
        QTest::newRow("10 in Km") << RangeUnit::Km << 10.0 << 60.0 << 1111.0 << 1111.0;
        // A degree counts as 60.1 nautical miles here, so 10 held gives 601.
        QTest::newRow("10 in NM, not 600") << RangeUnit::Nm << 10.0 << 60.0 << 601.0 << 601.0;
        QTest::newRow("5 DEG at 60 is nearly 10")
            << RangeUnit::Deg << 5.0 << 60.0 << 5.0 << 5 / std::cos(60 * DEG_TO_RAD);
        // The height stays 1, but the width becomes 1 / 0.01745, about 57.3 degrees of longitude.
        QTest::newRow("1 DEG at south 89.5 as at 89")
            << RangeUnit::Deg << 1.0 << -89.5 << 1.0 << 1 / std::cos(89 * DEG_TO_RAD);
    }

    void heldValueInUnit()
    {
        QFETCH(RangeUnit, unit);
        QFETCH(double, held);
        QFETCH(double, lat);
        QFETCH(double, height);
        QFETCH(double, width);
        QCOMPARE(heightIn(unit, held), height);
        QCOMPARE(widthIn(unit, held, lat), width);
    }

    void typedValueInChartUnits_data()
    {
        QTest::addColumn<RangeUnit>("unit");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("width");
        QTest::newRow("19.5 DEG") << RangeUnit::Deg << 19.5 << 0.0 << 19.5 << 19.5;
        QTest::newRow("1111 Km is 10") << RangeUnit::Km << 1111.0 << 0.0 << 10.0 << 10.0;
        QTest::newRow("60.1 NM is 1") << RangeUnit::Nm << 60.1 << 45.0 << 1.0 << 1.0;
        // Typing goes the opposite way to showing: the width is multiplied by the cosine, 10 x 0.5
        // = 5 chart units.
        QTest::newRow("10 DEG of longitude at 60")
            << RangeUnit::Deg << 10.0 << 60.0 << 10.0 << 10 * std::cos(60 * DEG_TO_RAD);
        QTest::newRow("1 DEG of longitude at north 89.5 as at 89")
            << RangeUnit::Deg << 1.0 << 89.5 << 1.0 << std::cos(89 * DEG_TO_RAD);
    }

    void typedValueInChartUnits()
    {
        QFETCH(RangeUnit, unit);
        QFETCH(double, typed);
        QFETCH(double, lat);
        QFETCH(double, height);
        QFETCH(double, width);
        QCOMPARE(heightFrom(unit, typed), height);
        QCOMPARE(widthFrom(unit, typed, lat), width);
        // Shown again in the same unit, the typed number comes back.
        QCOMPARE(heightIn(unit, heightFrom(unit, typed)), typed);
        // The round trip holds only with the same latitude in both calls, since the width is
        // multiplied by the degree length and then divided by it.
        QCOMPARE(widthIn(unit, widthFrom(unit, typed, lat), lat), typed);
    }

    void rangeIsNeverEmpty_data()
    {
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("taken");
        QTest::newRow("zero becomes 1") << 0.0 << 1.0;
        QTest::newRow("negative becomes 1") << -3.0 << 1.0;
        // Only zero and negative numbers are replaced by 1; this row would fail if 1 were a lower
        // limit.
        QTest::newRow("below 1 stays") << 0.25 << 0.25;
        QTest::newRow("above 1 stays") << 1111.0 << 1111.0;
    }

    void rangeIsNeverEmpty()
    {
        QFETCH(double, typed);
        QFETCH(double, taken);
        QCOMPARE(takenRangeNumber(typed), taken);
    }

    void otherSideFollowsThePage()
    {
        // On the 190 x 277 mm portrait page.
        QCOMPARE(pageWidthFor(10, 277, 190), 10.0 * 190 / 277);
        // The arguments are the known side, the page height, then the page width. A width of 1
        // needs a height of 277 / 190, about 1.458.
        QCOMPARE(pageHeightFor(1, 277, 190), 277.0 / 190);
        QCOMPARE(pageHeightFor(pageWidthFor(20, 277, 190), 277, 190), 20.0);
    }

    void fitRangeToPageEnlargesOneSide_data()
    {
        QTest::addColumn<double>("pageHeight");
        QTest::addColumn<double>("pageWidth");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("fittedHeight");
        QTest::addColumn<double>("fittedWidth");
        // A height of 10 needs a width of only 6.86 on this page. The width of 10 is already
        // larger, so the height grows to 14.58.
        QTest::newRow("square keeps the width")
            << 277.0 << 190.0 << 10.0 << 10.0 << 10.0 * 277 / 190 << 10.0;
        QTest::newRow("narrow keeps the height")
            << 277.0 << 190.0 << 10.0 << 1.0 << 10.0 << 10.0 * 190 / 277;
        QTest::newRow("page proportions keep the height")
            << 277.0 << 190.0 << 277.0 << 190.0 << 277.0 << 190.0;
        // Enlarging the height instead would give 36.999999999999993.
        QTest::newRow("page proportions keep the height to the last bit")
            << 277.0 << 190.0 << 37.0 << 37.0 * 190 / 277 << 37.0 << 37.0 * 190 / 277;
        QTest::newRow("landscape square keeps the height")
            << 190.0 << 277.0 << 10.0 << 10.0 << 10.0 << 10.0 * 277 / 190;
        // A height of 1 needs a width of 1.458; 30 is far more, so the height grows to 30 x 190 /
        // 277, about 20.58.
        QTest::newRow("landscape wide keeps the width")
            << 190.0 << 277.0 << 1.0 << 30.0 << 30.0 * 190 / 277 << 30.0;
    }

    void fitRangeToPageEnlargesOneSide()
    {
        QFETCH(double, pageHeight);
        QFETCH(double, pageWidth);
        QFETCH(double, height);
        QFETCH(double, width);
        QFETCH(double, fittedHeight);
        QFETCH(double, fittedWidth);
        // The results replace the first two arguments, so the fetched inputs are overwritten here.
        // The check that follows uses == because QCOMPARE on doubles tolerates tiny differences
        // and would accept 36.999999999999993 for 37.
        fitRangeToPage(height, width, pageHeight, pageWidth);
        // Exact: the side that stays keeps every bit.
        QVERIFY2(height == fittedHeight && width == fittedWidth,
                 qPrintable(QStringLiteral("%1 x %2, expected %3 x %4")
                                .arg(height, 0, 'g', 17)
                                .arg(width, 0, 'g', 17)
                                .arg(fittedHeight, 0, 'g', 17)
                                .arg(fittedWidth, 0, 'g', 17)));
    }
};

QTEST_APPLESS_MAIN(RangeUnitsTest)
#include "test_rangeunits.moc"
