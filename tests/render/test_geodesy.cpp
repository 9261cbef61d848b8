// Legs of a route on the WGS 84 geodesic. The expected figures were computed
// with GeographicLib's own GeodSolve (version 2.1.2, "GeodSolve -i -p 9").

#include "render/geodesy.h"

#include <QTest>

// Checks leg course and distance against reference figures, then points along a leg and the
// rounding of courses. GeoPoint is declared a metatype because the rows of legs_data carry it as a
// test column to the QFETCH calls in legs.
Q_DECLARE_METATYPE(GeoPoint)

class TestGeodesy : public QObject
{
    Q_OBJECT

private slots:
    void legs_data();
    void legs();
    void nearTheAntipodeNoCourse();
    void pointsAlongTheLeg();
    void wholeCourses();
};

void TestGeodesy::legs_data()
{
    QTest::addColumn<GeoPoint>("from");
    QTest::addColumn<GeoPoint>("to");
    QTest::addColumn<double>("course");    // GeodSolve azi1, degrees
    QTest::addColumn<double>("distanceM"); // GeodSolve s12, metres

    // GeodSolve gives a westerly azimuth as negative, here -12.24; the leg is expected in 0 to
    // 360, so 347.76.
    QTest::newRow("short: Haneda to Niigata")
        << GeoPoint{35.5523, 139.78} << GeoPoint{37.9559, 139.1211} << 360 - 12.24327820957763
        << 273144.768872255;
    QTest::newRow("across 180: Nadi to Apia, west as 360 minus")
        << GeoPoint{-17.7553, 177.4431} << GeoPoint{-13.83, 188.0003} << 70.49262979866153
        << 1211306.424000578;
    QTest::newRow("over the pole")
        << GeoPoint{70, 0} << GeoPoint{70, 180} << 0.0 << 4465970.003085057;
    QTest::newRow("3,000 NM: JFK to Heathrow")
        << GeoPoint{40.6413, 286.2219} << GeoPoint{51.47, 359.5457} << 51.38164785836945
        << 5554908.7905475;
}

void TestGeodesy::legs()
{
    QFETCH(GeoPoint, from);
    QFETCH(GeoPoint, to);
    QFETCH(double, course);
    QFETCH(double, distanceM);
    const std::optional<GeodesicLeg> leg = geodesicLeg(from, to);
    QVERIFY(leg);
    // The difference is not wrapped at north: the row over the pole passes with 0 but would fail
    // with 360.
    QVERIFY2(std::abs(leg->trueCourseDeg - course) < 1e-9,
             qPrintable(QString::number(leg->trueCourseDeg, 'f', 12)));
    // 1e-7 NM is about 0.2 mm.
    QVERIFY2(std::abs(leg->distanceNm - distanceM / 1852) < 1e-7,
             qPrintable(QString::number(leg->distanceNm, 'f', 9)));
}

void TestGeodesy::nearTheAntipodeNoCourse()
{
    QVERIFY(!geodesicLeg({10, 20}, {-10, 200}));
    // 0.3 degrees short of the exact antipode (-10, 200), and still no leg.
    QVERIFY(!geodesicLeg({10, 20}, {-9.7, 200}));
    // Two degrees from the antipode a course is still defined.
    QVERIFY(geodesicLeg({10, 20}, {-8, 200}));
}

void TestGeodesy::pointsAlongTheLeg()
{
    const GeoPoint from{35.5523, 139.78}, to{37.9559, 139.1211};
    const GeoPoint start = pointAlongGeodesic(from, to, 0);
    const GeoPoint end = pointAlongGeodesic(from, to, 1);
    QVERIFY(std::abs(start.lat - from.lat) < 1e-12 && std::abs(start.lon - from.lon) < 1e-12);
    QVERIFY(std::abs(end.lat - to.lat) < 1e-9 && std::abs(end.lon - to.lon) < 1e-9);
    // Halfway the two halves are equally long.
    const GeoPoint half = pointAlongGeodesic(from, to, 0.5);
    const double first = geodesicLeg(from, half)->distanceNm;
    const double second = geodesicLeg(half, to)->distanceNm;
    QVERIFY(std::abs(first - second) < 1e-3);
    // Equal halves alone would also fit a point beside the leg; only a point on it makes them add
    // up to the whole.
    QVERIFY(std::abs(first + second - geodesicLeg(from, to)->distanceNm) < 1e-6);
}

void TestGeodesy::wholeCourses()
{
    QCOMPARE(wholeCourse(272.6), 273);
    // North is written 360, not 0: 0.2 rounds to 0 and becomes 360.
    QCOMPARE(wholeCourse(0.2), 360);
    QCOMPARE(wholeCourse(359.6), 360);
    // A negative course is brought into the circle: -12 + 360 = 348.
    QCOMPARE(wholeCourse(-12.2), 348);
    QCOMPARE(wholeCourse(0.5), 1);
}

// These tests only calculate, so they need no application object.
QTEST_APPLESS_MAIN(TestGeodesy)
#include "test_geodesy.moc"
