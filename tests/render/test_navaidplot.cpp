// Navaid plotting: symbol, leader and label geometry in page millimetres, the
// frame test, the bottom clamp, font sizes and the three kinds.

#include "navaidlist.h"
#include "navdata/textlist.h"
#include "navmath/projectpoint.h"
#include "numtext/numtext.h"
#include "recordingsurface.h"
#include "render/labelplacer.h"
#include "render/navaidplot.h"

#include <QScopeGuard>
#include <QTest>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>

namespace {

// A 10-degree chart about 0 N 0 E on a 190 x 277 mm page, in the page's
// proportions: 27.7 mm a degree both ways, the origin at (95, 138.5).
constexpr double PAGE_W = 190, PAGE_H = 277;
const ChartFrame FRAME = computeFrame(10, 10 * PAGE_W / PAGE_H, OriginPosition::Center);

struct Chart
{
    RecordingSurface surface;
    ChartView view;
    Chart()
    {
        setPrinterScale(surface, FRAME);
        view = ChartView{0, 0, 10, 10 / PAGE_H, surface.font()};
    }
    QFont draw(const NavaidSource& list, double lengthMm, double angleDeg, int fontSize = 6)
    {
        return drawNavaidList(surface, list, FRAME, view, view.printScale,
                              lengthMm * view.printScale, angleDeg * DEG_TO_RAD,
                              static_cast<std::int16_t>(fontSize));
    }
};

bool near(QPointF a, QPointF b, double tolerance = 1e-6)
{
    return qAbs(a.x() - b.x()) < tolerance && qAbs(a.y() - b.y()) < tolerance;
}

QString show(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 12).arg(p.y(), 0, 'g', 12);
}

double projectedX(double lat, double lon)
{
    double x = 0, y = 0, dist = 0;
    projectPoint(0, 0, lat, lon, x, y, dist);
    return x;
}

// A place for a label as the leader reaches it: direction in degrees
// counter-clockwise from east (-180 to 180), length in page millimetres.
using Place = QPointF;

// Rounded to a tenth of a degree and a micrometre, so that places compare
// equal however they were reached.
Place place(double angleRad, double lengthMm)
{
    double degrees = std::remainder(angleRad / DEG_TO_RAD, 360);
    if (degrees <= -180 + 0.05)
        degrees += 360;
    return Place(std::round(degrees * 10) / 10, std::round(lengthMm * 1000) / 1000);
}

// The places the leaders of a drawing went to, in the order drawn.
QList<Place> drawnPlaces(const RecordingSurface& surface)
{
    QList<Place> places;
    for (const RecordingSurface::Line& leader : surface.lines) {
        const QPointF v = leader.pageTo - leader.pageFrom;
        // Page y grows downward.
        places.push_back(place(std::atan2(-v.y(), v.x()), std::hypot(v.x(), v.y())));
    }
    return places;
}

bool overlaps(const QRectF& a, const QRectF& b)
{
    const QRectF common = a.intersected(b);
    return common.width() > 1e-6 && common.height() > 1e-6;
}

// The label boxes of a drawing in page millimetres: the lines printed after
// each leader, up to the next symbol.
std::vector<QRectF> labelBoxes(const RecordingSurface& surface)
{
    std::vector<QRectF> boxes;
    for (const RecordingSurface::Circle& symbol : surface.circles) {
        QRectF box;
        for (const RecordingSurface::Text& t : surface.texts)
            if (t.order > symbol.order + 1 && t.order <= symbol.order + 1 + 3)
                box |= QRectF(t.page, QSizeF(t.text.size() * RecordingSurface::charWidthMmPerPoint
                                                 * t.fontSize,
                                             RecordingSurface::lineHeightMmPerPoint * t.fontSize));
        boxes.push_back(box);
    }
    return boxes;
}

// Degrees of latitude and longitude for page millimetres from the frame's
// centre (27.7 mm a degree near the origin, x east, y north).
NavaidList::Entry at(const QString& label, double eastMm, double northMm)
{
    return {label, decimalText(northMm / 27.7), decimalText(eastMm / 27.7)};
}

} // namespace

Q_DECLARE_METATYPE(NavaidList)
Q_DECLARE_METATYPE(QList<QString>)

class TestNavaidPlot : public QObject
{
    Q_OBJECT

private slots:
    void symbolLeaderAndLabel();
    void leaderAngles_data();
    void leaderAngles();
    void navaidsOnAndOutsideTheEdge();
    void labelRaisedAtTheBottomEdgeOnly();
    void fontSizeFromTheField_data();
    void fontSizeFromTheField();
    void kindsInOrderWithTheirOwnFormat();
    void labelsKeptApart_data();
    void labelsKeptApart();
    void crowdAtOnePoint();
    void hugeLabelIsDrawnCut_data();
    void hugeLabelIsDrawnCut();
    void symbolsPerKind_data();
    void symbolsPerKind();
    void numbersDrawAsTheirTexts();
};

void TestNavaidPlot::symbolLeaderAndLabel()
{
    Chart chart;
    const NavaidList list{{"HND\r\nHaneda", "0", "0"}, {"HND\r\nHaneda", "0", "0"}};
    const double scaleLeft = chart.surface.scaleLeft();
    const QFont font = chart.draw(list, 5, 30);

    // Picked twice, drawn twice at the same place.
    QCOMPARE(chart.surface.circles.size(), std::size_t(2));
    QCOMPARE(chart.surface.lines.size(), std::size_t(2));
    QCOMPARE(chart.surface.texts.size(), std::size_t(4));
    const QPointF end(95 + 5 * std::cos(30 * DEG_TO_RAD), 138.5 - 5 * std::sin(30 * DEG_TO_RAD));
    for (int n = 0; n < 2; ++n) {
        const RecordingSurface::Circle& circle = chart.surface.circles[n];
        QVERIFY(near(circle.pageCentre, {95, 138.5}));
        QCOMPARE(circle.pageRadius, 1.0); // 1 mm of the page
        QCOMPARE(circle.fill, FillStyle::Transparent);
        const RecordingSurface::Line& leader = chart.surface.lines[n];
        QVERIFY(near(leader.pageFrom, {95, 138.5}));
        QVERIFY2(near(leader.pageTo, end), qPrintable(show(leader.pageTo)));
        // Both label lines start at the leader's end, one under the other
        // (at 6 points a line is 3 mm high).
        QVERIFY(near(chart.surface.texts[2 * n].page, end));
        QVERIFY(near(chart.surface.texts[2 * n + 1].page, end + QPointF(0, 3)));
        QCOMPARE(chart.surface.texts[2 * n].text, "HND");
        QCOMPARE(chart.surface.texts[2 * n + 1].text, "Haneda");
        QCOMPARE(chart.surface.texts[2 * n].fontSize, 6.0);
        QVERIFY(chart.surface.texts[2 * n].transparent);
    }
    QCOMPARE(chart.surface.scaleLeft(), scaleLeft);
    QCOMPARE(chart.surface.fontTransparent(), true);
    QCOMPARE(chart.surface.fillStyle(), FillStyle::Transparent);
    // The view's font at the label size, the surface's font from now on.
    QCOMPARE(font.pointSize(), 6);
    QCOMPARE(font.family(), chart.view.font.family());
    QCOMPARE(chart.surface.font(), font);
}

void TestNavaidPlot::leaderAngles_data()
{
    QTest::addColumn<double>("lengthMm");
    QTest::addColumn<double>("angleDeg");
    QTest::addColumn<QPointF>("end"); // page millimetres from the symbol's centre

    const double c = 5 * std::cos(30 * DEG_TO_RAD), s = 5 * std::sin(30 * DEG_TO_RAD);
    QTest::newRow("0: right") << 5.0 << 0.0 << QPointF(5, 0);
    QTest::newRow("90: up") << 5.0 << 90.0 << QPointF(0, -5);
    QTest::newRow("-90: down") << 5.0 << -90.0 << QPointF(0, 5);
    QTest::newRow("-30: down to the right") << 5.0 << -30.0 << QPointF(c, s);
    QTest::newRow("length 0: label at the centre") << 0.0 << -30.0 << QPointF(0, 0);
}

void TestNavaidPlot::leaderAngles()
{
    QFETCH(double, lengthMm);
    QFETCH(double, angleDeg);
    QFETCH(QPointF, end);
    Chart chart;
    chart.draw(NavaidList{{"A", "0", "0"}}, lengthMm, angleDeg);
    const QPointF expected = QPointF(95, 138.5) + end;
    QVERIFY2(near(chart.surface.lines[0].pageTo, expected, 1e-5),
             qPrintable(show(chart.surface.lines[0].pageTo)));
    QVERIFY(near(chart.surface.texts[0].page, expected, 1e-5));
}

void TestNavaidPlot::navaidsOnAndOutsideTheEdge()
{
    // A frame whose right edge runs exactly through the navaid at 3 E.
    ChartFrame frame = FRAME;
    frame.xRight = projectedX(0, 3);
    Chart chart;
    drawNavaidList(chart.surface, NavaidList{{"ON", "0", "3"}, {"OUT", "0", "3.0001"}}, frame,
                   chart.view, chart.view.printScale, 5 * chart.view.printScale, 180 * DEG_TO_RAD,
                   6);
    // The one just outside is not drawn at all, though its leader points
    // back into the frame and its label would lie inside.
    QCOMPARE(chart.surface.circles.size(), std::size_t(1));
    QCOMPARE(chart.surface.lines.size(), std::size_t(1));
    QCOMPARE(chart.surface.textList(), QStringList{"ON"});
}

void TestNavaidPlot::labelRaisedAtTheBottomEdgeOnly()
{
    Chart chart;
    // 0.3 degrees above the bottom edge (8.3 mm); a 5 mm leader straight
    // down ends 3.3 mm above it, and a three-line label 9 mm high would
    // reach 5.7 mm below it.
    const NavaidList low{{"A\r\nB\r\nC", "-4.7", "0"}};
    chart.draw(low, 5, -90);
    const RecordingSurface::Line& leader = chart.surface.lines[0];
    // Not shortened (the program's degree factor leaves it 2e-6 mm off the
    // vertical).
    QVERIFY(near(leader.pageTo, leader.pageFrom + QPointF(0, 5), 1e-5));
    QCOMPARE(chart.surface.texts.size(), std::size_t(3));
    // The third line ends on the bottom edge; the label no longer touches
    // the leader's end.
    QVERIFY(near(chart.surface.texts[2].page + QPointF(0, 3), {leader.pageTo.x(), PAGE_H}));
    QVERIFY(near(chart.surface.texts[0].page, {leader.pageTo.x(), PAGE_H - 9}));
    QVERIFY(chart.surface.texts[0].page.y() < leader.pageTo.y());

    // Near the right and the top edges the label is not moved and may run
    // past the frame.
    Chart corner;
    corner.draw(NavaidList{{"LONGNAME\r\nX", "4.95", "3.35"}}, 5, 30);
    const QPointF end = corner.surface.lines[0].pageTo;
    QVERIFY(end.y() < 0);
    QVERIFY(near(corner.surface.texts[0].page, end));
    QVERIFY(corner.surface.texts[0].page.x() + 8 * 1.5 > PAGE_W);
}

void TestNavaidPlot::fontSizeFromTheField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("points");
    QTest::newRow("6") << "6" << 6;
    QTest::newRow("7.5 rounds to 8") << "7.5" << 8;
    QTest::newRow("6.5 rounds to 6") << "6.5" << 6;
    QTest::newRow("empty field") << "" << 1;
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("-3") << "-3" << 1;
    QTest::newRow("largest kept") << "1000" << 1000;
    QTest::newRow("beyond it") << "2000" << 1000;
    QTest::newRow("beyond 16 bits") << "40000" << 1000;
}

void TestNavaidPlot::fontSizeFromTheField()
{
    QFETCH(QString, field);
    QFETCH(int, points);
    QCOMPARE(int(labelFontSize(field)), points);
    Chart chart;
    chart.draw(NavaidList{{"A", "0", "0"}}, 5, 30, labelFontSize(field));
    QCOMPARE(chart.surface.texts[0].fontSize, double(points));
}

void TestNavaidPlot::kindsInOrderWithTheirOwnFormat()
{
    const NavaidList airports{{"APT", "1", "1"}};
    const NavaidList vors{{"VOR", "-1", "1"}};
    const NavaidList none;

    Chart chart;
    NavaidFormat airportFormat{true, "5", "30", "7.5"};
    NavaidFormat vorFormat{true, "10", "-30", "6"};
    NavaidFormat ndbFormat{true, "5", "-30", "9"};
    std::array<NavaidKindDrawing, 3> kinds{NavaidKindDrawing{airports, airportFormat},
                                           NavaidKindDrawing{vors, vorFormat},
                                           NavaidKindDrawing{none, ndbFormat}};
    const QFont font = drawNavaids(chart.surface, FRAME, chart.view, kinds);
    QCOMPARE(chart.surface.textList(), (QStringList{"APT", "VOR"}));
    QCOMPARE(chart.surface.texts[0].fontSize, 8.0);
    QCOMPARE(chart.surface.texts[1].fontSize, 6.0);
    QCOMPARE(QLineF(chart.surface.lines[1].pageFrom, chart.surface.lines[1].pageTo).length(), 10.0);
    // The font is left at the size of the last kind ticked, even with an
    // empty list.
    QCOMPARE(font.pointSize(), 9);
    QCOMPARE(chart.surface.font(), font);

    // All three boxes clear: nothing at all, and the font as it came.
    Chart cleared;
    for (NavaidKindDrawing* kind : {&kinds[0], &kinds[1], &kinds[2]})
        kind->format.draw = false;
    QCOMPARE(drawNavaids(cleared.surface, FRAME, cleared.view, kinds), cleared.view.font);
    QVERIFY(cleared.surface.lines.empty());
    QVERIFY(cleared.surface.circles.empty());
    QVERIFY(cleared.surface.texts.empty());
}

// Value boxes over the whole page but the windows given (page millimetres):
// the only places left for labels.
QList<QRectF> allBut(const QList<QRectF>& windows)
{
    QList<double> xs{0, PAGE_W}, ys{0, PAGE_H};
    for (const QRectF& w : windows) {
        xs << w.left() << w.right();
        ys << w.top() << w.bottom();
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    QList<QRectF> boxes;
    for (qsizetype i = 0; i + 1 < xs.size(); ++i)
        for (qsizetype j = 0; j + 1 < ys.size(); ++j) {
            const QRectF cell(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1]));
            if (cell.width() <= 0 || cell.height() <= 0)
                continue;
            bool open = false;
            for (const QRectF& w : windows)
                open = open || w.contains(cell.center());
            if (!open)
                boxes.push_back(cell);
        }
    return boxes;
}

// The window a 3 x 3 mm label fits in at a leader's end (page millimetres
// from the frame's centre, north up), with a little room.
QRectF windowAt(double eastMm, double northMm, double heightMm = 3)
{
    return QRectF(95 + eastMm - 0.2, 138.5 - northMm - 0.2, 3.4, heightMm + 0.4);
}

void TestNavaidPlot::labelsKeptApart_data()
{
    QTest::addColumn<NavaidList>("navaids");
    QTest::addColumn<QList<QRectF>>("values"); // page millimetres
    QTest::addColumn<QList<Place>>("places");  // empty: any that are free
    QTest::addColumn<int>("cut");              // labels cut to their first line
    QTest::addColumn<bool>("allFree");         // every label found a place of its own

    // Airports: own leader 5 mm at 30 degrees, labels "AB" 3 x 3 mm.
    const Place own(30, 5);
    // Steeper than 30 degrees up, a label stands on its leader's end.
    QTest::newRow("two at one point: the second turns up to 52.5, standing on the end")
        << NavaidList{{"AB", "0", "0"}, {"AB", "0", "0"}} << QList<QRectF>{}
        << QList<Place>{own, {52.5, 5}} << 0 << true;
    QTest::newRow("two at one point with long names")
        << NavaidList{{"Tokyo Haneda International Airport\r\nRJTT", "0", "0"},
                      {"Tokyo International Airport Haneda\r\nHND", "0", "0"}}
        << QList<QRectF>{} << QList<Place>{} << 0 << true;
    NavaidList ring;
    for (int k = 0; k < 8; ++k)
        ring.entries.push_back(at("AB", 3 * std::cos(k * M_PI / 4), 3 * std::sin(k * M_PI / 4)));
    QTest::newRow("ring of eight, 3 mm about a point")
        << ring << QList<QRectF>{} << QList<Place>{} << 0 << true;
    NavaidList ring16;
    for (int k = 0; k < 16; ++k)
        ring16.entries.push_back(at(QStringLiteral("R%1\r\n1%2").arg(k).arg(k),
                                    4 * std::cos(k * M_PI / 8), 4 * std::sin(k * M_PI / 8)));
    QTest::newRow("ring of sixteen, 4 mm about a point")
        << ring16 << QList<QRectF>{} << QList<Place>{} << 0 << true;
    // Two windows, each reachable by both labels. The first label takes the
    // one it tries first, up to the left; the second label's leader to the
    // other one would cross it. Neither label can move alone (the other
    // holds the only other window): only trading windows clears the crossing.
    QTest::newRow("a crossing only a swap resolves")
        << NavaidList{at("AB", 0, 0), at("AB", -5, 8.660254)}
        << allBut({windowAt(-2.5, 4.330127), windowAt(2.5, -4.330127)})
        << QList<Place>{{-60, 5}, {-60, 5}} << 0 << true;
    // A window for one line only: the label is cut to it rather than lie
    // over a value.
    QTest::newRow("room for the first line only: cut")
        << NavaidList{{"AB\r\nCD", "0", "0"}} << allBut({windowAt(4.330127, 2.5)})
        << QList<Place>{own} << 1 << true;
    QTest::newRow("room for the whole label: not cut")
        << NavaidList{{"AB\r\nCD", "0", "0"}} << allBut({windowAt(4.330127, 2.5, 6)})
        << QList<Place>{own} << 0 << true;
    // Room for one whole label of two lines and, down at -82.5 degrees, for
    // one line. The one-line label placed first takes the own place, the
    // second can only be cut; then the first moves down, and the second is
    // printed whole.
    QTest::newRow("a cut label printed whole: the other makes room")
        << NavaidList{{"AB", "0", "0"}, {"AB\r\nCD", "0", "0"}}
        << allBut({windowAt(4.330127, 2.5, 6), windowAt(0.652631, -4.957224)})
        << QList<Place>{{-82.5, 5}, own} << 0 << true;
    // Leaders to the west end at the label's right edge.
    QTest::newRow("2 mm from the right edge: up, the label left of the end")
        << NavaidList{at("AB", 95 - 2, 0)} << QList<QRectF>{} << QList<Place>{{97.5, 5}} << 0
        << true;
    QTest::newRow("1 mm below the top edge: down to 7.5")
        << NavaidList{at("AB", 0, 138.5 - 1)} << QList<QRectF>{} << QList<Place>{{7.5, 5}} << 0
        << true;
    // The own place lifted onto the bottom edge lies in the frame: taken.
    QTest::newRow("by the bottom edge: lifted, as ever")
        << NavaidList{at("AB", 0, -138.5 + 2)} << QList<QRectF>{} << QList<Place>{own} << 0 << true;
    QTest::newRow("an edge value on the own place")
        << NavaidList{{"AB", "0", "0"}} << QList<QRectF>{{99, 135, 4, 2}} << QList<Place>{{52.5, 5}}
        << 0 << true;
    // Every place within 20 mm and more taken by values: each label lies
    // over a value, but not over the other label.
    QTest::newRow("full neighbourhood: no place free")
        << NavaidList{{"AB", "0", "0"}, {"AB", "0", "0"}}
        << QList<QRectF>{{95 - 30, 138.5 - 30, 60, 28},
                         {95 - 30, 138.5 + 2, 60, 28},
                         {95 - 30, 138.5 - 2, 28, 4},
                         {95 + 2, 138.5 - 2, 28, 4}}
        << QList<Place>{} << 0 << false;
}

void TestNavaidPlot::labelsKeptApart()
{
    QFETCH(NavaidList, navaids);
    QFETCH(QList<QRectF>, values);
    QFETCH(QList<Place>, places);
    QFETCH(int, cut);
    QFETCH(bool, allFree);
    // Page millimetres to chart units: 27.7 mm a degree, y up, the origin at
    // the page's centre.
    std::vector<QRectF> valueBoxes;
    for (const QRectF& v : values)
        valueBoxes.push_back(QRectF(QPointF((v.left() - 95) / 27.7, (138.5 - v.bottom()) / 27.7),
                                    QPointF((v.right() - 95) / 27.7, (138.5 - v.top()) / 27.7)));
    Chart chart;
    const NavaidFormat format{true, "5", "30", "6"};
    const std::array<NavaidKindDrawing, 1> kinds{NavaidKindDrawing{navaids, format}};
    drawNavaids(chart.surface, FRAME, chart.view, kinds, LabelSpacing{true, valueBoxes, {}});
    const QList<Place> drawn = drawnPlaces(chart.surface);
    QCOMPARE(drawn.size(), navaids.entries.size());
    if (!places.isEmpty())
        QCOMPARE(drawn, places);
    // Cut labels print their first line alone.
    QCOMPARE(int(chart.surface.texts.size()), [&] {
        int lines = -cut;
        for (const NavaidList::Entry& e : navaids.entries)
            lines += int(e.label.count(u'\n')) + 1;
        return lines;
    }());

    // The labels as printed: nothing over another, a symbol or a value, all
    // in the frame, no leader across another.
    const std::vector<QRectF> labels = labelBoxes(chart.surface);
    QCOMPARE(labels.size(), std::size_t(navaids.entries.size()));
    for (std::size_t a = 0; a < labels.size(); ++a) {
        // The leader ends at a corner of its label, the label beyond the
        // end: left of it for a leader to the west (unless the bottom edge
        // lifted the label).
        const RecordingSurface::Line& leader = chart.surface.lines[a];
        const QPointF end = leader.pageTo;
        const bool west = end.x() < leader.pageFrom.x() - 1e-3;
        const QString name = QStringLiteral("label %1").arg(a);
        QVERIFY2(qAbs((west ? labels[a].right() : labels[a].left()) - end.x()) < 1e-3,
                 qPrintable(name));
        QVERIFY2(qAbs(labels[a].top() - end.y()) < 1e-3 || qAbs(labels[a].bottom() - end.y()) < 1e-3
                     || qAbs(labels[a].bottom() - PAGE_H) < 1e-3,
                 qPrintable(name));
    }
    for (std::size_t a = 0; a < labels.size(); ++a) {
        for (std::size_t b = 0; b < labels.size(); ++b) {
            const RecordingSurface::Line& la = chart.surface.lines[a];
            const RecordingSurface::Line& lb = chart.surface.lines[b];
            QVERIFY2(!segmentsCross(la.pageFrom, la.pageTo, lb.pageFrom, lb.pageTo),
                     qPrintable(QStringLiteral("leaders %1 and %2").arg(a).arg(b)));
            QVERIFY(a == b || !overlaps(labels[a], labels[b]));
            if (!allFree)
                continue;
            const RecordingSurface::Circle& c = chart.surface.circles[b];
            const QPointF r(c.pageRadius, c.pageRadius);
            QVERIFY(!overlaps(labels[a], QRectF(c.pageCentre - r, c.pageCentre + r)));
        }
        if (!allFree)
            continue;
        QVERIFY(QRectF(0, 0, PAGE_W, PAGE_H).contains(labels[a]));
        for (const QRectF& v : values)
            QVERIFY2(!overlaps(labels[a], v), qPrintable(QStringLiteral("label %1").arg(a)));
    }
}

void TestNavaidPlot::crowdAtOnePoint()
{
    // "AB" labels at one point: beside, above and below the leaders' ends
    // there is room for 72 of them free of one another and of the symbol;
    // all 80 are drawn, and the eight without a free place lie over as
    // little as they can, each over one other label.
    constexpr int CROWD = 80;
    NavaidList crowd;
    for (int k = 0; k < CROWD; ++k)
        crowd.entries.push_back({"AB", "0", "0"});
    Chart chart;
    const NavaidFormat format{true, "5", "30", "6"};
    const std::array<NavaidKindDrawing, 1> kinds{NavaidKindDrawing{crowd, format}};
    drawNavaids(chart.surface, FRAME, chart.view, kinds, LabelSpacing{true, {}, {}});
    QCOMPARE(chart.surface.circles.size(), std::size_t(CROWD));
    const std::vector<QRectF> labels = labelBoxes(chart.surface);
    int overlapping = 0;
    for (int a = 0; a < CROWD; ++a) {
        int over = 0;
        for (int b = 0; b < CROWD; ++b)
            over += a != b && overlaps(labels[a], labels[b]);
        QVERIFY2(over <= 1, qPrintable(QStringLiteral("label %1 over %2").arg(a).arg(over)));
        overlapping += over;
    }
    QCOMPARE(overlapping, 8);

    // The same chart every time.
    Chart again;
    drawNavaids(again.surface, FRAME, again.view, kinds, LabelSpacing{true, {}, {}});
    QCOMPARE(drawnPlaces(again.surface), drawnPlaces(chart.surface));

    // The same crowd with the box clear: every label at the own place.
    Chart clear;
    drawNavaids(clear.surface, FRAME, clear.view, kinds, LabelSpacing{false, {}, {}});
    QCOMPARE(drawnPlaces(clear.surface), QList<Place>(CROWD, Place(30, 5)));
}

// A label's lines are drawn up to 200 characters each and up to 8 lines, cut
// with an ellipsis; a label within that is drawn as it is. The entry's own
// text stays whole (the list is not changed).
void TestNavaidPlot::hugeLabelIsDrawnCut_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QList<QString>>("drawn");
    const QString ell(QChar(0x2026));
    const QString a200(200, u'a');
    QTest::newRow("lines within the bounds")
        << "HND\r\nHaneda\rX\nY" << QList<QString>{"HND", "Haneda", "X", "Y"};
    QTest::newRow("a line of 200") << a200 << QList<QString>{a200};
    QTest::newRow("a line of 201") << a200 + "b" << QList<QString>{a200 + ell};
    QTest::newRow("100 MB on one line")
        << QString(50'000'000, u'x') << QList<QString>{QString(200, u'x') + ell};
    QString nine;
    for (int i = 1; i <= 9; ++i)
        nine += QString::number(i) + "\r\n";
    nine.chop(2);
    QTest::newRow("nine lines") << nine
                                << QList<QString>{"1", "2", "3", "4", "5", "6", "7", "8" + ell};
    QTest::newRow("eight lines, one of them empty")
        << "1\r\n\r\n3\n4\r5\r\n6\r\n7\r\n8" << QList<QString>{"1", "3", "4", "5", "6", "7", "8"};
    QTest::newRow("a million lines")
        << QString("L\n").repeated(1'000'000)
        << QList<QString>{"L", "L", "L", "L", "L", "L", "L", "L" + ell};
}

void TestNavaidPlot::hugeLabelIsDrawnCut()
{
    QFETCH(QString, label);
    QFETCH(QList<QString>, drawn);
    Chart chart;
    const NavaidList list{{label, "0", "0"}};
    chart.draw(list, 5, 30);
    QList<QString> texts;
    for (const RecordingSurface::Text& t : chart.surface.texts)
        texts << t.text;
    QCOMPARE(texts, drawn);
    QCOMPARE(list.label(0).size(), label.size());
}

void TestNavaidPlot::symbolsPerKind_data()
{
    QTest::addColumn<int>("symbol");
    QTest::addColumn<int>("sides");   // lines of the symbol, before the leader
    QTest::addColumn<int>("dots");    // filled circles of a sixth of a millimetre
    QTest::addColumn<int>("circles"); // open circles of a millimetre
    QTest::newRow("circle") << int(NavaidSymbol::Circle) << 0 << 0 << 1;
    QTest::newRow("VOR: hexagon with a centre dot") << int(NavaidSymbol::Vor) << 6 << 1 << 0;
    QTest::newRow("NDB: circle of dots") << int(NavaidSymbol::Ndb) << 0 << 13 << 0;
}

void TestNavaidPlot::symbolsPerKind()
{
    QFETCH(int, symbol);
    QFETCH(int, sides);
    QFETCH(int, dots);
    QFETCH(int, circles);
    Chart chart;
    const NavaidList list{{"VOR\r\n112.2", "0", "0"}};
    const NavaidFormat format{true, "5", "-30", "6"};
    const std::array<NavaidKindDrawing, 1> kinds{
        NavaidKindDrawing{list, format, static_cast<NavaidSymbol>(symbol)}};
    drawNavaids(chart.surface, FRAME, chart.view, kinds);

    const QPointF centre(95, 138.5);
    int open = 0, filled = 0;
    for (const RecordingSurface::Circle& c : chart.surface.circles) {
        if (c.fill == FillStyle::Solid) {
            ++filled;
            QVERIFY(qAbs(c.pageRadius - 1.0 / 6) < 1e-9);
            // On the symbol's circle, or its centre.
            const double r = QLineF(c.pageCentre, centre).length();
            QVERIFY2(r < 1e-9 || qAbs(r - 1) < 1e-9, qPrintable(show(c.pageCentre)));
        } else {
            ++open;
            QCOMPARE(c.pageRadius, 1.0);
        }
    }
    QCOMPARE(open, circles);
    QCOMPARE(filled, dots);
    // The hexagon's corners on the circle; the leader last, from the centre,
    // ending where it always did, and the label there.
    QCOMPARE(int(chart.surface.lines.size()), sides + 1);
    for (int k = 0; k < sides; ++k) {
        const RecordingSurface::Line& side = chart.surface.lines[k];
        QVERIFY(qAbs(QLineF(side.pageFrom, centre).length() - 1) < 1e-9);
        // The program's degree factor leaves the sides a hair off a millimetre.
        QVERIFY(qAbs(QLineF(side.pageFrom, side.pageTo).length() - 1) < 1e-6);
    }
    const RecordingSurface::Line& leader = chart.surface.lines.back();
    const QPointF end =
        centre + QPointF(5 * std::cos(30 * DEG_TO_RAD), 5 * std::sin(30 * DEG_TO_RAD));
    QVERIFY(near(leader.pageFrom, centre));
    QVERIFY2(near(leader.pageTo, end, 1e-5), qPrintable(show(leader.pageTo)));
    QVERIFY(near(chart.surface.texts[0].page, end, 1e-5));
    QCOMPARE(chart.surface.fillStyle(), FillStyle::Transparent);
}

namespace {

// Entries as the pick lists hold them: coordinate texts in lists that keep
// the number of each, and the cells of their positions, made when first
// asked for. Each label is the entry's index.
struct ListedNavaids final : NavaidSource
{
    TextList lats{TextList::Numbers::Kept};
    TextList lons{TextList::Numbers::Kept};
    mutable std::optional<NavaidCells> madeCells;

    int count() const override { return int(lats.size()); }
    QString label(int i) const override { return QString::number(i); }
    std::span<const double> latitudes() const override { return lats.numbers(); }
    std::span<const double> longitudes() const override { return lons.numbers(); }
    const NavaidCells* cells() const override
    {
        if (!madeCells)
            madeCells.emplace(lats.numbers(), lons.numbers());
        return &*madeCells;
    }
};

// Coordinate texts at the limits and beyond them: the poles, the ends of the
// longitudes, a west longitude as a record may give it, huge and tiny
// exponents, blanks inside, no digits at all.
const QString LIMIT_TEXTS[] = {
    "90",
    "-90",
    "90.0000000000001",
    "-89.9999999999999",
    "0",
    "-0",
    "360",
    "0.000000000000001",
    "359.999999999999",
    "-360",
    "720",
    "1080.5",
    "W0000000",
    "E1350000",
    "N350000",
    "1E+15",
    "-1E+15",
    "123456789012345",
    "-123456789012345",
    "1e308",
    "-1e999",
    "1e-320",
    " 3 5 . 5",
    "35.5E",
    "",
    "abc",
    "180",
    "-180",
    "270.000000000001",
};

} // namespace

// The drawing reads the numbers the lists keep and passes over entries
// outside a box in latitude and longitude before projecting, whether it
// looks at every entry or only at those of the cells the box meets: either
// way it must draw, symbol for symbol and bit for bit, what projecting every
// entry's texts draws. 100,000 entries over charts whose boxes meet a pole,
// the zero meridian, the antimeridian or nearly the whole sphere, most of
// them about the edges of the box (some of them a turn east or west), the
// rest anywhere, among them the limit texts.
void TestNavaidPlot::numbersDrawAsTheirTexts()
{
    struct Case
    {
        double originLat, originLon, heightDeg;
        OriginPosition position;
    };
    const Case cases[] = {
        {35, 139, 10, OriginPosition::Center},     {89.5, 10, 10, OriginPosition::Center},
        {-89.99, 200, 3, OriginPosition::LeftTop}, {0, 359.9, 20, OriginPosition::RightBottom},
        {0, 0.05, 1, OriginPosition::Center},      {60, 180, 120, OriginPosition::Bottom},
        {-45, 90, 250, OriginPosition::Left},      {10, 350, 179, OriginPosition::Top},
        {0, 0, 360, OriginPosition::Center},       {90, 0, 40, OriginPosition::RightTop},
    };
    constexpr int PER_CASE = 10000;
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> unit(0, 1);
    // The drawing's own choice again, also when a check below fails.
    const auto restoreCellUse = qScopeGuard(
        [] { navaidplot_testing::setCellUse(navaidplot_testing::CellUse::WherePaying); });
    for (const Case& c : cases) {
        const double widthDeg = c.heightDeg * PAGE_W / PAGE_H;
        const ChartFrame frame = computeFrame(c.heightDeg, widthDeg, c.position);
        RecordingSurface surface;
        setPrinterScale(surface, frame);
        const ChartView view{c.originLat, c.originLon, c.heightDeg, c.heightDeg / PAGE_H,
                             surface.font()};
        // The arc to the frame's farthest corner, in degrees.
        const double reach = std::max(
            {std::hypot(frame.xLeft, frame.yTop), std::hypot(frame.xRight, frame.yTop),
             std::hypot(frame.xLeft, frame.yBottom), std::hypot(frame.xRight, frame.yBottom)});
        ListedNavaids navaids;
        for (int i = 0; i < PER_CASE; ++i) {
            QString lat, lon;
            const double kind = unit(random);
            if (kind < 0.05) {
                lat = LIMIT_TEXTS[random() % std::size(LIMIT_TEXTS)];
                lon = LIMIT_TEXTS[random() % std::size(LIMIT_TEXTS)];
            } else if (kind < 0.3) {
                lat = decimalText(std::asin(2 * unit(random) - 1) / DEG_TO_RAD);
                lon = decimalText(360 * unit(random));
            } else if (kind < 0.6) {
                // Just inside or outside a corner of the frame, where the
                // frame reaches farthest from the origin: the point whose
                // projection lies there, by the sphere's formulas.
                const double x = (random() % 2 ? frame.xLeft : frame.xRight)
                                 + (unit(random) - 0.5) * std::pow(10, -2 - 5 * unit(random));
                const double y = (random() % 2 ? frame.yBottom : frame.yTop)
                                 + (unit(random) - 0.5) * std::pow(10, -2 - 5 * unit(random));
                const double arc = std::hypot(x, y) / RAD_TO_DEG;
                const double azimuth = std::atan2(x, y);
                const double p0 = c.originLat * DEG_TO_RAD;
                const double p = std::asin(std::sin(p0) * std::cos(arc)
                                           + std::cos(p0) * std::sin(arc) * std::cos(azimuth));
                const double dl = std::atan2(std::sin(azimuth) * std::sin(arc) * std::cos(p0),
                                             std::cos(arc) - std::sin(p0) * std::sin(p));
                lat = decimalText(p / DEG_TO_RAD);
                lon = decimalText(std::fmod(c.originLon + dl / DEG_TO_RAD + 720, 360));
            } else {
                // About the edges of the box: a latitude near the origin's
                // give or take the reach, a longitude near the spread the
                // box allows at that latitude, either side.
                const double side = random() % 2 ? 1 : -1;
                const double dLat = (random() % 2 ? reach : reach * unit(random)) * side
                                    + (unit(random) - 0.5) * 1e-3;
                const double latitude = c.originLat + dLat;
                const double spread =
                    std::asin(std::min(1.0, std::sin(reach * DEG_TO_RAD)
                                                / std::cos(c.originLat * DEG_TO_RAD)))
                    / DEG_TO_RAD;
                const double dLon = (random() % 2 ? 1 : -1) * spread * (0.5 + unit(random));
                // A turn east or west of it now and then: the same place.
                const double turn = unit(random) < 0.2 ? 360.0 * (random() % 2 ? 1 : -1) : 0;
                lat = decimalText(latitude);
                lon = decimalText(std::fmod(c.originLon + dLon + 720, 360) + turn);
            }
            navaids.lats.append(lat);
            navaids.lons.append(lon);
        }

        // Every entry's texts projected, as the drawing did before it kept
        // numbers.
        std::vector<QPointF> expected;
        QStringList expectedLabels;
        for (int i = 0; i < PER_CASE; ++i) {
            double x = 0, y = 0, dist = 0;
            projectPoint(c.originLat, c.originLon, leadingNumber(navaids.lats.at(i)),
                         leadingNumber(navaids.lons.at(i)), x, y, dist);
            if (isInFrame(x, y, frame)) {
                expected.emplace_back(x, y);
                expectedLabels.append(QString::number(i));
            }
        }
        using navaidplot_testing::CellUse;
        for (const CellUse use : {CellUse::Never, CellUse::Always, CellUse::WherePaying}) {
            navaidplot_testing::setCellUse(use);
            RecordingSurface drawnOn;
            setPrinterScale(drawnOn, frame);
            drawNavaidList(drawnOn, navaids, frame, view, view.printScale, 5 * view.printScale,
                           30 * DEG_TO_RAD, 6);
            const QString chart = QStringLiteral("chart about %1 %2, %3 high, %4")
                                      .arg(c.originLat)
                                      .arg(c.originLon)
                                      .arg(c.heightDeg)
                                      .arg(use == CellUse::Always  ? "by cells"
                                           : use == CellUse::Never ? "every entry"
                                                                   : "where paying");
            QVERIFY2(drawnOn.circles.size() == expected.size(), qPrintable(chart));
            QVERIFY2(drawnOn.textList() == expectedLabels, qPrintable(chart));
            for (std::size_t n = 0; n < expected.size(); ++n) {
                const QPointF drawn = drawnOn.circles[n].centre;
                // Bit for bit: the same doubles went into the same projection.
                if (std::memcmp(&drawn, &expected[n], sizeof drawn) != 0)
                    QFAIL(qPrintable(chart + QStringLiteral(": entry ") + expectedLabels[int(n)]
                                     + QStringLiteral(" drawn at ") + show(drawn)));
            }
        }
    }
}

QTEST_MAIN(TestNavaidPlot)
#include "test_navaidplot.moc"
