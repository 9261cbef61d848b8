// Which edge values are written: none over another, none past the drawable
// area, none twice at one place, and at a collision the value of the edge's
// own kind, then the round one, then the one drawn first.

#include "recordingsurface.h"
#include "render/edgevalues.h"

#include <QTest>

namespace {

// A value as the graticule hands it over: y grows upward, so a box of
// height -1 reaches from its top-left corner one unit down.
struct Placed
{
    QString text;
    FrameEdge edge;
    ValueKind kind;
    double x, y;
    double width = -1; // -1: half a unit a character
    double height = -1;
};

} // namespace

Q_DECLARE_METATYPE(Placed)

namespace {

constexpr FrameEdge LEFT = FrameEdge::Left;
constexpr FrameEdge TOP = FrameEdge::Top;
constexpr FrameEdge RIGHT = FrameEdge::Right;
constexpr ValueKind LAT = ValueKind::Latitude;
constexpr ValueKind LON = ValueKind::Longitude;

// The frame of a 7 x 10 degree chart, north up.
const QRectF AREA(-3.5, -5, 7, 10);

EdgeValue edgeValue(const Placed& p)
{
    EdgeValue value;
    value.text = p.text;
    value.topLeft = {p.x, p.y};
    value.width = p.width < 0 ? 0.5 * p.text.size() : p.width;
    value.height = p.height;
    value.edge = p.edge;
    value.label = static_cast<std::int16_t>(p.text.toInt());
    return value;
}

} // namespace

class TestEdgeValues : public QObject
{
    Q_OBJECT

private slots:
    void collisionRule_data();
    void collisionRule();
    void writtenOnTheSurface();
};

void TestEdgeValues::collisionRule_data()
{
    QTest::addColumn<QList<Placed>>("values"); // in the order they were drawn
    QTest::addColumn<QStringList>("written");

    QTest::newRow("apart on one edge: both")
        << QList<Placed>{{"31", LEFT, LAT, -3, 1.5}, {"32", LEFT, LAT, -3, 3}}
        << QStringList{"31", "32"};
    QTest::newRow("one right above the other: both")
        << QList<Placed>{{"31", LEFT, LAT, -3, 1.5}, {"32", LEFT, LAT, -3, 2.5}}
        << QStringList{"31", "32"};
    // Side by side they keep a quarter of their height apart, a blank's
    // width, so that two values never read as one number.
    QTest::newRow("side by side, touching: the first drawn")
        << QList<Placed>{{"141", TOP, LON, -1, 4.5}, {"142", TOP, LON, 0.5, 4.5}}
        << QStringList{"141"};
    QTest::newRow("side by side, too close: the first drawn")
        << QList<Placed>{{"141", TOP, LON, -1, 4.5}, {"142", TOP, LON, 0.7, 4.5}}
        << QStringList{"141"};
    QTest::newRow("side by side, a blank apart: both")
        << QList<Placed>{{"141", TOP, LON, -1, 4.5}, {"142", TOP, LON, 0.75, 4.5}}
        << QStringList{"141", "142"};
    QTest::newRow("overlapping on one edge: the first drawn")
        << QList<Placed>{{"31", LEFT, LAT, -3, 1.5}, {"33", LEFT, LAT, -3, 2}} << QStringList{"31"};
    QTest::newRow("a multiple of ten before the first drawn")
        << QList<Placed>{{"31", LEFT, LAT, -3, 1.5}, {"30", LEFT, LAT, -3, 2}} << QStringList{"30"};
    QTest::newRow("a dropped value blocks nothing") << QList<Placed>{{"31", LEFT, LAT, -3, 1.4},
                                                                     {"30", LEFT, LAT, -3, 2},
                                                                     {"32", LEFT, LAT, -3, 0.8}}
                                                    << QStringList{"30", "32"};
    // A parallel that runs out through the top edge: the longitudes stay.
    QTest::newRow("the edge's own kind before a round value drawn first")
        << QList<Placed>{{"60", TOP, LAT, 0, 4.5}, {"141", TOP, LON, 0.5, 4.5}}
        << QStringList{"141"};
    QTest::newRow("a side edge keeps its latitude against a meridian's value")
        << QList<Placed>{{"37", RIGHT, LAT, 2.5, -3}, {"150", RIGHT, LON, 2, -3.4}}
        << QStringList{"37"};
    // At the top-left corner both are of their edge's kind.
    QTest::newRow("corner: the latitude, drawn first")
        << QList<Placed>{{"37", LEFT, LAT, -3.2, 4.6}, {"137", TOP, LON, -3, 4.5}}
        << QStringList{"37"};
    QTest::newRow("corner: the round longitude")
        << QList<Placed>{{"37", LEFT, LAT, -3.2, 4.6}, {"140", TOP, LON, -3, 4.5}}
        << QStringList{"140"};
    QTest::newRow("past the top edge: never, and it blocks nothing")
        << QList<Placed>{{"30", LEFT, LAT, -3.2, 5.3}, {"137", TOP, LON, -3, 4.5}}
        << QStringList{"137"};
    QTest::newRow("past the right edge: never")
        << QList<Placed>{{"36", RIGHT, LAT, 2.6, 1}} << QStringList{};
    QTest::newRow("flush with the corner of the area: written")
        << QList<Placed>{{"36", LEFT, LAT, -3.5, 5}, {"34", RIGHT, LAT, 2.5, -4}}
        << QStringList{"36", "34"};
    QTest::newRow("the same value twice at one place: once")
        << QList<Placed>{{"35", LEFT, LAT, -3, 1}, {"35", LEFT, LAT, -3, 1}} << QStringList{"35"};
    QTest::newRow("the same value twice at one place, without a box: once")
        << QList<Placed>{{"35", LEFT, LAT, -3, 1, 0, 0}, {"35", LEFT, LAT, -3, 1, 0, 0}}
        << QStringList{"35"};
    QTest::newRow("the same value at two places: both")
        << QList<Placed>{{"35", LEFT, LAT, -3, 1}, {"35", RIGHT, LAT, 2.5, 1}}
        << QStringList{"35", "35"};
}

void TestEdgeValues::collisionRule()
{
    QFETCH(QList<Placed>, values);
    QFETCH(QStringList, written);
    EdgeValueList list;
    for (const Placed& p : values)
        list.add(edgeValue(p), p.kind);
    QStringList texts;
    for (const EdgeValue& value : list.kept(AREA))
        texts.append(value.text);
    QCOMPARE(texts, written);
}

void TestEdgeValues::writtenOnTheSurface()
{
    // The kept values at their places, in the surface's font and
    // transparency, inside the area of the surface's scale.
    RecordingSurface surface;
    surface.scale(-3.5, 5, 3.5, -5);
    surface.setFontTransparent(false);
    QCOMPARE(drawableArea(surface), AREA);
    EdgeValueList list;
    const double w = surface.textWidth(u"35"), h = surface.textHeight(u"35");
    list.add({"35", {-3, 1}, w, h, LEFT, 35}, LAT);
    list.add({"36", {-3, 1 - 0.5 * h}, w, h, LEFT, 36}, LAT); // overlaps 35
    list.add({"139", {3.6, 1}, w, h, RIGHT, 139}, LON);       // past the right edge
    const std::vector<QRectF> boxes = list.write(surface);
    QCOMPARE(surface.textList(), QStringList{"35"});
    QCOMPARE(surface.texts[0].at, QPointF(-3, 1));
    QCOMPARE(surface.texts[0].transparent, false);
    QVERIFY(list.empty());
    // The box of each value written, for the labels drawn later to keep off.
    QCOMPARE(boxes.size(), std::size_t(1));
    QCOMPARE(boxes[0], QRectF(-3, 1 + h, w, -h));
}

QTEST_MAIN(TestEdgeValues)
#include "test_edgevalues.moc"
