// Chords leaving the frame: where they are cut, which edge they are given to,
// and where the value is placed.

#include "recordingsurface.h"
#include "render/edgesegment.h"

#include <QTest>

namespace {

// Frame 7 x 10 on a 190 x 277 mm page; at 8 points a character is 2 mm wide
// and a line 4 mm high, which is in chart units:
constexpr double CHAR_W = 2 * 7 / 190.0;
constexpr double LINE_H = 4 / 27.7; // measured upward
const ChartFrame FRAME{3.5, 5, -3.5, -5};

EdgeLabels edgesFrom(const QString& ticked)
{
    return {ticked.contains(u't'), ticked.contains(u'l'), ticked.contains(u'r'),
            ticked.contains(u'b')};
}

bool near(QPointF a, QPointF b)
{
    return qAbs(a.x() - b.x()) < 1e-9 && qAbs(a.y() - b.y()) < 1e-9;
}

QString show(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 12).arg(p.y(), 0, 'g', 12);
}

} // namespace

class TestEdgeSegment : public QObject
{
    Q_OBJECT

private slots:
    void cutAndValue_data();
    void cutAndValue();
};

void TestEdgeSegment::cutAndValue_data()
{
    QTest::addColumn<QPointF>("inside");
    QTest::addColumn<QPointF>("outside");
    QTest::addColumn<int>("label");
    QTest::addColumn<QString>("ticked"); // t l r b
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QString>("value"); // empty: none written
    QTest::addColumn<QPointF>("valueAt");

    const QString all = QStringLiteral("tlrb");
    // A parallel leaving to the right: the value is centred on its height,
    // ending half a text width inside the right edge.
    QTest::newRow("horizontal, right")
        << QPointF(3, 1) << QPointF(4, 1) << 45 << all << QPointF(3.5, 1) << "45"
        << QPointF(3.5 - 3 * CHAR_W, 1 + 0.5 * LINE_H);
    QTest::newRow("horizontal, left")
        << QPointF(-3, 2) << QPointF(-4, 2) << 45 << all << QPointF(-3.5, 2) << "45"
        << QPointF(-3.5 + CHAR_W, 2 + 0.5 * LINE_H);
    QTest::newRow("vertical, above: 0")
        << QPointF(1, 4) << QPointF(1, 6) << 0 << all << QPointF(1, 5) << "0"
        << QPointF(1 - 0.5 * CHAR_W, 5 - 0.5 * LINE_H);
    QTest::newRow("vertical, below: 90")
        << QPointF(1, -4) << QPointF(1, -6) << 90 << all << QPointF(1, -5) << "90"
        << QPointF(1 - CHAR_W, -5 + 1.5 * LINE_H);
    QTest::newRow("slope, right") << QPointF(3, 0) << QPointF(4, 1) << 7 << all << QPointF(3.5, 0.5)
                                  << "7" << QPointF(3.5 - 1.5 * CHAR_W, 0.5 + 0.5 * LINE_H);
    QTest::newRow("slope, top") << QPointF(0, 4) << QPointF(1, 6) << 120 << all << QPointF(0.5, 5)
                                << "120" << QPointF(0.5 - 1.5 * CHAR_W, 5 - 0.5 * LINE_H);
    QTest::newRow("slope, left") << QPointF(-3, 0) << QPointF(-4, -1) << 7 << all
                                 << QPointF(-3.5, -0.5) << "7"
                                 << QPointF(-3.5 + 0.5 * CHAR_W, -0.5 + 0.5 * LINE_H);
    QTest::newRow("slope, bottom")
        << QPointF(0, -4) << QPointF(1, -6) << 7 << all << QPointF(0.5, -5) << "7"
        << QPointF(0.5 - 0.5 * CHAR_W, -5 + 1.5 * LINE_H);
    // Beyond right and top, crossing the top first: still cut on xRight,
    // above the frame, and the value goes there too.
    QTest::newRow("corner, top crossed first")
        << QPointF(3, 4.8) << QPointF(3.6, 6) << 12 << all << QPointF(3.5, 5.8) << "12"
        << QPointF(3.5 - 3 * CHAR_W, 5.8 + 0.5 * LINE_H);
    QTest::newRow("corner, right crossed first")
        << QPointF(3, 4) << QPointF(4, 5.4) << 12 << all << QPointF(3.5, 4.7) << "12"
        << QPointF(3.5 - 3 * CHAR_W, 4.7 + 0.5 * LINE_H);
    // Beyond left and bottom, crossing the bottom first: left is tested
    // before bottom.
    QTest::newRow("corner, left before bottom")
        << QPointF(-3.4, -4.9) << QPointF(-3.6, -5.5) << 3 << all << QPointF(-3.5, -5.2) << "3"
        << QPointF(-3.5 + 0.5 * CHAR_W, -5.2 + 0.5 * LINE_H);
    QTest::newRow("auxiliary line: never a value")
        << QPointF(3, 1) << QPointF(4, 1) << int(NO_LABEL) << all << QPointF(3.5, 1) << ""
        << QPointF();
    QTest::newRow("all boxes cleared")
        << QPointF(0, 4) << QPointF(1, 6) << 30 << "" << QPointF(0.5, 5) << "" << QPointF();
    QTest::newRow("only that edge's box counts: cleared")
        << QPointF(3, 1) << QPointF(4, 1) << 45 << "tlb" << QPointF(3.5, 1) << "" << QPointF();
    QTest::newRow("only that edge's box counts: ticked")
        << QPointF(1, -4) << QPointF(1, -6) << 45 << "b" << QPointF(1, -5) << "45"
        << QPointF(1 - CHAR_W, -5 + 1.5 * LINE_H);
}

void TestEdgeSegment::cutAndValue()
{
    QFETCH(QPointF, inside);
    QFETCH(QPointF, outside);
    QFETCH(int, label);
    QFETCH(QString, ticked);
    QFETCH(QPointF, end);
    QFETCH(QString, value);
    QFETCH(QPointF, valueAt);

    RecordingSurface surface;
    setPrinterScale(surface, FRAME);
    const std::optional<EdgeValue> placed = drawEdgeSegment(
        surface, inside, outside, FRAME, static_cast<std::int16_t>(label), edgesFrom(ticked));

    QCOMPARE(surface.lines.size(), std::size_t(1));
    QCOMPARE(surface.lines[0].from, inside);
    QVERIFY2(near(surface.lines[0].to, end), qPrintable(show(surface.lines[0].to)));
    // The value is only placed here; it is written once all lines are down.
    QVERIFY(surface.texts.empty());
    if (value.isEmpty()) {
        QVERIFY(!placed);
        return;
    }
    QVERIFY(placed);
    QCOMPARE(placed->text, value);
    QVERIFY2(near(placed->topLeft, valueAt), qPrintable(show(placed->topLeft)));
    QCOMPARE(placed->label, std::int16_t(label));
    // Its box, signed like the scale: y grows upward.
    QVERIFY(qAbs(placed->width - value.size() * CHAR_W) < 1e-12);
    QVERIFY(qAbs(placed->height + LINE_H) < 1e-12);
}

QTEST_MAIN(TestEdgeSegment)
#include "test_edgesegment.moc"
