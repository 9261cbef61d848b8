// A route's legs with their courses, variations and texts, and the chart's
// scale on paper that rings and the scale ratio share.

#include "render/chartscale.h"
#include "render/magneticmodel.h"
#include "render/route.h"

#include <QTest>

// Checks route legs, their printed texts and the conversion between chart height and scale as
// plain calculations, without a window or a surface. Legs are computed from a fixed three-point
// route and the shipped magnetic model; the text tests fill a RouteLeg by hand so that rounding is
// known beforehand. The scale tests go from a denominator to a height in degrees and back.
class TestRoute : public QObject
{
    Q_OBJECT

private slots:
    void legsOfARoute();
    void textsOfALeg();
    void scaleRoundTrip_data();
    void scaleRoundTrip();
    void ringRadiusOnPaper();
};

namespace {

std::vector<RouteWaypoint> tokyoToNiigata()
{
    // The third point is the antipode of the second: the latitude changes sign and 139.1211 + 180
    // = 319.1211. The second leg therefore has no geodesic.
    return {{QStringLiteral("Tokyo Haneda\r\nRJTT"), 35.5523, 139.78},
            {QStringLiteral("Niigata"), 37.9559, 139.1211},
            {QStringLiteral("Opposite"), -37.9559, 319.1211}};
}

} // namespace

void TestRoute::legsOfARoute()
{
    const std::optional<MagneticModel> model =
        MagneticModel::load(QStringLiteral(KARTOVO_DATA_DIR "/wmm2025.cof"));
    QVERIFY(model);
    const std::vector<RouteLeg> legs = routeLegs(tokyoToNiigata(), &*model, 2026.5);
    QCOMPARE(legs.size(), std::size_t(2));
    QCOMPARE(legs[0].from, 0);
    QVERIFY(legs[0].geodesic);
    // West variation about Tokyo: the magnetic course is the larger.
    QVERIFY(legs[0].variationDeg < -7 && legs[0].variationDeg > -9);
    QCOMPARE(*legs[0].magneticCourseDeg(), legs[0].geodesic->trueCourseDeg - legs[0].variationDeg);
    QVERIFY(!legs[1].geodesic);
    QVERIFY(!legs[1].magneticCourseDeg());
    QCOMPARE(routeDistanceNm(legs), legs[0].geodesic->distanceNm);
    QCOMPARE(waypointName(tokyoToNiigata()[0]), QStringLiteral("Tokyo Haneda"));
    // No points or a single point give no legs, and a null model is accepted there.
    QVERIFY(routeLegs({}, nullptr, 2026).empty());
    QVERIFY(routeLegs({tokyoToNiigata()[0]}, nullptr, 2026).empty());
}

void TestRoute::textsOfALeg()
{
    RouteLeg leg;
    // 272.6 rounds to 273, and 272.6 + 7.6 = 280.2 gives the magnetic 280.
    leg.geodesic = GeodesicLeg{272.6, 45.24, 0.75};
    leg.variationDeg = -7.6;
    QCOMPARE(legRowText(leg, true), QStringLiteral("TC 273° MC 280° 45.2 NM"));
    QCOMPARE(legRowText(leg, false), QStringLiteral("TC 273° 45.2 NM"));
    QCOMPARE(legLabelText(leg, true), QStringLiteral("273°T 280°M 45 NM"));
    leg.geodesic->trueCourseDeg = 4.2;
    // East variation is subtracted: 4.2 - 6 = -1.8, which must wrap to 358 and not print negative.
    leg.variationDeg = 6;
    QCOMPARE(legRowText(leg, true), QStringLiteral("TC 004° MC 358° 45.2 NM"));
    leg.geodesic.reset();
    QCOMPARE(legRowText(leg, true), QStringLiteral("no single course: the points are antipodal"));
    QCOMPARE(legLabelText(leg, true), QString());
}

void TestRoute::scaleRoundTrip_data()
{
    QTest::addColumn<double>("denominator");
    QTest::addColumn<QString>("text");
    QTest::newRow("1:500 000") << 500000.0 << "1 : 500 000";
    QTest::newRow("1:1 000 000") << 1000000.0 << "1 : 1 000 000";
    // 1111e6 / 277 is about 4 010 830, cut to three digits.
    QTest::newRow("10 degrees on 277 mm") << 10 * 111.1e6 / 277 << "1 : 4 010 000";
    QTest::newRow("three digits kept") << 123456.0 << "1 : 123 000";
    QTest::newRow("small") << 999.4 << "1 : 999";
}

void TestRoute::scaleRoundTrip()
{
    QFETCH(double, denominator);
    QFETCH(QString, text);
    QCOMPARE(scaleRatioText(denominator), text);
    const double height = heightForScale(denominator, 277);
    QVERIFY(std::abs(scaleDenominator(height, 277) - denominator) < 1e-6 * denominator);
}

void TestRoute::ringRadiusOnPaper()
{
    // A 50 NM ring at 1:500 000 on a page 277 mm high.
    const double height = heightForScale(500000, 277);
    const double printScale = height / 277; // chart units per millimetre
    // 50 NM are 92.6 km, and 92 600 000 mm / 500 000 = 185.2 mm.
    const double radiusMm = nmToChartUnits(50) / printScale;
    QVERIFY2(std::abs(radiusMm - 185.2) <= 0.2, qPrintable(QString::number(radiusMm)));
}

QTEST_APPLESS_MAIN(TestRoute)
#include "test_route.moc"
