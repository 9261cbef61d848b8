// The base map: its file (the shipped one and damaged ones), the building of
// its pieces, and its drawing on the recording surface: clipped at the frame,
// cut at the far side, at the positions of the chart's projection.

#include "navmath/projectpoint.h"
#include "recordingsurface.h"
#include "render/basemap.h"
#include "render/graticule.h"
#include "render/navmathlibrary.h"

#include <QFile>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace {

constexpr double PAGE_W = 190;
constexpr double PAGE_H = 277;

QByteArray shippedBytes()
{
    QFile file(QStringLiteral(KARTOVO_DATA_DIR "/basemap.kbm"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

const BaseMapData& shipped()
{
    static const BaseMapData data = *decodeBaseMap(shippedBytes());
    return data;
}

// One level holding the lines given (longitude, latitude), at every
// resolution.
BaseMapData fixture(std::initializer_list<std::pair<ShoreKind, std::vector<QPointF>>> lines)
{
    BaseMapLevelBuilder builder;
    for (const auto& [kind, points] : lines)
        builder.add(kind, points);
    BaseMapData data;
    data.levels[0] = builder.finish();
    data.levels[1] = data.levels[0];
    data.levels[2] = data.levels[0];
    return data;
}

// A frame `h` high centred on the origin, with the page's proportions.
ChartFrame centredFrame(double h)
{
    return computeFrame(h, h * PAGE_W / PAGE_H, OriginPosition::Center);
}

void draw(RecordingSurface& surface, const ChartFrame& frame, double lat, double lon,
          const BaseMapData& data)
{
    setPrinterScale(surface, frame);
    drawBaseMap(surface, frame, lat, lon, data);
}

bool inFrame(QPointF p, const ChartFrame& f)
{
    constexpr double e = 1e-9;
    return p.x() >= f.xLeft - e && p.x() <= f.xRight + e && p.y() >= f.yBottom - e
           && p.y() <= f.yTop + e;
}

double longestSegment(const RecordingSurface& surface)
{
    double longest = 0;
    for (const RecordingSurface::Polyline& line : surface.polylines)
        for (std::size_t i = 1; i < line.points.size(); ++i)
            longest = std::max(longest, std::hypot(line.points[i].x() - line.points[i - 1].x(),
                                                   line.points[i].y() - line.points[i - 1].y()));
    return longest;
}

std::vector<QPointF> line(double lon0, double lat0, double lon1, double lat1, int n = 1)
{
    std::vector<QPointF> points;
    for (int i = 0; i <= n; ++i)
        points.emplace_back(lon0 + (lon1 - lon0) * i / n, lat0 + (lat1 - lat0) * i / n);
    return points;
}

// Pieces whose ends meet join up again, so a case counts lines, not the
// pieces the tiles cut them into (drawn in tile order, not along the line).
std::vector<std::vector<QPointF>> joined(const RecordingSurface& surface)
{
    std::vector<std::vector<QPointF>> runs;
    for (const RecordingSurface::Polyline& p : surface.polylines)
        runs.push_back(p.points);
    for (bool joinedSome = true; joinedSome;) {
        joinedSome = false;
        for (std::size_t a = 0; a < runs.size() && !joinedSome; ++a) {
            for (std::size_t b = 0; b < runs.size() && !joinedSome; ++b) {
                if (a == b || runs[a].back() != runs[b].front())
                    continue;
                runs[a].insert(runs[a].end(), runs[b].begin() + 1, runs[b].end());
                runs.erase(runs.begin() + b);
                joinedSome = true;
            }
        }
    }
    return runs;
}

} // namespace

class TestBaseMap : public QObject
{
    Q_OBJECT

private slots:
    void shippedFileRoundTrips()
    {
        const QByteArray bytes = shippedBytes();
        QVERIFY2(!bytes.isEmpty(), "data/basemap.kbm is missing");
        QString error;
        const std::optional<BaseMapData> data = decodeBaseMap(bytes, &error);
        QVERIFY2(data, qPrintable(error));
        QCOMPARE(encodeBaseMap(*data), bytes);
        // Finer levels hold more, and every level has shores and borders.
        for (int l = 0; l < BASE_MAP_LEVELS; ++l) {
            const BaseMapLevel& level = data->levels[l];
            if (l > 0)
                QVERIFY(level.points.size() > 2 * data->levels[l - 1].points.size());
            for (ShoreKind kind : {ShoreKind::Coast, ShoreKind::LakeShore, ShoreKind::Border})
                QVERIFY(std::any_of(level.pieces.begin(), level.pieces.end(),
                                    [&](const auto& p) { return p.kind == kind; }));
        }
    }

    // What the spatial index relies on: a piece lies in its tile but for its
    // last point, and no segment is longer than its level's step either way.
    void shippedPiecesKeepToTheirTiles()
    {
        for (int l = 0; l < BASE_MAP_LEVELS; ++l) {
            const BaseMapLevel& level = shipped().levels[l];
            const std::int64_t step =
                std::llround(baseMapStepDeg(BaseMapResolution(l)) * GEO_UNITS_PER_DEGREE);
            for (int tile = 0; tile < BaseMapTiling::count; ++tile) {
                for (const BaseMapLevel::Piece& piece : level.tilePieces(tile)) {
                    const std::span<const BaseMapPoint> points = level.piecePoints(piece);
                    for (std::size_t i = 0; i + 1 < points.size(); ++i)
                        QCOMPARE(BaseMapTiling::tileOf(points[i]), tile);
                    for (std::size_t i = 1; i < points.size(); ++i) {
                        std::int64_t dLon = std::abs(points[i].lon - points[i - 1].lon);
                        dLon = std::min<std::int64_t>(dLon, 36000000 - dLon);
                        QVERIFY(dLon <= step);
                        QVERIFY(std::abs(points[i].lat - points[i - 1].lat) <= step);
                    }
                }
            }
        }
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good = encodeBaseMap(fixture({{ShoreKind::Coast, line(1, 1, 2, 1)}}));
        // The first level's piece stream starts after the header (8 bytes),
        // three counts and the tile index.
        const int stream = 8 + 12 + 4 * (BaseMapTiling::count + 1);
        QByteArray kind = good, count = good, longStream = good;
        longStream[8 + 8 + 3] = char(0x7f); // the stream's length: 2 GB
        kind[stream] = 9;
        count[stream + 1] = 1;
        BaseMapData farNorth;
        farNorth.levels[0].points = {{0, 0}, {0, 9000001}};
        farNorth.levels[0].pieces = {{0, 2, ShoreKind::Coast}};
        farNorth.levels[0].tileStart.fill(1);
        farNorth.levels[0].tileStart[0] = 0;
        const QByteArray offEarth = encodeBaseMap(farNorth);
        QTest::newRow("empty") << QByteArray() << "ends in the file's mark";
        QTest::newRow("other mark") << QByteArray("KVBX").append(good.mid(4)) << "no KVBM mark";
        QTest::newRow("other version") << QByteArray(good).replace(4, 1, "\x02") << "version 2";
        QTest::newRow("cut short") << good.left(18) << "ends in the length of the piece stream";
        QTest::newRow("one byte more") << QByteArray(good).append('\0') << "bytes after the last";
        QTest::newRow("stream beyond the file") << longStream << "longer than the rest";
        QTest::newRow("unknown kind") << kind << "unknown kind of line 9";
        QTest::newRow("piece of one point") << count << "a piece of 1 points";
        QTest::newRow("point off the earth") << offEarth << "a point off the earth";
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!decodeBaseMap(bytes, &error));
        QVERIFY2(error.contains(reason) && error.contains(QStringLiteral("at byte")),
                 qPrintable(error));
    }

    // A missing file gives no data and says which file; the shipped one is
    // read once for its path.
    void filesAreReadOnce()
    {
        QString error;
        QVERIFY(!loadedBaseMap(QStringLiteral("/nonexistent/basemap.kbm"), &error));
        QVERIFY2(error.startsWith(QStringLiteral("/nonexistent/basemap.kbm: ")), qPrintable(error));
        const QString shippedPath = QStringLiteral(KARTOVO_DATA_DIR "/basemap.kbm");
        const BaseMapData* data = loadedBaseMap(shippedPath, &error);
        QVERIFY(data && error.isEmpty());
        QCOMPARE(loadedBaseMap(shippedPath), data);
        QCOMPARE(data->levels[2].points, shipped().levels[2].points);
    }

    // Long segments are cut into half degrees, the short way across 180
    // degrees, and a line becomes one piece per tile it passes.
    void builderCutsLinesByTile()
    {
        BaseMapLevelBuilder builder;
        builder.add(ShoreKind::Border, line(178.5, 5, -178.5, 5));
        builder.add(ShoreKind::Coast, line(3, 3, 3, 3));
        const BaseMapLevel level = builder.finish();
        QCOMPARE(level.pieces.size(), std::size_t(2));
        const BaseMapPoint west{17850000, 500000}, east{-17850000, 500000};
        const BaseMapPoint beyond{-17950000, 500000}; // the first point past 180 degrees
        const auto first = level.piecePoints(level.pieces[0]);
        const auto second = level.piecePoints(level.pieces[1]);
        // Tile order: the piece west of 180 degrees longitude comes last and
        // ends at the first point of the next tile, where the other starts.
        QCOMPARE(first.front(), beyond);
        QCOMPARE(first.back(), east);
        QCOMPARE(second.front(), west);
        QCOMPARE(second.back(), beyond);
        QCOMPARE(second.size() + first.size(), std::size_t(7 + 1)); // 3 degrees, 6 steps
        QCOMPARE(level.pieces[0].kind, ShoreKind::Border);
    }

    void linesStayInTheFrame_data()
    {
        QTest::addColumn<double>("originLat");
        QTest::addColumn<double>("originLon");
        QTest::addColumn<double>("height");
        QTest::addColumn<std::vector<QPointF>>("data");
        QTest::addColumn<int>("lines");
        // A coast that comes in from the west, turns and leaves again.
        QTest::newRow("crosses the edge twice")
            << 0.0 << 0.0 << 10.0 << std::vector<QPointF>{{-10, 2}, {1, 2}, {1, -2}, {-10, -2}}
            << 1;
        // In, out beyond the east edge, and in again: two pieces.
        QTest::newRow("leaves and comes back")
            << 0.0 << 0.0 << 10.0 << std::vector<QPointF>{{0, 3}, {9, 3}, {9, -3}, {0, -3}} << 2;
        QTest::newRow("across 180 degrees")
            << 0.0 << 180.0 << 10.0 << line(170, 1, 190, 1, 40) << 1;
        QTest::newRow("round the pole") << 89.0 << 0.0 << 20.0 << line(-180, 85, 180, 85, 720) << 1;
        // A whole-earth chart about 0, 0: a meridian through the antipode
        // stops short of it on both sides, with no chord across the chart.
        QTest::newRow("through the antipode region")
            << 0.0 << 0.0 << 360.0 << line(179, -60, 179, 60, 120) << 2;
        QTest::newRow("wholly outside") << 0.0 << 0.0 << 10.0 << line(20, -30, 20, 30, 10) << 0;
    }
    void linesStayInTheFrame()
    {
        QFETCH(double, originLat);
        QFETCH(double, originLon);
        QFETCH(double, height);
        QFETCH(std::vector<QPointF>, data);
        QFETCH(int, lines);
        RecordingSurface surface(PAGE_W, PAGE_H);
        const ChartFrame frame = centredFrame(height);
        draw(surface, frame, originLat, originLon, fixture({{ShoreKind::Coast, data}}));
        QCOMPARE(int(joined(surface).size()), lines);
        for (const RecordingSurface::Polyline& p : surface.polylines) {
            for (const QPointF& point : p.points)
                QVERIFY2(inFrame(point, frame),
                         qPrintable(QStringLiteral("%1, %2").arg(point.x()).arg(point.y())));
        }
        QVERIFY(longestSegment(surface) < 20);
    }

    // The frame edge: the piece ends and starts on it, where the line crosses.
    void clippedEndsLieOnTheEdge()
    {
        RecordingSurface surface(PAGE_W, PAGE_H);
        const ChartFrame frame = centredFrame(10);
        draw(surface, frame, 0, 0,
             fixture({{ShoreKind::Coast, {{0.5, 0}, {0.5, 0.5}}},
                      {ShoreKind::Coast, line(-9, 0, 0, 0)}}));
        const std::vector<std::vector<QPointF>> lines = joined(surface);
        QCOMPARE(lines.size(), std::size_t(2));
        const auto cut = std::find_if(lines.begin(), lines.end(),
                                      [](const auto& l) { return l.back() == QPointF(0, 0); });
        QVERIFY(cut != lines.end());
        QCOMPARE(cut->front().x(), frame.xLeft);
        QCOMPARE(cut->front().y() + 1, 1.0);
    }

    // Shores solid and borders dashed, one unit wide in dark colours, the
    // borders after the shores; the surface's pen is left as it was.
    void styleOfTheLines()
    {
        RecordingSurface surface(PAGE_W, PAGE_H);
        surface.setDrawStyle(DrawStyle::Dot);
        surface.setDrawWidth(3);
        draw(surface, centredFrame(10), 0, 0,
             fixture({{ShoreKind::Border, line(1, 1, 2, 1)},
                      {ShoreKind::Coast, line(1, 2, 2, 2)},
                      {ShoreKind::LakeShore, line(1, 3, 2, 3)}}));
        QCOMPARE(surface.polylines.size(), std::size_t(3));
        for (std::size_t i = 0; i < 3; ++i) {
            const RecordingSurface::Polyline& p = surface.polylines[i];
            QCOMPARE(p.style, i < 2 ? DrawStyle::Solid : DrawStyle::Dash);
            QCOMPARE(p.width, 1);
            QVERIFY(p.colour.lightnessF() < 0.5 && qGray(p.colour.rgb()) < 128);
        }
        QCOMPARE(surface.drawStyle(), DrawStyle::Dot);
        QCOMPARE(surface.drawWidth(), 3);
        QCOMPARE(surface.foreColor(), QColor(Qt::black));
    }

    void resolutionFollowsTheRange_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("resolution");
        QTest::newRow("2 degrees") << 2.0 << int(BaseMapResolution::Fine);
        QTest::newRow("10 degrees") << 10.0 << int(BaseMapResolution::Fine);
        QTest::newRow("30 degrees") << 30.0 << int(BaseMapResolution::Medium);
        QTest::newRow("120 degrees") << 120.0 << int(BaseMapResolution::Coarse);
    }
    void resolutionFollowsTheRange()
    {
        QFETCH(double, height);
        QFETCH(int, resolution);
        QCOMPARE(int(baseMapResolution(centredFrame(height))), resolution);
    }

    // The tiles chosen hold every piece with a point in the chart, and few
    // more than that.
    void tilesChosenHoldTheChart_data()
    {
        QTest::addColumn<double>("originLat");
        QTest::addColumn<double>("originLon");
        QTest::addColumn<double>("height");
        QTest::newRow("Tokyo") << 35.6 << 139.8 << 10.0;
        QTest::newRow("near the pole") << 88.0 << 30.0 << 20.0;
        QTest::newRow("across 180") << -17.0 << 179.5 << 10.0;
        QTest::newRow("wide") << 60.0 << 350.0 << 60.0;
    }
    void tilesChosenHoldTheChart()
    {
        QFETCH(double, originLat);
        QFETCH(double, originLon);
        QFETCH(double, height);
        const ChartFrame frame = centredFrame(height);
        // The medium level's pieces reach farthest beyond their tiles of
        // those drawn below 45 degrees.
        const std::vector<int> tiles = baseMapTiles(frame, originLat, originLon, 1.5);
        QVERIFY(tiles.size() < std::size_t(BaseMapTiling::count) / 4);
        const BaseMapLevel& level = shipped().level(BaseMapResolution::Medium);
        int inChart = 0;
        for (int tile = 0; tile < BaseMapTiling::count; ++tile) {
            const bool chosen = std::binary_search(tiles.begin(), tiles.end(), tile);
            for (const BaseMapLevel::Piece& piece : level.tilePieces(tile)) {
                for (const BaseMapPoint& g : level.piecePoints(piece)) {
                    double x = 0, y = 0, dist = 0;
                    projectPoint(originLat, originLon, degreesOf(g.lat), degreesOf(g.lon), x, y,
                                 dist);
                    if (inFrame(QPointF(x, y), frame)) {
                        QVERIFY2(chosen, qPrintable(QString::number(tile)));
                        ++inChart;
                    }
                }
            }
        }
        QVERIFY(inChart > 0);
    }

    // Every vertex of the data inside a 10-degree chart is drawn where the
    // chart's projection (the library the graticule is drawn with) puts it,
    // to 0.01 mm on the page: none is lost to the tiles or the pieces'
    // bounds passed over, near a pole or across 180 degrees either.
    void verticesAtTheirProjection_data()
    {
        QTest::addColumn<double>("originLat");
        QTest::addColumn<double>("originLon");
        QTest::addColumn<int>("atLeast");
        QTest::newRow("Tokyo") << 35.6 << 139.8 << 200;
        QTest::newRow("Lake Michigan") << 43.8 << 273.0 << 200;
        QTest::newRow("Greenland, the pole in reach") << 86.0 << 320.0 << 50;
        QTest::newRow("Fiji, across 180") << -17.0 << 179.5 << 50;
    }
    void verticesAtTheirProjection()
    {
        QFETCH(double, originLat);
        QFETCH(double, originLon);
        QFETCH(int, atLeast);
        const ChartFrame frame = centredFrame(10);
        RecordingSurface surface(PAGE_W, PAGE_H);
        draw(surface, frame, originLat, originLon, shipped());
        std::vector<QPointF> drawn;
        for (const RecordingSurface::Polyline& p : surface.polylines)
            drawn.insert(drawn.end(), p.pagePoints.begin(), p.pagePoints.end());
        std::sort(drawn.begin(), drawn.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });

        const CalcVectorFn calcVector = calcVectorRoutine();
        const BaseMapLevel& level = shipped().level(baseMapResolution(frame));
        int checked = 0;
        int lakeShores = 0;
        for (const BaseMapLevel::Piece& piece : level.pieces) {
            for (const BaseMapPoint& g : level.piecePoints(piece)) {
                double x = 0, y = 0, dist = 0;
                calcVector(originLat, originLon, degreesOf(g.lat), degreesOf(g.lon), &x, &y, &dist);
                if (!inFrame(QPointF(x, y), frame))
                    continue;
                const QPointF page(surface.deviceX(x), surface.deviceY(y));
                const auto from = std::lower_bound(drawn.begin(), drawn.end(), page.x() - 0.01,
                                                   [](QPointF a, double v) { return a.x() < v; });
                const bool found = std::any_of(from, drawn.end(), [&](QPointF d) {
                    return d.x() <= page.x() + 0.01
                           && std::hypot(d.x() - page.x(), d.y() - page.y()) <= 0.01;
                });
                QVERIFY2(found, qPrintable(QStringLiteral("%1, %2 not drawn")
                                               .arg(degreesOf(g.lat))
                                               .arg(degreesOf(g.lon))));
                ++checked;
                lakeShores += piece.kind == ShoreKind::LakeShore;
            }
        }
        QVERIFY2(checked >= atLeast, qPrintable(QString::number(checked)));
        if (originLon == 273.0)
            QVERIFY(lakeShores >= 200); // the lake's shore itself
    }

    // The whole earth's lines on a whole-earth chart: nothing outside the
    // frame, no chord across it from the far side.
    void wholeEarthHasNoChords()
    {
        const ChartFrame frame = centredFrame(360);
        RecordingSurface surface(PAGE_W, PAGE_H);
        draw(surface, frame, 35.6, 139.8, shipped());
        QVERIFY(surface.polylines.size() > 1000);
        for (const RecordingSurface::Polyline& p : surface.polylines)
            for (const QPointF& point : p.points)
                QVERIFY(inFrame(point, frame) && std::hypot(point.x(), point.y()) < FAR_SIDE_DEG);
        // Near the far side a degree of the earth across the line of sight
        // takes up to 19 units of the chart (at 171 degrees from the origin);
        // a chord across the chart would take a hundred and more.
        QVERIFY2(longestSegment(surface) < 20,
                 qPrintable(QString::number(longestSegment(surface))));
    }
};

QTEST_GUILESS_MAIN(TestBaseMap)
#include "test_basemap.moc"
