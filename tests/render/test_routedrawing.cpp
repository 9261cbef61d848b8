// The planning layers on a recorded page: route legs as the projected
// geodesic, their labels, range rings, isogonic lines, the title block, the
// navigation log, and their place in the drawing order.

#include "navaidlist.h"
#include "recordingsurface.h"
#include "render/chartdrawing.h"
#include "render/chartscale.h"
#include "render/chartsettings.h"
#include "render/geodesy.h"
#include "render/magneticmodel.h"
#include "render/projectiontable.h"
#include "render/routedrawing.h"
#include "render/titleblock.h"

#include "navmath/projectpoint.h"

#include <QTest>
#include <cmath>
#include <optional>

namespace {

// Draws the planning layers on a RecordingSurface, which keeps every line and text with its
// position and an order number, and checks geometry and stacking from those records. Most tests
// start from planningChart() and change a few settings. print() then computes the frame, sets the
// page scale, fills the shared projection table and draws the whole chart; other tests call a
// single layer's function. Positions are compared in chart units, degrees from the origin, or in
// millimetres on a page of 190 by 277.
const MagneticModel& wmm()
{
    // The static local loads the file at the first call, and later calls hand out the same model,
    // so its address stays valid for the charts that point to it.
    static const std::optional<MagneticModel> model =
        MagneticModel::load(QStringLiteral(KARTOVO_DATA_DIR "/wmm2025.cof"));
    return *model;
}

// Tokyo Haneda, Niigata, Sendai: the route of the fixtures.
std::vector<RouteWaypoint> route()
{
    // Three waypoints make two legs. Only the first label has a line break, so both kinds of label
    // go through the drawing code.
    return {{QStringLiteral("RJTT\r\nTokyo Haneda"), 35.5523, 139.78},
            {QStringLiteral("RJSN Niigata"), 37.9559, 139.1211},
            {QStringLiteral("RJSS Sendai"), 38.1397, 140.9169}};
}

ChartSettings planningChart()
{
    ChartSettings chart;
    chart.originLat = 36.5;
    chart.originLon = 139.5;
    chart.heightDeg = 5;
    // The width follows from the shape of the page: 5 * 190 / 277 is about 3.43 degrees. A test
    // that changes the height for a printed page should keep this ratio.
    chart.widthDeg = 5 * 190 / 277.0;
    chart.route = route();
    chart.drawRoute = true;
    chart.chartDate = QDate(2026, 5, 14);
    return chart;
}

// The whole chart on a recorded page, as Print draws it.
std::unique_ptr<RecordingSurface> print(const ChartSettings& chart)
{
    auto surface = std::make_unique<RecordingSurface>();
    const ChartFrame frame = computeFrame(chart);
    setPrinterScale(*surface, frame);
    // The table is shared by the whole program and belongs to one origin, so it is filled anew for
    // this chart before drawChart() reads it.
    fillProjectionTable(chart.originLat, chart.originLon);
    const NavaidList airports{{"RJTT\r\nHaneda", "35.5523", "139.78"}};
    const NavaidList none;
    drawChart(*surface, frame, chart,
              ChartContent{projectionTable(), {&airports, &none, &none}, nullptr, nullptr, &wmm()},
              surface->font(), true);
    return surface;
}

double distanceToPolyline(QPointF p, const std::vector<QPointF>& line)
{
    // Each segment gives its nearest point, and the smallest distance wins. For a segment from (0,
    // 0) to (10, 0) and the point (12, 5), t = 1.2 is clamped to 1 and the distance is that to the
    // end, about 5.39. A segment of no length uses its start, which avoids a division by zero; a
    // line of fewer than two points gives infinity.
    double best = INFINITY;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1], d = line[i] - a;
        const double l2 = d.x() * d.x() + d.y() * d.y();
        const double t =
            l2 > 0 ? std::clamp(((p - a).x() * d.x() + (p - a).y() * d.y()) / l2, 0.0, 1.0) : 0;
        const QPointF q = a + d * t;
        best = std::min(best, std::hypot(p.x() - q.x(), p.y() - q.y()));
    }
    return best;
}

} // namespace

class TestRouteDrawing : public QObject
{
    Q_OBJECT

private slots:
    void legsFollowTheGeodesicWithinTheTolerance_data();
    void legsFollowTheGeodesicWithinTheTolerance();
    void chordsAreCutAtTheFrame();
    void legsAndLabelsInTheDrawingOrder();
    void legLabelsKeptApart();
    void navaidLabelsKeepOffLegLabels();
    void ringsOnPaper();
    void isogonicLinesDashedAndLabelledInside();
    void titleBlock();
    void navigationLog();
    void defaultModelDrawsNoneOfThem();
};

void TestRouteDrawing::legsFollowTheGeodesicWithinTheTolerance_data()
{
    QTest::addColumn<double>("toLat");
    QTest::addColumn<double>("toLon");
    QTest::addColumn<double>("heightDeg");
    QTest::newRow("Haneda to Niigata, 5 degrees") << 37.9559 << 139.1211 << 5.0;
    QTest::newRow("Haneda to Honolulu, 80 degrees") << 21.3187 << 202.0778 << 80.0;
    // The longest leg of the three, and the one where the geodesic departs furthest from a simple
    // line in longitude and latitude.
    QTest::newRow("Haneda over the pole to Oslo, 120 degrees") << 60.19 << 11.1 << 120.0;
}

void TestRouteDrawing::legsFollowTheGeodesicWithinTheTolerance()
{
    QFETCH(double, toLat);
    QFETCH(double, toLon);
    QFETCH(double, heightDeg);
    const GeoPoint from{35.5523, 139.78}, to{toLat, toLon};
    // The tolerance is given in millimetres on paper and turned into chart units by the height
    // shown on 277 mm. heightDeg / tolerance is therefore the same for every row, and so is the
    // limit on the number of points below.
    const double tolerance = CURVE_TOLERANCE_MM * heightDeg / 277;
    const std::vector<QPointF> chain = projectedGeodesic(35.5523, 139.78, from, to, tolerance);
    QVERIFY(chain.size() > 8);
    // The curve, sampled far more finely than it was drawn, keeps to the
    // chords (a hair over the tolerance for where a midpoint was the test).
    double worst = 0;
    // 4001 points along the leg, both ends included, are projected about Haneda, the origin the
    // chain was made with. Another origin would put the two curves in different planes.
    for (int i = 0; i <= 4000; ++i) {
        const GeoPoint p = pointAlongGeodesic(from, to, i / 4000.0);
        double x = 0, y = 0, dist = 0;
        projectPoint(35.5523, 139.78, p.lat, p.lon, x, y, dist);
        worst = std::max(worst, distanceToPolyline({x, y}, chain));
    }
    QVERIFY2(worst <= tolerance * 1.05,
             qPrintable(QStringLiteral("%1 > %2").arg(worst).arg(tolerance)));
    // Not densified for nothing: most chords are needed.
    QVERIFY(chain.size() < 20 * std::sqrt(heightDeg / tolerance) + 50);
}

void TestRouteDrawing::chordsAreCutAtTheFrame()
{
    // A square reaching from -1 to 1 in both directions, so the expected cuts can be read off
    // directly.
    const ChartFrame frame{1, 1, -1, -1};
    struct Case
    {
        QPointF a, b;
        bool kept;
        QPointF ca, cb;
    };
    // The cases are a chord wholly inside, one cut at both ends, one cut at its far end, one
    // outside past a corner, and one that runs past above the frame with both ends beyond the
    // sides.
    const Case cases[] = {
        {{0, 0}, {0.5, 0.5}, true, {0, 0}, {0.5, 0.5}}, {{-2, 0}, {2, 0}, true, {-1, 0}, {1, 0}},
        {{0, 0}, {0, 3}, true, {0, 0}, {0, 1}},         {{2, 2}, {3, 3}, false, {}, {}},
        {{-2, 1.5}, {2, 1.5}, false, {}, {}},
    };
    for (const Case& c : cases) {
        // clipToFrame() moves the end points in place, so it gets copies. They are compared only
        // when a part of the chord is kept.
        QPointF a = c.a, b = c.b;
        QCOMPARE(clipToFrame(a, b, frame), c.kept);
        if (c.kept) {
            QCOMPARE(a, c.ca);
            QCOMPARE(b, c.cb);
        }
    }
}

void TestRouteDrawing::legsAndLabelsInTheDrawingOrder()
{
    const auto surface = print(planningChart());
    std::vector<const RecordingSurface::Line*> legs;
    // Route legs are recognised by their pen width alone, and they are collected in the order they
    // were drawn.
    for (const RecordingSurface::Line& line : surface->lines)
        if (line.width == ROUTE_DRAW_WIDTH)
            legs.push_back(&line);
    QVERIFY(legs.size() > 10);
    // The route starts at Haneda and ends at Sendai.
    double x = 0, y = 0, dist = 0;
    // The point is projected about the chart's origin, not about Haneda, to match the recorded
    // coordinates.
    projectPoint(36.5, 139.5, 35.5523, 139.78, x, y, dist);
    QVERIFY(std::hypot(legs.front()->from.x() - x, legs.front()->from.y() - y) < 1e-9);

    const QStringList texts = surface->textList();
    // textList() runs parallel to texts, so this index also finds the label's record and with it
    // its order number.
    const int first =
        int(texts.indexOf(QRegularExpression(QStringLiteral("\\d{3}°T \\d{3}°M \\d+ NM"))));
    QVERIFY(first >= 0);
    QVERIFY(texts.filter(QRegularExpression(QStringLiteral("^\\d{3}°T \\d{3}°M \\d+ NM$"))).size()
            == 2);
    // Legs over the graticule lines and under the edge values; labels over
    // the navaid labels.
    int lastThinLine = -1, firstValue = INT_MAX, haneda = -1;
    // Only thin lines drawn before the first leg are considered, so a value of 0 or more shows
    // that some were there before it.
    for (const RecordingSurface::Line& line : surface->lines)
        if (line.width == 1 && line.order < legs.front()->order)
            lastThinLine = std::max(lastThinLine, line.order);
    for (const RecordingSurface::Text& text : surface->texts) {
        // The edge values are told apart by their opaque background; the earliest of them must
        // come after the last leg.
        if (!text.transparent)
            firstValue = std::min(firstValue, text.order);
        if (text.text == QStringLiteral("Haneda"))
            haneda = text.order;
    }
    QVERIFY(lastThinLine >= 0);
    QVERIFY(legs.back()->order < firstValue);
    QVERIFY(haneda >= 0 && haneda < surface->texts[first].order);
}

void TestRouteDrawing::legLabelsKeptApart()
{
    // Two legs back and forth: the labels of the second would fall on the
    // first's.
    ChartSettings chart = planningChart();
    // Out and back along the same geodesic, so both legs have the same middle, where their labels
    // compete for one place.
    chart.route = {route()[0], route()[1], route()[0]};
    chart.keepLabelsApart = false;
    const auto together = print(chart);
    chart.keepLabelsApart = true;
    const auto apart = print(chart);
    const auto labelBoxes = [](const RecordingSurface& s) {
        std::vector<QRectF> boxes;
        // normalized() gives the box positive sides whatever the signs of the recorded width and
        // height.
        for (const RecordingSurface::Text& t : s.texts)
            if (t.text.contains(QStringLiteral("°T ")))
                boxes.push_back(QRectF(t.at, QSizeF(t.width, t.height)).normalized());
        return boxes;
    };
    const std::vector<QRectF> a = labelBoxes(*together), b = labelBoxes(*apart);
    QCOMPARE(a.size(), std::size_t(2));
    QCOMPARE(b.size(), std::size_t(2));
    // The labels must collide with the setting off; without that, finding them apart with it on
    // would prove nothing.
    QVERIFY(a[0].intersects(a[1]));
    QVERIFY(!b[0].intersects(b[1]));
}

// Navaids crowding the middle of a leg: with "Keep labels apart" their
// labels keep off the leg's label, which is drawn over them.
void TestRouteDrawing::navaidLabelsKeepOffLegLabels()
{
    // The steps of print() are repeated here because that function draws a fixed list with Haneda
    // alone, and this test needs its own navaids.
    ChartSettings chart = planningChart();
    chart.route = {route()[0], route()[1]};
    chart.keepLabelsApart = true;
    const GeoPoint middle = pointAlongGeodesic(route()[0].point(), route()[1].point(), 0.5);
    NavaidList crowd;
    // Six rows by four columns around the middle of the leg: i % 6 gives latitudes from -0.15 to
    // +0.15 degrees, and i / 6, a whole-number division, longitudes from -0.12 to +0.12.
    for (int i = 0; i < 24; ++i)
        crowd.entries.append({QStringLiteral("NAV%1\r\nAirfield %1").arg(i),
                              QString::number(middle.lat + 0.06 * (i % 6 - 2.5), 'f', 6),
                              QString::number(middle.lon + 0.08 * (i / 6 - 1.5), 'f', 6)});
    auto surface = std::make_unique<RecordingSurface>();
    const ChartFrame frame = computeFrame(chart);
    setPrinterScale(*surface, frame);
    fillProjectionTable(chart.originLat, chart.originLon);
    const NavaidList none;
    drawChart(*surface, frame, chart,
              ChartContent{projectionTable(), {&crowd, &none, &none}, nullptr, nullptr, &wmm()},
              surface->font(), true);
    // Boxes on the page, millimetres: a label's lines start at x = 0 of a
    // user scale moved to its leader's end.
    std::vector<QRectF> legLabels, navaidLabels;
    // Text sizes are recorded in chart units and page positions in millimetres; dividing by the
    // chart units per millimetre brings both to one measure before the boxes are compared.
    const double perMm = chart.printScale();
    for (const RecordingSurface::Text& t : surface->texts) {
        const QRectF box(t.page, QSizeF(std::abs(t.width) / perMm, std::abs(t.height) / perMm));
        if (t.text.contains(QStringLiteral("°T ")))
            legLabels.push_back(box);
        else if (t.text.startsWith(QStringLiteral("NAV"))
                 || t.text.startsWith(QStringLiteral("Airfield")))
            navaidLabels.push_back(box);
    }
    QCOMPARE(legLabels.size(), std::size_t(1));
    // Each navaid has two lines of label. Finding at least 24 of them makes sure that the loop
    // below has labels to compare.
    QVERIFY(navaidLabels.size() >= 24);
    for (const QRectF& navaid : navaidLabels)
        QVERIFY2(
            !navaid.intersects(legLabels[0]),
            qPrintable(QStringLiteral("a navaid label at %1 %2").arg(navaid.x()).arg(navaid.y())));
}

void TestRouteDrawing::ringsOnPaper()
{
    // At 1:500 000 a ring of 50 NM has a radius of 185.2 mm on paper: with
    // the origin at the bottom left corner it lies on the page.
    ChartSettings chart;
    chart.originLat = 35.5523;
    chart.originLon = 139.78;
    chart.originPosition = OriginPosition::LeftBottom;
    // The height that shows 1:500 000 on a page 277 mm high; the width keeps the page's shape, so
    // both directions have the same scale.
    chart.heightDeg = heightForScale(500000, 277);
    chart.widthDeg = chart.heightDeg * 190 / 277;
    chart.ringsEveryNm = 50;
    RecordingSurface surface;
    const ChartFrame frame = computeFrame(chart);
    QVERIFY(setPrinterScale(surface, frame));
    drawRangeRings(surface, frame, chart);
    QVERIFY(!surface.lines.empty());
    // Page coordinates run downwards from the top left corner, so the origin at the bottom left
    // lies at y = 277.
    const QPointF centre(0, 277);
    double low = INFINITY, high = 0;
    for (const RecordingSurface::Line& line : surface.lines) {
        for (QPointF p : {line.pageFrom, line.pageTo}) {
            const double r = std::hypot(p.x() - centre.x(), p.y() - centre.y());
            // The second ring would have a radius of 370.4 mm, well outside this band of 20 mm
            // about the first.
            if (std::abs(r - 185.2) < 20) { // the first ring; the frame cuts the others
                low = std::min(low, r);
                high = std::max(high, r);
            }
        }
    }
    QVERIFY2(low >= 185.0 && high <= 185.4, qPrintable(QStringLiteral("%1 %2").arg(low).arg(high)));
    // Rings of 10 NM are labelled at their tops, centred on them, as far as
    // the tops lie in the frame.
    chart.ringsEveryNm = 10;
    RecordingSurface tens;
    setPrinterScale(tens, frame);
    drawRangeRings(tens, frame, chart);
    // On this scale 10 NM are 37.04 mm. The top of the 70 NM ring lies 259.3 mm up, still on the
    // page, while that of the 80 NM ring would lie at 296.3 mm, above the 277 mm.
    QCOMPARE(tens.textList(),
             (QStringList{"10 NM", "20 NM", "30 NM", "40 NM", "50 NM", "60 NM", "70 NM"}));
    // The origin is at the left edge, so a label centred over it has its middle at x = 0: its left
    // end plus half its width must cancel out.
    QVERIFY(std::abs(tens.texts[0].page.x() + tens.texts[0].width / chart.printScale() / 2) < 0.01);
    // 0 draws nothing.
    chart.ringsEveryNm = 0;
    RecordingSurface none;
    setPrinterScale(none, frame);
    drawRangeRings(none, frame, chart);
    QVERIFY(none.lines.empty() && none.texts.empty());
}

void TestRouteDrawing::isogonicLinesDashedAndLabelledInside()
{
    ChartSettings chart;
    chart.originLat = 36;
    chart.originLon = 139;
    chart.heightDeg = 20;
    chart.widthDeg = 20 * 190 / 277.0;
    // The variation changes from year to year, so the date is fixed to keep the lines where the
    // test expects them.
    chart.chartDate = QDate(2026, 1, 1);
    RecordingSurface surface;
    const ChartFrame frame = computeFrame(chart);
    setPrinterScale(surface, frame);
    drawIsogonicLines(surface, frame, chart, wmm());
    QVERIFY(!surface.lines.empty());
    for (const RecordingSurface::Line& line : surface.lines)
        QCOMPARE(line.style, DrawStyle::Dash);
    // Japan lies between about 5 and 10 degrees west.
    const QStringList texts = surface.textList();
    QVERIFY(texts.contains(QStringLiteral("8°W")));
    for (const RecordingSurface::Text& t : surface.texts) {
        // Labels are whole degrees with E or W, and zero has no letter.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+°[EW]$|^0°$")).match(t.text).hasMatch());
        // The right end of the text counts too, not just its start; the extra 0.001 mm allows for
        // rounding.
        QVERIFY(t.page.x() >= 0 && t.page.x() + t.width / chart.printScale() <= 190.001);
        QVERIFY(t.page.y() >= 0 && t.page.y() <= 277);
    }
}

void TestRouteDrawing::titleBlock()
{
    ChartSettings chart = planningChart();
    chart.originLat = 35.5523;
    chart.originLon = 139.78;
    chart.heightDeg = 36.1;
    chart.titleBlock = true;
    chart.navaidFiles = {QStringLiteral("tokyo-airports.txt")};
    const QStringList lines = titleBlockLines(chart, &wmm());
    // Without an origin label the title falls back to the coordinates: 0.5523 * 60 = 33.1 gives
    // 33', and 0.78 * 60 = 46.8 rounds to 47'.
    QCOMPARE(lines.value(0), QStringLiteral("35°33'N 139°47'E"));
    QCOMPARE(lines.value(1), QStringLiteral("Azimuthal equidistant about 35°33'N 139°47'E"));
    // 36.1 degrees at about 111.1 km each on 277 mm come to about 14 480 000, which keeps three
    // digits as 14 500 000.
    QCOMPARE(lines.value(2), QStringLiteral("1 : 14 500 000"));
    QCOMPARE(lines.value(3), QStringLiteral("2026-05-14"));
    QVERIFY2(QRegularExpression(QStringLiteral("^VAR [0-9]\\.[0-9]°W \\(WMM2025\\)$"))
                 .match(lines.value(4))
                 .hasMatch(),
             qPrintable(lines.value(4)));
    QCOMPARE(lines.value(5), QStringLiteral("Navaids: tokyo-airports.txt"));
    QCOMPARE(lines.size(), 6);
    // The source of the coasts is named only when the base map is on, as a seventh line after the
    // six above.
    chart.baseMap = true;
    QCOMPARE(titleBlockLines(chart, &wmm()).value(6),
             QStringLiteral("Coasts and borders: GSHHG 2.3.7"));
    chart.baseMap = false;
    chart.originLabel = QStringLiteral("RJTT\r\nTokyo Haneda");
    // Only the first line of a label with several lines becomes the title.
    QCOMPARE(chartTitle(chart), QStringLiteral("RJTT"));
    // Longitudes above 180 are shown as west: 208.82 is 151.18 W, and 0.18 * 60 = 10.8 rounds to
    // 11'.
    QCOMPARE(geoText(-33.95, 360 - 151.18), QStringLiteral("33°57'S 151°11'W"));

    // On paper, last, in the bottom corner with fewer navaids: Haneda lies
    // near the bottom left corner here, so the block goes right.
    chart.originLat = 37.6;
    // With this origin Haneda lies about 2 degrees south and 1.3 degrees west of it. The height
    // goes back to 5 in the next line to fit the width that planningChart() set.
    chart.originLon = 141.4;
    chart.heightDeg = 5;
    const auto surface = print(chart);
    const RecordingSurface::Text* title = nullptr;
    for (const RecordingSurface::Text& t : surface->texts)
        if (t.text.startsWith(QStringLiteral("Azimuthal equidistant")))
            title = &t;
    QVERIFY(title);
    // Right of the middle of the 190 mm width, and in the lowest 37 mm of the page.
    QVERIFY(title->page.x() > 95);
    QVERIFY(title->page.y() > 240);
    QVERIFY(!title->transparent);
    // Drawn last of all.
    QCOMPARE(surface->texts.back().text, QStringLiteral("Navaids: tokyo-airports.txt"));
    // The last line drawn must also come before the last text, as the check above compares texts
    // only with each other.
    QVERIFY(surface->lines.back().order < surface->texts.back().order);
}

void TestRouteDrawing::navigationLog()
{
    ChartSettings chart = planningChart();
    chart.originLabel = QStringLiteral("RJTT\r\nTokyo Haneda");
    RecordingSurface surface;
    const std::vector<RouteLeg> legs = chartRouteLegs(chart, &wmm());
    // The log needs neither a frame nor a projection table, just the chart's settings and the
    // legs.
    drawNavigationLog(surface, chart, legs, true);
    const QStringList texts = surface.textList();
    QCOMPARE(texts.value(0), QStringLiteral("Navigation log: RJTT"));
    QVERIFY(texts.value(1).startsWith(QStringLiteral("2026-05-14")));
    for (const char* column : {"From", "To", "TC", "MC", "Dist NM", "GS", "Time", "Fuel", "Notes"})
        QVERIFY2(texts.contains(QString::fromUtf8(column)), column);
    // The distance is worked out from the two points directly, apart from the legs given to the
    // log.
    const GeodesicLeg first = *geodesicLeg(route()[0].point(), route()[1].point());
    QVERIFY(texts.contains(QString::number(first.distanceNm, 'f', 1)));
    QVERIFY(texts.contains(QStringLiteral("RJSN Niigata")));
    const int total = int(texts.indexOf(QStringLiteral("Total")));
    QVERIFY(total > 0);
    // The texts are recorded row by row, so the cell after "Total" holds the summed distance.
    QCOMPARE(texts.value(total + 1), QString::number(routeDistanceNm(legs), 'f', 1));
    // The table's lines: a row for the titles, one per leg, the totals.
    int across = 0;
    for (const RecordingSurface::Line& line : surface.lines)
        if (line.pageFrom.y() == line.pageTo.y())
            ++across;
    // Two legs make four rows, and four rows are bounded by five horizontal lines: 2 + 3.
    QCOMPARE(across, int(legs.size()) + 3);
}

void TestRouteDrawing::defaultModelDrawsNoneOfThem()
{
    // The route, rings, isogonic lines and title block are all off in the
    // default value, even with a route and a date at hand.
    ChartSettings chart;
    chart.originLat = 36.5;
    chart.originLon = 139.5;
    // The same chart is printed before and after it gets a route and a date. Equal texts and an
    // equal number of lines show that data alone, without its switch, adds nothing to the page.
    const auto plain = print(chart);
    chart.route = route();
    chart.chartDate = QDate(2026, 5, 14);
    const auto withData = print(chart);
    QCOMPARE(withData->textList(), plain->textList());
    QCOMPARE(withData->lines.size(), plain->lines.size());
}

// Everything is drawn on a recording, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestRouteDrawing)
#include "test_routedrawing.moc"
