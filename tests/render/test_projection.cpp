// The program's own projection of a point, and the projection table filled
// through the navigation-math library.

#include "navmath/projectpoint.h"
#include "render/navmathlibrary.h"
#include "render/projectiontable.h"
#include "shell/chartstate.h"
#include "tests/shell/fakedialogs.h"

#include <QTest>
#include <cmath>
#include <random>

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
