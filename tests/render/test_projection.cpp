// The program's own projection of a point, and the projection table filled
// through the navigation-math library.

#include "navmath/projectpoint.h"
#include "render/navmathlibrary.h"
#include "render/projectiontable.h"
#include "shell/chartstate.h"
#include "tests/shell/fakedialogs.h"

#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#ifdef KARTOVO_TEST_PROJ
#include <proj.h>
#endif

namespace {

// The program's formula again, written out apart from it and evaluated in
// long double with the same rounded constants.
void projectLongDouble(long double originLat, long double originLon, long double lat,
                       long double lon, long double& x, long double& y, long double& dist)
{
    const long double k = 0.017453288L;
    const long double pi = 3.141592L;
    const long double toDeg = 57.29579L;
    const long double dLon = lon * k - originLon * k;
    const long double X = std::cos(lat * k) * std::cos(dLon);
    const long double Y = std::cos(lat * k) * std::sin(dLon);
    const long double Z = std::sin(lat * k);
    const long double theta = std::atan(Z / X) + (X < 0 ? pi : 0);
    const long double alpha = theta - originLat * k;
    const long double r1 = std::sqrt(Z * Z + X * X);
    const long double Xr = std::cos(alpha) * r1;
    const long double Zr = std::sin(alpha) * r1;
    const long double r2 = std::sqrt(Zr * Zr + Y * Y);
    if (r2 == 0) {
        x = y = 0;
        dist = Xr > 0 ? 0 : 180;
        return;
    }
    const long double gamma = (Xr == 0 ? 90 * k : std::atan(r2 / Xr)) + (Xr < 0 ? pi : 0);
    x = toDeg * gamma * Y / r2;
    y = toDeg * gamma * Zr / r2;
    dist = toDeg * gamma;
}

// How far the program's projection may lie from the exact spherical one
// because of its rounded constants, for the points of a band of distances
// up to `band` degrees about one origin. The program computes the exact
// projection of slightly different input, and scales the result:
//  - 0.017453288 for a degree is pi/180 times (1 - EPS), so every input
//    angle comes out EPS smaller: the point moves by at most
//    EPS * sqrt(lat^2 + dLon^2) degrees of arc (|lat| <= 90, dLon up to the
//    origin's farthest table longitude) and the origin by EPS * |originLat|;
//  - 3.141592 is pi - DELTA: where the point lies behind the origin's axis
//    (X < 0) its angle in the origin's meridian plane turns by DELTA, which
//    moves it by at most DELTA; beyond 90 degrees the distance is DELTA short;
//  - 57.29579 for a radian is 180/pi times (1 + ETA): the result grows by
//    ETA * distance.
// A point or an origin moved by d moves the projected point by at most
// d * max(1, c / sin c) at distance c: along the radius the projection keeps
// distances, across it a circle of radius c is drawn c / sin c times as long
// (to first order; the second order is below 1e-12 degrees here). With
// `distanceOnly` the bound is for the distance alone, whose factor is 1:
// beyond 170 degrees the direction means ever less, and at the antipode
// none is defined.
constexpr long double PI_L = 3.14159265358979323846264338327950288L;
constexpr double EPS = double(1 - 0.017453288L / (PI_L / 180));       // 2.59e-7
constexpr double DELTA_DEG = double((PI_L - 3.141592L) * 180 / PI_L); // 3.745e-5
constexpr double ETA = double(57.29579L / (180 / PI_L) - 1);          // 1.83e-7

double constantsBound(double band, double originLat, double farthestDLon, bool distanceOnly)
{
    const double moved = EPS * (std::hypot(90.0, farthestDLon) + std::abs(originLat));
    const double c = band * double(PI_L) / 180;
    const double across = distanceOnly ? 1 : std::max(1.0, c / std::sin(c));
    return across * (moved + DELTA_DEG) + DELTA_DEG + ETA * band;
}

} // namespace

class ProjectionTest : public QObject
{
    Q_OBJECT

private:
    FakeDialogs m_dialogs;

private slots:
    void init() { chartState = ChartState{}; }

    void projectPointGivesTheReferenceValues_data()
    {
        QTest::addColumn<double>("originLat");
        QTest::addColumn<double>("originLon");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("dist");
        QTest::addColumn<double>("tolerance");
        // Not exactly 10: the degree-to-radian factor is not pi/180.
        QTest::newRow("10 east") << 0.0 << 0.0 << 0.0 << 10.0 << 9.9999992 << 0.0 << 9.9999992
                                 << 5e-8;
        QTest::newRow("10 north") << 0.0 << 0.0 << 10.0 << 0.0 << 0.0 << 9.9999992 << 9.9999992
                                  << 5e-8;
        QTest::newRow("350 east is 10 west")
            << 0.0 << 0.0 << 0.0 << 350.0 << -10.0000925 << 0.0 << 10.0000925 << 5e-8;
        QTest::newRow("the origin 0, 0") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("another origin itself")
            << 35.5 << 139.75 << 35.5 << 139.75 << 0.0 << 0.0 << 0.0 << 1e-13;
        QTest::newRow("south of a southern origin")
            << -40.0 << 200.0 << -50.0 << 200.0 << 0.0 << -9.9999992 << 9.9999992 << 5e-8;
        QTest::newRow("near the antipode")
            << 0.0 << 0.0 << 0.0 << 180.0 << 0.0 << 0.0 << 180.0 << 1e-3;
    }

    void projectPointGivesTheReferenceValues()
    {
        QFETCH(double, originLat);
        QFETCH(double, originLon);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, dist);
        QFETCH(double, tolerance);
        double gotX = -1, gotY = -1, gotDist = -1;
        projectPoint(originLat, originLon, lat, lon, gotX, gotY, gotDist);
        const auto report = [&] {
            return QStringLiteral("x %1 y %2 dist %3, tolerance %4")
                .arg(gotX, 0, 'g', 12)
                .arg(gotY, 0, 'g', 12)
                .arg(gotDist, 0, 'g', 12)
                .arg(tolerance);
        };
        QVERIFY2(std::abs(gotDist - dist) <= tolerance, qPrintable(report()));
        // Near the antipode the direction is undefined; the distance is what counts.
        if (dist < 170) {
            QVERIFY2(std::abs(gotX - x) <= tolerance, qPrintable(report()));
            QVERIFY2(std::abs(gotY - y) <= tolerance, qPrintable(report()));
        }
    }

    // Both sides of the chart compute with one formula: the library's results
    // for the graticule equal the program's for the navaid symbols bit for bit.
    void libraryAndProgramAgreeExactly()
    {
        const CalcVectorFn calcVector = calcVectorRoutine();
        std::mt19937 random(20240601);
        std::uniform_real_distribution<double> latitude(-90, 90);
        std::uniform_real_distribution<double> longitude(0, 360);
        for (int i = 0; i < 2000; ++i) {
            const double originLat = latitude(random), originLon = longitude(random);
            const double lat = std::round(latitude(random)), lon = std::round(longitude(random));
            double x1, y1, d1, x2, y2, d2;
            calcVector(originLat, originLon, lat, lon, &x1, &y1, &d1);
            projectPoint(originLat, originLon, lat, lon, x2, y2, d2);
            QCOMPARE(x1, x2);
            QCOMPARE(y1, y2);
            QCOMPARE(d1, d2);
        }
    }

    // Every cell of the table for oblique origins (and one on the equator at
    // the date line, one beside the pole): against PROJ's spherical azimuthal
    // equidistant projection within what the rounded constants explain, by
    // band of distance from the origin, and against the same formula in long
    // double to 1e-9 degrees.
    void gridAgreesWithTheExactProjection_data()
    {
        QTest::addColumn<double>("originLat");
        QTest::addColumn<double>("originLon");
        QTest::newRow("35.5 N 139.8 E") << 35.5 << 139.8;
        QTest::newRow("65.7 N 18.1 W") << 65.7 << -18.1;
        QTest::newRow("33.9 S 151.2 E") << -33.9 << 151.2;
        QTest::newRow("89.5 N 0") << 89.5 << 0.0;
        QTest::newRow("0 N 180 E") << 0.0 << 180.0;
        QTest::newRow("45 S 90 W") << -45.0 << -90.0;
    }

    void gridAgreesWithTheExactProjection()
    {
#ifndef KARTOVO_TEST_PROJ
        QSKIP("PROJ is not installed (package libproj-dev)");
#else
        QFETCH(double, originLat);
        QFETCH(double, originLon);
        fillProjectionTable(originLat, originLon);
        const ProjectionTable& table = projectionTable();

        // PROJ on a sphere whose radius makes a metre a degree of arc.
        constexpr int count = ProjectionTable::lonCount * ProjectionTable::latCount;
        std::vector<double> px(count), py(count);
        for (int latIndex = 0; latIndex < ProjectionTable::latCount; ++latIndex)
            for (int lon = 0; lon < ProjectionTable::lonCount; ++lon) {
                px[latIndex * ProjectionTable::lonCount + lon] = proj_torad(lon);
                py[latIndex * ProjectionTable::lonCount + lon] = proj_torad(latIndex - 90);
            }
        PJ_CONTEXT* context = proj_context_create();
        const QByteArray definition = QStringLiteral("+proj=aeqd +R=%1 +lat_0=%2 +lon_0=%3")
                                          .arg(180 / double(PI_L), 0, 'g', 17)
                                          .arg(originLat, 0, 'g', 17)
                                          .arg(originLon, 0, 'g', 17)
                                          .toLatin1();
        PJ* projection = proj_create(context, definition.constData());
        QVERIFY(projection);
        proj_trans_generic(projection, PJ_FWD, px.data(), sizeof(double), count, py.data(),
                           sizeof(double), count, nullptr, 0, 0, nullptr, 0, 0);
        proj_destroy(projection);
        proj_context_destroy(context);

        const double farthestDLon = std::max(std::abs(originLon), std::abs(360 - originLon));
        struct Band
        {
            double upTo;
            bool distanceOnly;
            double bound = 0;
            double largest = 0;
        };
        std::array<Band, 4> bands = {{{10, false}, {90, false}, {170, false}, {180, true}}};
        for (Band& band : bands)
            band.bound = constantsBound(band.upTo, originLat, farthestDLon, band.distanceOnly);
        double largestLongDouble = 0;

        for (int latIndex = 0; latIndex < ProjectionTable::latCount; ++latIndex) {
            for (int lon = 0; lon < ProjectionTable::lonCount; ++lon) {
                const ProjectionTable::Cell& cell = table.at(lon, latIndex);
                const int i = latIndex * ProjectionTable::lonCount + lon;
                // PROJ declines the antipode itself, which lies 180 degrees off.
                const bool antipode = !std::isfinite(px[i]);
                const double exactDist = antipode ? 180 : std::hypot(px[i], py[i]);
                Band& band = *std::find_if(bands.begin(), bands.end(),
                                           [&](const Band& b) { return exactDist <= b.upTo; });
                const double off = band.distanceOnly ? std::abs(cell.dist - exactDist)
                                                     : std::hypot(cell.x - px[i], cell.y - py[i]);
                band.largest = std::max(band.largest, off);
                QVERIFY2(off <= band.bound,
                         qPrintable(QStringLiteral("lat %1 lon %2: %3 off PROJ, bound %4")
                                        .arg(latIndex - 90)
                                        .arg(lon)
                                        .arg(off, 0, 'g', 6)
                                        .arg(band.bound, 0, 'g', 6)));

                long double x, y, dist;
                projectLongDouble(originLat, originLon, latIndex - 90, lon, x, y, dist);
                // Within a thousandth of a degree of the antipode the
                // direction turns on the last bits: the distance only there.
                const bool direction = dist < 180 - 1e-3L;
                const double offLongDouble = double(
                    std::max({std::abs(cell.dist - dist), direction ? std::abs(cell.x - x) : 0,
                              direction ? std::abs(cell.y - y) : 0}));
                largestLongDouble = std::max(largestLongDouble, offLongDouble);
                QVERIFY2(offLongDouble <= 1e-9,
                         qPrintable(QStringLiteral("lat %1 lon %2: %3 off long double")
                                        .arg(latIndex - 90)
                                        .arg(lon)
                                        .arg(offLongDouble, 0, 'g', 6)));
            }
        }
        for (const Band& band : bands)
            qInfo("up to %g degrees: %.3g off PROJ, bound %.3g", band.upTo, band.largest,
                  band.bound);
        qInfo("%.3g off the long double formula", largestLongDouble);
#endif
    }

    void fillProjectsEveryGridPoint()
    {
        chartState.originLat = 35.5;
        chartState.originLon = 139.75;
        const int fills = projectiontable_testing::fillCount();
        fillProjectionTable(chartState.originLat, chartState.originLon);
        QCOMPARE(projectiontable_testing::fillCount(), fills + 1);

        const ProjectionTable& table = projectionTable();
        // Cells are found by longitude and latitude + 90.
        for (const auto& [lon, lat] : {std::pair{0, -90}, {140, 35}, {360, 90}, {271, -12}}) {
            double x, y, dist;
            projectPoint(35.5, 139.75, lat, lon, x, y, dist);
            const ProjectionTable::Cell& cell = table.at(lon, lat + 90);
            QCOMPARE(cell.x, x);
            QCOMPARE(cell.y, y);
            QCOMPARE(cell.dist, dist);
        }

        // Longitude 0 and 360 are one meridian. 360 times the degree factor
        // falls 1.6e-6 short of a full turn, so the two columns agree to a few
        // ten-thousandths of a degree, not to the last bit.
        double largest = 0;
        for (int latIndex = 0; latIndex < ProjectionTable::latCount; ++latIndex) {
            const ProjectionTable::Cell& west = table.at(0, latIndex);
            const ProjectionTable::Cell& east = table.at(360, latIndex);
            largest = std::max({largest, std::abs(west.x - east.x), std::abs(west.y - east.y),
                                std::abs(west.dist - east.dist)});
        }
        QVERIFY2(largest < 3e-4, qPrintable(QString::number(largest, 'g', 6)));
    }
};

QTEST_MAIN(ProjectionTest)
#include "test_projection.moc"
