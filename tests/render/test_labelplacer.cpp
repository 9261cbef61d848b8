// The placer of labels kept apart: its grid answers as comparing every pair
// would, boxes beyond the frame and boxes sharing an edge, boxes that are not
// numbers, the order of the places a label tries, which leaders cross, and
// a chart with far more labels than room.

#include "navmath/projectpoint.h"
#include "render/labelplacer.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <random>

namespace {

// A 10 x 7 degree frame about the origin, as the charts of the tests have.
const ChartFrame FRAME{3.5, 5, -3.5, -5};

bool overlapsAny(const QRectF& box, const std::vector<QRectF>& boxes)
{
    for (const QRectF& other : boxes) {
        const QRectF common = box.intersected(other);
        if (common.width() > 1e-6 && common.height() > 1e-6)
            return true;
    }
    return false;
}

bool inFrame(const QRectF& box)
{
    return box.left() >= FRAME.xLeft && box.right() <= FRAME.xRight && box.top() >= FRAME.yBottom
           && box.bottom() <= FRAME.yTop;
}

} // namespace

class TestLabelPlacer : public QObject
{
    Q_OBJECT

private slots:
    void gridAnswersAsEveryPairWould();
    void edgesAndOddBoxes_data();
    void edgesAndOddBoxes();
    void placesInTheOrderTried();
    void segmentsThatCross_data();
    void segmentsThatCross();
    void crowdedChartKeepsEveryLabelAndTheSamePlaces();
};

void TestLabelPlacer::gridAnswersAsEveryPairWould()
{
    // Boxes of every size, some reaching beyond the frame, some far outside
    // it, against queries of every size.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(-6, 6), y(-8, 8), size(0, 1.5), large(0, 12);
    LabelPlacer placer(FRAME);
    std::vector<QRectF> occupied;
    for (int i = 0; i < 400; ++i) {
        const double w = i % 50 == 0 ? large(random) : size(random);
        const QRectF box(x(random), y(random), w, size(random));
        placer.occupy(box);
        occupied.push_back(box);
    }
    int free = 0;
    for (int i = 0; i < 5000; ++i) {
        const QRectF query(x(random) / 2, y(random) / 2, size(random) / 4, size(random) / 4);
        const bool expected = inFrame(query) && !overlapsAny(query, occupied);
        QVERIFY2(
            placer.isFree(query) == expected,
            qPrintable(QStringLiteral("query %1 at %2, %3").arg(i).arg(query.x()).arg(query.y())));
        free += expected;
    }
    // Both answers were asked for often enough to mean something.
    QVERIFY2(free > 500 && free < 4500, qPrintable(QString::number(free)));
}

void TestLabelPlacer::edgesAndOddBoxes_data()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<QRectF>("occupied");
    QTest::addColumn<QRectF>("query");
    QTest::addColumn<bool>("free");
    const QRectF box(0, 0, 1, 1);
    QTest::newRow("overlapping") << box << QRectF(0.5, 0.5, 1, 1) << false;
    QTest::newRow("inside it") << box << QRectF(0.2, 0.2, 0.1, 0.1) << false;
    QTest::newRow("sharing an edge") << box << QRectF(1, 0, 1, 1) << true;
    QTest::newRow("sharing a corner") << box << QRectF(1, 1, 1, 1) << true;
    QTest::newRow("on the frame's edges: inside") << QRectF() << QRectF(2.5, 4, 1, 1) << true;
    QTest::newRow("past the right edge") << QRectF() << QRectF(3, 0, 1, 1) << false;
    QTest::newRow("past the top edge") << QRectF() << QRectF(0, 4.5, 1, 1) << false;
    QTest::newRow("past the bottom edge") << QRectF() << QRectF(0, -5.5, 1, 1) << false;
    // Boxes beyond the frame are kept in its border cells: what reaches
    // back into the frame still counts.
    QTest::newRow("reaching in from far outside")
        << QRectF(-100, 0, 97, 1) << QRectF(-3.5, 0, 0.5, 0.5) << false;
    QTest::newRow("a box over the whole frame")
        << QRectF(-10, -10, 20, 20) << QRectF(0, 0, 1, 1) << false;
    QTest::newRow("an infinite box is left out")
        << QRectF(0, 0, inf, 1) << QRectF(0, 0, 1, 1) << true;
    QTest::newRow("a box that is not a number is never free")
        << QRectF() << QRectF(nan, 0, 1, 1) << false;
}

void TestLabelPlacer::edgesAndOddBoxes()
{
    QFETCH(QRectF, occupied);
    QFETCH(QRectF, query);
    QFETCH(bool, free);
    LabelPlacer placer(FRAME);
    if (!occupied.isNull())
        placer.occupy(occupied);
    QCOMPARE(placer.isFree(query), free);
}

void TestLabelPlacer::placesInTheOrderTried()
{
    const std::array<Leader, LEADER_PLACES> places = leaderPlaces(30 * DEG_TO_RAD, 5, 2);
    const double turns[] = {0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6, 7, -7, 8};
    for (int ring = 0; ring < LEADER_RINGS; ++ring) {
        for (int k = 0; k < LEADER_DIRECTIONS; ++k) {
            const Leader& leader = places[ring * LEADER_DIRECTIONS + k];
            QCOMPARE(leader.length, 5.0 + 2 * ring);
            QVERIFY(qAbs(leader.angle / DEG_TO_RAD - (30 + 22.5 * turns[k])) < 1e-9);
        }
    }
    // The first is the kind's own leader, exactly.
    QCOMPARE(places[0].angle, 30 * DEG_TO_RAD);
    QCOMPARE(places[0].length, 5.0);
}

void TestLabelPlacer::segmentsThatCross_data()
{
    QTest::addColumn<QLineF>("a");
    QTest::addColumn<QLineF>("b");
    QTest::addColumn<bool>("cross");
    const QLineF a(0, 0, 2, 2);
    QTest::newRow("an X") << a << QLineF(0, 2, 2, 0) << true;
    QTest::newRow("from one point") << a << QLineF(0, 0, 2, 0) << false;
    QTest::newRow("one ends on the other") << a << QLineF(1, 1, 2, 0) << false;
    QTest::newRow("parallel") << a << QLineF(1, 0, 3, 2) << false;
    QTest::newRow("on one line, overlapping") << a << QLineF(1, 1, 3, 3) << false;
    QTest::newRow("apart") << a << QLineF(3, 0, 4, -1) << false;
    QTest::newRow("lines cross beyond the ends") << a << QLineF(3, 0, 2.5, 0.5) << false;
}

void TestLabelPlacer::segmentsThatCross()
{
    QFETCH(QLineF, a);
    QFETCH(QLineF, b);
    QFETCH(bool, cross);
    QCOMPARE(segmentsCross(a.p1(), a.p2(), b.p1(), b.p2()), cross);
    QCOMPARE(segmentsCross(b.p1(), b.p2(), a.p1(), a.p2()), cross);
}

void TestLabelPlacer::crowdedChartKeepsEveryLabelAndTheSamePlaces()
{
    // Far more labels than room: every label gets one of its places, the
    // cut ones only where the label can be cut, all in the frame, and the
    // same places on every run.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(-3.3, 3.3), y(-4.8, 4.8);
    std::array<QPointF, LEADER_PLACES> ends;
    const std::array<Leader, LEADER_PLACES> places = leaderPlaces(0.5, 0.2, 0.2);
    for (int k = 0; k < LEADER_PLACES; ++k)
        ends[k] = QPointF(places[k].length * std::cos(places[k].angle),
                          places[k].length * std::sin(places[k].angle));
    std::vector<LabelRequest> labels;
    std::vector<QPointF> symbols;
    for (int i = 0; i < 600; ++i) {
        LabelRequest r;
        r.anchor = QPointF(x(random), y(random));
        r.width = 0.6;
        r.height = -0.2;
        r.canShorten = i % 2 == 0;
        r.shortWidth = r.canShorten ? 0.3 : r.width;
        r.shortHeight = r.canShorten ? -0.1 : r.height;
        r.ends = &ends;
        labels.push_back(r);
        symbols.push_back(r.anchor);
    }
    LabelObstacles obstacles{symbols, 0.036, 1, 0.036, {}};
    const std::vector<LabelChoice> first = placeLabels(labels, obstacles, FRAME);
    const std::vector<LabelChoice> again = placeLabels(labels, obstacles, FRAME);
    QCOMPARE(first.size(), labels.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        QCOMPARE(first[i].end, again[i].end);
        QCOMPARE(first[i].shortened, again[i].shortened);
        QVERIFY(std::find(ends.begin(), ends.end(), first[i].end) != ends.end());
        QVERIFY(!first[i].shortened || labels[i].canShorten);
        QVERIFY2(inFrame(first[i].box), qPrintable(QString::number(i)));
    }
}

QTEST_MAIN(TestLabelPlacer)
#include "test_labelplacer.moc"
