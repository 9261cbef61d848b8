// Isogonic lines traced across charts, and the way back from chart
// coordinates to the earth they are traced with.

#include "navmath/projectpoint.h"
#include "render/isogonic.h"
#include "render/magneticmodel.h"
#include "render/unproject.h"

#include <QTest>
#include <random>

// Checks traced isogonic lines against the magnetic model itself: each chart point of a line is
// taken back to latitude and longitude, and the declination there must match the value the line
// carries. That check leans on unprojectPoint, so the first slot tests the inverse separately, on
// random origins and points. The tracing test runs once per data row, deriving frame and interval
// from the row's range. The label texts need no chart, and the slots share no state.
class TestIsogonic : public QObject
{
    Q_OBJECT

private slots:
    void unprojectUndoesTheProjection();
    void linesCarryTheirVariation_data();
    void linesCarryTheirVariation();
    void texts();
};

void TestIsogonic::unprojectUndoesTheProjection()
{
    // The fixed seed gives the same points on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> lat(-89.9, 89.9), lon(0, 360);
    for (int k = 0; k < 20000; ++k) {
        const double oLat = lat(random), oLon = lon(random);
        const double pLat = lat(random), pLon = lon(random);
        double x = 0, y = 0, dist = 0;
        projectPoint(oLat, oLon, pLat, pLon, x, y, dist);
        // Near the antipode a tiny shift on the earth swings the chart direction widely, so the
        // round trip is not held to 1e-9 there.
        if (dist > 179.9)
            continue;
        const std::optional<GeoPoint> back = unprojectPoint(oLat, oLon, x, y);
        QVERIFY(back);
        double x2 = 0, y2 = 0;
        projectPoint(oLat, oLon, back->lat, back->lon, x2, y2, dist);
        // Taken back and projected again, the point is where it was.
        if (std::hypot(x2 - x, y2 - y) > 1e-9)
            QFAIL(qPrintable(QStringLiteral("origin %1 %2, point %3 %4: off by %5")
                                 .arg(oLat)
                                 .arg(oLon)
                                 .arg(pLat)
                                 .arg(pLon)
                                 .arg(std::hypot(x2 - x, y2 - y))));
        QVERIFY(back->lon >= 0 && back->lon < 360);
    }
    // Chart distances are in degrees of arc: nothing on the earth lies more than 180 from the
    // origin.
    QVERIFY(!unprojectPoint(0, 0, 180.1, 0));
}

void TestIsogonic::linesCarryTheirVariation_data()
{
    QTest::addColumn<double>("originLat");
    QTest::addColumn<double>("originLon");
    QTest::addColumn<double>("range");
    QTest::addColumn<int>("fewestLines");
    QTest::newRow("Tokyo, 10 degrees") << 35.55 << 139.78 << 10.0 << 3;
    QTest::newRow("Akureyri, 10 degrees") << 65.66 << 341.92 << 10.0 << 5;
    QTest::newRow("Chicago, 10 degrees") << 41.98 << 272.1 << 10.0 << 5;
    QTest::newRow("120 degrees about 40 N 10 E") << 40.0 << 10.0 << 120.0 << 10;
    // The pole is half a degree from the origin, well inside the frame, so lines are traced around
    // it.
    QTest::newRow("north pole, 40 degrees") << 89.5 << 0.0 << 40.0 << 10;
}

void TestIsogonic::linesCarryTheirVariation()
{
    QFETCH(double, originLat);
    QFETCH(double, originLon);
    QFETCH(double, range);
    QFETCH(int, fewestLines);
    const std::optional<MagneticModel> model =
        MagneticModel::load(QStringLiteral(KARTOVO_DATA_DIR "/wmm2025.cof"));
    QVERIFY(model);
    // The order is right, top, left, bottom: range 10 gives x within 3.5 and y within 5 of the
    // origin.
    const ChartFrame frame{range * 0.35, range / 2, -range * 0.35, -range / 2};
    const double interval = isogonicInterval(range);
    const std::vector<IsogonicLine> lines =
        traceIsogonicLines(*model, 2026.5, originLat, originLon, frame, interval);
    // Without a minimum, an empty result would pass, as the loops below would check nothing.
    QVERIFY2(int(lines.size()) >= fewestLines, qPrintable(QString::number(lines.size())));
    for (const IsogonicLine& line : lines) {
        QCOMPARE(std::remainder(line.variationDeg, interval), 0.0);
        for (const QPointF& p : line.chart) {
            QVERIFY(isInFrame(p.x(), p.y(), frame));
            const std::optional<GeoPoint> at = unprojectPoint(originLat, originLon, p.x(), p.y());
            QVERIFY(at);
            // The date must be the one traced with, since declination drifts over time.
            const double variation = model->declination(at->lat, at->lon, 0, 2026.5);
            if (std::abs(variation - line.variationDeg) > 0.05)
                QFAIL(qPrintable(QStringLiteral("line %1: %2 at %3 N %4 E")
                                     .arg(line.variationDeg)
                                     .arg(variation)
                                     .arg(at->lat)
                                     .arg(at->lon)));
        }
    }
}

void TestIsogonic::texts()
{
    QCOMPARE(variationText(-7, 0), QStringLiteral("7°W"));
    QCOMPARE(variationText(3, 0), QStringLiteral("3°E"));
    QCOMPARE(variationText(0, 0), QStringLiteral("0°"));
    // Rounding to one decimal leaves zero, which takes neither a minus sign nor a W.
    QCOMPARE(variationText(-0.01, 1), QStringLiteral("0.0°"));
    QCOMPARE(variationText(-7.94, 1), QStringLiteral("7.9°W"));
}

QTEST_APPLESS_MAIN(TestIsogonic)
#include "test_isogonic.moc"
