// The graticule: which passes run for which interval and division, which
// chords are drawn, cut or left out, and the values along the edges.

#include "navmath/projectpoint.h"
#include "recordingsurface.h"
#include "render/graticule.h"
#include "render/navmathlibrary.h"
#include "render/projectiontable.h"

#include <QTest>
#include <algorithm>
#include <memory>
#include <set>

namespace {

// A flat table whose geometry is obvious: grid point (i, j) lies at
// x = i - 180, y = j - 90, all near the origin. Parallels are horizontal
// chords, meridians vertical ones.
std::unique_ptr<ProjectionTable> flatTable()
{
    auto table = std::make_unique<ProjectionTable>();
    for (int j = 0; j < ProjectionTable::latCount; ++j)
        for (int i = 0; i < ProjectionTable::lonCount; ++i)
            table->at(i, j) = {double(i - 180), double(j - 90), 0};
    return table;
}

// The table the program fills for an origin.
std::unique_ptr<ProjectionTable> projectedTable(double originLat, double originLon)
{
    auto table = std::make_unique<ProjectionTable>();
    for (int lat = -90; lat <= 90; ++lat)
        for (int lon = 0; lon <= 360; ++lon) {
            ProjectionTable::Cell& cell = table->at(lon, lat + 90);
            projectPoint(originLat, originLon, lat, lon, cell.x, cell.y, cell.dist);
        }
    return table;
}

std::size_t countStyle(const RecordingSurface& surface, DrawStyle style)
{
    return std::count_if(surface.lines.begin(), surface.lines.end(),
                         [&](const RecordingSurface::Line& l) { return l.style == style; });
}

bool hasLine(const RecordingSurface& surface, QPointF from, QPointF to, DrawStyle style)
{
    const auto same = [](QPointF a, QPointF b) {
        return qAbs(a.x() - b.x()) < 1e-12 && qAbs(a.y() - b.y()) < 1e-12;
    };
    return std::any_of(surface.lines.begin(), surface.lines.end(),
                       [&](const RecordingSurface::Line& l) {
                           return l.style == style && same(l.from, from) && same(l.to, to);
                       });
}

// The box of a recorded text in page millimetres.
QRectF pageBox(const RecordingSurface::Text& text)
{
    return {text.page,
            QSizeF(text.text.size() * RecordingSurface::charWidthMmPerPoint * text.fontSize,
                   RecordingSurface::lineHeightMmPerPoint * text.fontSize)};
}

// Returns the boxes of the values written.
std::vector<QRectF> draw(RecordingSurface& surface, const ChartFrame& frame, int m, int n,
                         const ProjectionTable& table, EdgeLabels edges = {})
{
    setPrinterScale(surface, frame);
    return drawGraticule(surface, frame,
                         {static_cast<std::int16_t>(m), static_cast<std::int16_t>(n), edges}, table,
                         hanteiRoutine());
}

} // namespace

class TestGraticule : public QObject
{
    Q_OBJECT

private slots:
    void auxiliaryLinesOnlyForOneDegreeGrid_data();
    void auxiliaryLinesOnlyForOneDegreeGrid();
    void tenDegreeGridLines();
    void chordsWithBothEndsOutsideAreLeftOut();
    void tenMinuteChordsInEveryCellWithACornerInside();
    void chordsStartingOnTheFarSideAreLeftOut();
    void edgeValuesOfParallelsAndMeridians();
    void chartAroundTokyo();
    void valuesAreWrittenOverEveryLine();
    void valuesNeverOverlap_data();
    void valuesNeverOverlap();
    void valueTwiceAtOnePlaceIsWrittenOnce();
    void hemisphereLetters_data();
    void hemisphereLetters();
    void lettersOnAChartAcrossTheEquatorAnd180();
    void gridFitsThePage_data();
    void gridFitsThePage();
};
void TestGraticule::auxiliaryLinesOnlyForOneDegreeGrid_data()
{
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("dotted");
    QTest::newRow("1 deg, none") << 1 << 1 << false;
    QTest::newRow("1 deg, 30'") << 1 << 2 << true;
    QTest::newRow("1 deg, 10'") << 1 << 6 << true;
    QTest::newRow("2 deg, 10'") << 2 << 6 << false;
    QTest::newRow("5 deg, 20'") << 5 << 3 << false;
    QTest::newRow("10 deg, 30'") << 10 << 2 << false;
}

void TestGraticule::auxiliaryLinesOnlyForOneDegreeGrid()
{
    QFETCH(int, m);
    QFETCH(int, n);
    QFETCH(bool, dotted);
    const auto table = flatTable();
    RecordingSurface surface;
    draw(surface, {3.5, 5, -3.5, -5}, m, n, *table);
    QCOMPARE(countStyle(surface, DrawStyle::Dot) > 0, dotted);
    QVERIFY(countStyle(surface, DrawStyle::Solid) > 0);
    // Dotted lines first, and the style is solid again afterwards.
    if (dotted)
        QCOMPARE(surface.lines.front().style, DrawStyle::Dot);
    QCOMPARE(surface.lines.back().style, DrawStyle::Solid);
    QCOMPARE(surface.drawStyle(), DrawStyle::Solid);
    QCOMPARE(surface.drawWidth(), 1);
}

void TestGraticule::tenDegreeGridLines()
{
    const auto table = flatTable();
    RecordingSurface surface;
    // Everything inside: every chord of the passes is drawn whole.
    draw(surface, {181, 91, -181, -91}, 10, 6, *table);

    std::set<double> parallels, meridians;
    for (const RecordingSurface::Line& l : surface.lines) {
        if (l.from.y() == l.to.y())
            parallels.insert(l.from.y());
        else if (l.from.x() == l.to.x())
            meridians.insert(l.from.x());
    }
    std::set<double> expectedParallels, expectedMeridians;
    for (int lat = -90; lat <= 80; lat += 10) // +90 is a point: never drawn
        expectedParallels.insert(lat);
    for (int lon = 0; lon <= 350; lon += 10)
        expectedMeridians.insert(lon - 180);
    QCOMPARE(parallels, expectedParallels);
    QCOMPARE(meridians, expectedMeridians);
    QCOMPARE(surface.lines.size(), std::size_t(18 * 360 + 36 * 180));
    QVERIFY(surface.texts.empty());
}

void TestGraticule::chordsWithBothEndsOutsideAreLeftOut()
{
    const auto table = flatTable();
    RecordingSurface surface;
    // Less than a degree, no grid point in it, crossed by the parallel y = 0
    // and, with n = 6, by auxiliary chords of the cell around it.
    draw(surface, {0.6, 0.1, 0.4, -0.1}, 1, 6, *table);
    QVERIFY(surface.lines.empty());
    QVERIFY(surface.texts.empty());
}

void TestGraticule::tenMinuteChordsInEveryCellWithACornerInside()
{
    const auto table = flatTable();
    RecordingSurface surface;
    const ChartFrame frame{1, 1, -1, -1};
    draw(surface, frame, 1, 6, *table);

    // The cell from (0, 0) to (1, 1) lies inside: 5 dotted chords each way,
    // 10 minutes apart.
    for (int k = 1; k <= 5; ++k) {
        const double f = k / 6.0;
        QVERIFY2(hasLine(surface, {0, f}, {1, f}, DrawStyle::Dot), qPrintable(QString::number(k)));
        QVERIFY2(hasLine(surface, {f, 0}, {f, 1}, DrawStyle::Dot), qPrintable(QString::number(k)));
    }
    // The four inner cells give 10 whole chords each; the twelve around
    // them, with a corner on the edge, only cut or empty ones.
    const std::size_t wholeDotted = std::count_if(
        surface.lines.begin(), surface.lines.end(), [](const RecordingSurface::Line& l) {
            return l.style == DrawStyle::Dot && QLineF(l.from, l.to).length() > 0.99;
        });
    QCOMPARE(wholeDotted, std::size_t(40));
    // Every line starts inside the frame: no chord with both ends outside.
    for (const RecordingSurface::Line& l : surface.lines)
        QVERIFY(isInFrame(l.from.x(), l.from.y(), frame));
}

void TestGraticule::chordsStartingOnTheFarSideAreLeftOut()
{
    auto table = flatTable();
    // Grid point (180, 90) at (0, 0) lies 171 degrees away, (181, 90) at
    // (1, 0) just under it.
    table->at(180, 90).dist = 171;
    table->at(181, 90).dist = 170.99;
    RecordingSurface surface;
    draw(surface, {3.5, 5, -3.5, -5}, 1, 1, *table);
    // Starting there: the parallel chord to (1, 0) and the meridian chord to
    // (0, 1) are left out, though both ends are inside.
    QVERIFY(!hasLine(surface, {0, 0}, {1, 0}, DrawStyle::Solid));
    QVERIFY(!hasLine(surface, {0, 0}, {0, 1}, DrawStyle::Solid));
    // Ending there is no reason to leave a chord out.
    QVERIFY(hasLine(surface, {-1, 0}, {0, 0}, DrawStyle::Solid));
    QVERIFY(hasLine(surface, {0, -1}, {0, 0}, DrawStyle::Solid));
    QVERIFY(hasLine(surface, {1, 0}, {2, 0}, DrawStyle::Solid));
}

void TestGraticule::edgeValuesOfParallelsAndMeridians()
{
    const auto table = flatTable();
    RecordingSurface surface;
    // Meridians at x = -10, 0, 10 (longitudes 170 east, 180, 170 west)
    // cross the top and bottom edges; the equator crosses left and right.
    draw(surface, {10.5, 0.5, -10.5, -0.5}, 10, 1, *table);
    QStringList values = surface.textList();
    values.sort();
    QCOMPARE(values, (QStringList{"0", "0", "170", "170", "170", "170", "180", "180"}));

    RecordingSurface cleared;
    draw(cleared, {10.5, 0.5, -10.5, -0.5}, 10, 1, *table, EdgeLabels{false, false, false, false});
    QVERIFY(cleared.texts.empty());
    QCOMPARE(cleared.lines.size(), surface.lines.size());

    RecordingSurface topOnly;
    draw(topOnly, {10.5, 0.5, -10.5, -0.5}, 10, 1, *table, EdgeLabels{true, false, false, false});
    values = topOnly.textList();
    values.sort();
    QCOMPARE(values, (QStringList{"170", "170", "180"}));
}

void TestGraticule::chartAroundTokyo()
{
    const auto table = projectedTable(35, 139);
    RecordingSurface surface;
    const ChartFrame frame = computeFrame(10, 10 * 190 / 277.0, OriginPosition::Center);
    draw(surface, frame, 1, 6, *table);
    for (const RecordingSurface::Line& l : surface.lines)
        QVERIFY(isInFrame(l.from.x(), l.from.y(), frame));
    // The parallel and the meridian through the origin reach the edges.
    const QStringList values = surface.textList();
    QVERIFY(values.contains("35"));
    QVERIFY(values.contains("139"));
    QVERIFY(values.contains("31"));
    QVERIFY(values.contains("39"));
    QVERIFY(!values.contains("29"));
    QVERIFY(countStyle(surface, DrawStyle::Dot) > 5 * 2 * 7 * 10);
}

void TestGraticule::valuesAreWrittenOverEveryLine()
{
    const auto table = projectedTable(35, 139);
    RecordingSurface surface;
    const ChartFrame frame = computeFrame(10, 10 * 190 / 277.0, OriginPosition::Center);
    surface.setFontTransparent(false);
    draw(surface, frame, 1, 6, *table);
    QVERIFY(surface.texts.size() > 30);
    // The auxiliary lines, parallels and meridians all come before the first
    // value, so that no line crosses a value's opaque box again.
    int lastLine = -1;
    for (const RecordingSurface::Line& l : surface.lines)
        lastLine = std::max(lastLine, l.order);
    for (const RecordingSurface::Text& t : surface.texts) {
        QVERIFY2(t.order > lastLine, qPrintable(t.text));
        QVERIFY(!t.transparent);
    }
}

void TestGraticule::valuesNeverOverlap_data()
{
    QTest::addColumn<double>("originLat");
    QTest::addColumn<double>("heightDeg");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("atLeast"); // values written

    // 40 values reach the edges; at the bottom corners the values of the
    // meridians leaving through the side edges meet the latitudes.
    QTest::newRow("10 degrees, Draw Box font") << 35.0 << 10.0 << 8 << 30;
    QTest::newRow("10 degrees, paper font") << 35.0 << 10.0 << 6 << 34;
    // About 600 values reach the edges, one a degree along each, more than
    // there is room for.
    QTest::newRow("120 degrees, paper font") << 35.0 << 120.0 << 6 << 150;
    QTest::newRow("120 degrees about the pole") << 90.0 << 120.0 << 6 << 150;
    QTest::newRow("whole earth") << 35.0 << 360.0 << 6 << 60;
}

void TestGraticule::valuesNeverOverlap()
{
    QFETCH(double, originLat);
    QFETCH(double, heightDeg);
    QFETCH(int, points);
    QFETCH(int, atLeast);
    const auto table = projectedTable(originLat, 139);
    QFont font = RecordingSurface::defaultFont();
    font.setPointSize(points);
    RecordingSurface surface(190, 277, font);
    const std::vector<QRectF> boxes =
        draw(surface, computeFrame(heightDeg, heightDeg * 190 / 277.0, OriginPosition::Center), 1,
             1, *table);

    QVERIFY2(int(surface.texts.size()) >= atLeast,
             qPrintable(QString::number(surface.texts.size())));
    // The boxes handed back are those of the values written, in chart units.
    QCOMPARE(boxes.size(), surface.texts.size());
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        const RecordingSurface::Text& text = surface.texts[a];
        QCOMPARE(boxes[a], QRectF(text.at, QSizeF(text.width, text.height)).normalized());
    }
    const QRectF page(0, 0, 190, 277);
    for (std::size_t a = 0; a < surface.texts.size(); ++a) {
        const QRectF box = pageBox(surface.texts[a]);
        QVERIFY2(page.contains(box), qPrintable(surface.texts[a].text));
        // Side by side, a blank apart at least: a quarter of the height.
        const double blank = box.height() / 4;
        for (std::size_t b = a + 1; b < surface.texts.size(); ++b)
            QVERIFY2(!box.adjusted(-blank + 1e-9, 0, blank - 1e-9, 0)
                          .intersects(pageBox(surface.texts[b])),
                     qPrintable(surface.texts[a].text + " " + surface.texts[b].text));
    }
    // A crowded side edge keeps the round latitudes.
    if (heightDeg == 120 && originLat == 35) {
        QStringList left;
        for (const RecordingSurface::Text& t : surface.texts)
            if (t.page.x() < 5)
                left.append(t.text);
        for (const char* round : {"0", "10", "20", "30", "40", "50"})
            QVERIFY2(left.contains(round), round);
    }
}

void TestGraticule::valueTwiceAtOnePlaceIsWrittenOnce()
{
    // The parallel of 5 degrees touches the top edge at the grid point
    // (1, 5) from outside: both its chords there end on the same point of
    // the edge and give the same value at the same place.
    auto table = flatTable();
    table->at(180, 95).y = 5.5;
    table->at(182, 95).y = 5.5;
    RecordingSurface surface;
    draw(surface, {3.5, 5, -3.5, -5}, 5, 1, *table);
    QList<double> fives;
    for (const RecordingSurface::Text& t : surface.texts)
        if (t.text == "5")
            fives.append(t.at.x() + 0.5 * surface.textWidth(u"5"));
    std::sort(fives.begin(), fives.end());
    QCOMPARE(fives.size(), 3);
    QVERIFY(qAbs(fives[0] + 1) < 1e-9 && qAbs(fives[1] - 1) < 1e-9 && qAbs(fives[2] - 3) < 1e-9);
}

void TestGraticule::hemisphereLetters_data()
{
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("bare");
    QTest::addColumn<QString>("lettered");
    QTest::newRow("35 N") << true << 125 << "35"
                          << "35N";
    QTest::newRow("12 S") << true << 78 << "12"
                          << "12S";
    QTest::newRow("equator") << true << 90 << "0"
                             << "0";
    QTest::newRow("south pole") << true << 0 << "90"
                                << "90S";
    QTest::newRow("139 E") << false << 139 << "139"
                           << "139E";
    QTest::newRow("10 W") << false << 350 << "10"
                          << "10W";
    QTest::newRow("zero meridian") << false << 0 << "0"
                                   << "0";
    QTest::newRow("zero meridian from the west") << false << 360 << "0"
                                                 << "0";
    QTest::newRow("180") << false << 180 << "180"
                         << "180";
    QTest::newRow("179 W") << false << 181 << "179"
                           << "179W";
}

void TestGraticule::hemisphereLetters()
{
    QFETCH(bool, latitude);
    QFETCH(int, index);
    QFETCH(QString, bare);
    QFETCH(QString, lettered);
    const ValueKind kind = latitude ? ValueKind::Latitude : ValueKind::Longitude;
    QCOMPARE(graticuleValueText(kind, index, false), bare);
    QCOMPARE(graticuleValueText(kind, index, true), lettered);
}

void TestGraticule::lettersOnAChartAcrossTheEquatorAnd180()
{
    // The flat table about 0 N 180: parallels at y = -1, 0, 1 (1 S, the
    // equator, 1 N), meridians at x = -1, 0, 1 (179 E, 180, 179 W).
    const auto table = flatTable();
    const ChartFrame frame{1.5, 1.5, -1.5, -1.5};
    const auto draw = [&](RecordingSurface& surface, bool letters) {
        setPrinterScale(surface, frame);
        GraticuleOptions options{1, 1, EdgeLabels{}, letters};
        drawGraticule(surface, frame, options, *table, hanteiRoutine());
    };
    RecordingSurface bare, lettered;
    draw(bare, false);
    draw(lettered, true);
    QStringList texts = lettered.textList();
    texts.sort();
    QCOMPARE(texts, (QStringList{"0", "0", "179E", "179E", "179W", "179W", "180", "180", "1N", "1N",
                                 "1S", "1S"}));
    // The same lines; each value placed by the rule on its own text: on the
    // right edge the longer text ends half its width inside the edge.
    QCOMPARE(lettered.lines.size(), bare.lines.size());
    const auto find = [](const RecordingSurface& s, const QString& text, double minX) {
        for (const RecordingSurface::Text& t : s.texts)
            if (t.text == text && t.page.x() > minX)
                return t;
        return RecordingSurface::Text{};
    };
    const double pageWidth = 190;
    const RecordingSurface::Text right = find(lettered, "1N", pageWidth / 2);
    const double width = 2 * RecordingSurface::charWidthMmPerPoint * right.fontSize;
    QVERIFY(qAbs(right.page.x() + 1.5 * width - pageWidth) < 1e-9);
    const RecordingSurface::Text bareRight = find(bare, "1", pageWidth / 2);
    QVERIFY(qAbs(bareRight.page.x() + 1.5 * width / 2 - pageWidth) < 1e-9);
}

void TestGraticule::gridFitsThePage_data()
{
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("degreeMm");
    QTest::addColumn<int>("fitM");
    QTest::addColumn<int>("fitN");
    QTest::addColumn<QString>("note");
    // 10 degrees on 277 mm: 27.7 mm a degree, 10' lines 4.6 mm apart.
    QTest::newRow("10 deg chart: as chosen") << 1 << 6 << 27.7 << 1 << 6 << "";
    // 120 degrees: 2.3 mm a degree; 10', 20', 30' lines too close.
    QTest::newRow("120 deg chart: no auxiliary lines")
        << 1 << 6 << 277 / 120.0 << 1 << 1 << "No auxiliary lines: 10' lines would be 0.4 mm apart";
    QTest::newRow("60 deg chart: 20' lines instead")
        << 1 << 6 << 277 / 60.0 << 1 << 3
        << "Auxiliary lines every 20': 10' lines would be 0.8 mm apart";
    QTest::newRow("1.5 mm exactly: kept") << 1 << 2 << 3.0 << 1 << 2 << "";
    // The whole earth on 277 mm: 0.77 mm a degree. Above a 1-degree grid
    // the division draws nothing, as ever.
    QTest::newRow("whole earth: 2-degree lines")
        << 1 << 6 << 277 / 360.0 << 2 << 6
        << "Lines every 2\u00b0: 1\u00b0 lines would be 0.8 mm apart";
    QTest::newRow("tiny: 10 degrees at most") << 1 << 1 << 0.01 << 10 << 1
                                              << "Lines every 10\u00b0: 1\u00b0 lines would be "
                                                 "0.0 mm apart";
    QTest::newRow("5-degree lines kept") << 5 << 1 << 0.5 << 5 << 1 << "";
}

void TestGraticule::gridFitsThePage()
{
    QFETCH(int, m);
    QFETCH(int, n);
    QFETCH(double, degreeMm);
    QFETCH(int, fitM);
    QFETCH(int, fitN);
    QFETCH(QString, note);
    const GridFit fit = fitGrid(static_cast<std::int16_t>(m), static_cast<std::int16_t>(n),
                                degreeMm, FIT_GRID_PAPER_MM, QStringLiteral("mm"));
    QCOMPARE(int(fit.gridStepDeg), fitM);
    QCOMPARE(int(fit.auxDivision), fitN);
    QCOMPARE(fit.note, note);
}

QTEST_MAIN(TestGraticule)
#include "test_graticule.moc"
