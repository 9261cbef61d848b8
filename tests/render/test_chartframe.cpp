// The chart frame for the nine origin positions, its placing on the Draw Box
// and on the printer page, and the inclusive frame test.

#include "recordingsurface.h"
#include "render/chartframe.h"

#include <QTest>

// QTest passes column values through QVariant, so the enum must be a registered metatype before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(OriginPosition)

class TestChartFrame : public QObject
{
    Q_OBJECT

private slots:
    void nineOriginPositions_data();
    void nineOriginPositions();
    void isInFrameCountsEdgesInside_data();
    void isInFrameCountsEdgesInside();
};

void TestChartFrame::nineOriginPositions_data()
{
    // The column names must match the variable names in QFETCH, and each row must stream its
    // values in this order and with these types.
    QTest::addColumn<OriginPosition>("origin");
    QTest::addColumn<double>("xLeft");
    QTest::addColumn<double>("xRight");
    QTest::addColumn<double>("yBottom");
    QTest::addColumn<double>("yTop");
    // Where the origin lands on a 190 x 277 mm page.
    QTest::addColumn<QPointF>("originOnPage");

    // h = 10, w = 7.
    QTest::newRow("olefttop") << OriginPosition::LeftTop << 0.0 << 7.0 << -10.0 << 0.0
                              << QPointF(0, 0);
    // Centred in x, so the width 7 splits into -3.5 and 3.5. The origin is on the top edge, so the
    // whole height lies below it, from -10 to 0. On the page that is half of 190 across and 0
    // down.
    QTest::newRow("otop") << OriginPosition::Top << -3.5 << 3.5 << -10.0 << 0.0 << QPointF(95, 0);
    QTest::newRow("orighttop") << OriginPosition::RightTop << -7.0 << 0.0 << -10.0 << 0.0
                               << QPointF(190, 0);
    QTest::newRow("oleft") << OriginPosition::Left << 0.0 << 7.0 << -5.0 << 5.0
                           << QPointF(0, 138.5);
    QTest::newRow("ocenter") << OriginPosition::Center << -3.5 << 3.5 << -5.0 << 5.0
                             << QPointF(95, 138.5);
    QTest::newRow("oright") << OriginPosition::Right << -7.0 << 0.0 << -5.0 << 5.0
                            << QPointF(190, 138.5);
    QTest::newRow("oleftbtm") << OriginPosition::LeftBottom << 0.0 << 7.0 << 0.0 << 10.0
                              << QPointF(0, 277);
    QTest::newRow("obtm") << OriginPosition::Bottom << -3.5 << 3.5 << 0.0 << 10.0
                          << QPointF(95, 277);
    QTest::newRow("orightbtm") << OriginPosition::RightBottom << -7.0 << 0.0 << 0.0 << 10.0
                               << QPointF(190, 277);
}

void TestChartFrame::nineOriginPositions()
{
    QFETCH(OriginPosition, origin);
    QFETCH(double, xLeft);
    QFETCH(double, xRight);
    QFETCH(double, yBottom);
    QFETCH(double, yTop);
    QFETCH(QPointF, originOnPage);

    // Height comes first, then width; swapped, the frame would be 10 wide and 7 high.
    const ChartFrame frame = computeFrame(10, 7, origin);
    QCOMPARE(frame.xLeft, xLeft);
    QCOMPARE(frame.xRight, xRight);
    QCOMPARE(frame.yBottom, yBottom);
    QCOMPARE(frame.yTop, yTop);

    // Draw Box and printer place the frame alike: north up, filling the page.
    RecordingSurface drawBox;
    setDrawBoxScale(drawBox, frame, 10, 7);
    RecordingSurface paper;
    setPrinterScale(paper, frame);
    for (DrawingSurface* surface :
         {static_cast<DrawingSurface*>(&drawBox), static_cast<DrawingSurface*>(&paper)}) {
        // QCOMPARE on doubles tolerates a relative error only, so a tiny rounding remainder would
        // fail against 0. Adding 1 to both sides turns that into a comparison near 1.
        QCOMPARE(surface->deviceX(0) + 1, originOnPage.x() + 1);
        QCOMPARE(surface->deviceY(0) + 1, originOnPage.y() + 1);
        QCOMPARE(surface->deviceX(frame.xLeft) + 1, 1.0);
        QCOMPARE(surface->deviceY(frame.yTop) + 1, 1.0);
        // With the left and top edges at 0, these fix both scales: 190 / 7 is about 27.14 per unit
        // in x and 277 / 10 is 27.7 in y. Device y grows downwards, so yBottom gets the larger
        // value.
        QCOMPARE(surface->deviceX(frame.xRight), 190.0);
        QCOMPARE(surface->deviceY(frame.yBottom), 277.0);
    }
}

void TestChartFrame::isInFrameCountsEdgesInside_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("inside");

    // Frame xRight 3.5, yTop 5, xLeft -3.5, yBottom -5.
    QTest::newRow("centre") << 0.0 << 0.0 << true;
    // The other coordinate lies well inside, so this edge alone decides the result. 3.5 and 5 are
    // exact in binary, so no rounding blurs the edge.
    QTest::newRow("on xLeft") << -3.5 << 1.0 << true;
    QTest::newRow("on yTop") << 1.0 << 5.0 << true;
    QTest::newRow("corner xRight, yBottom") << 3.5 << -5.0 << true;
    // The excess is 1e-7, so a comparison with a tolerance that wide would fail these four rows.
    QTest::newRow("just right") << 3.5000001 << 0.0 << false;
    QTest::newRow("just above") << 0.0 << 5.0000001 << false;
    QTest::newRow("just left") << -3.5000001 << 0.0 << false;
    QTest::newRow("just below") << 0.0 << -5.0000001 << false;
}

void TestChartFrame::isInFrameCountsEdgesInside()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, inside);
    // The bounds go in as xRight, yTop, xLeft, yBottom, the same order in which ChartFrame is
    // filled below. Both overloads must give the same answer.
    QCOMPARE(isInFrame(x, y, 3.5, 5, -3.5, -5), inside);
    QCOMPARE(isInFrame(x, y, ChartFrame{3.5, 5, -3.5, -5}), inside);
}

QTEST_MAIN(TestChartFrame)
#include "test_chartframe.moc"
