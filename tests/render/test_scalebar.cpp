// The scale bar: its bar and ticks in page millimetres, its values, its font,
// the box it covers, and the surface given back as it was.

#include "recordingsurface.h"
#include "render/scalebar.h"

#include <QTest>

class TestScaleBar : public QObject
{
    Q_OBJECT

private slots:
    void barValuesAndPlaces_data();
    void barValuesAndPlaces();
    void distanceTexts_data();
    void distanceTexts();
    void surfaceIsGivenBack();
};

void TestScaleBar::barValuesAndPlaces_data()
{
    QTest::addColumn<double>("heightDeg");
    QTest::addColumn<double>("pageHeightMm");
    QTest::addColumn<QString>("km");
    QTest::addColumn<QString>("nm");

    // K = 1111 x heightDeg / page height; NM = K / 1.85.
    QTest::newRow("10 deg on 277 mm") << 10.0 << 277.0 << "40.1"
                                      << "21.7";
    QTest::newRow("below 1 keeps its zero") << 0.2 << 277.0 << "0.8"
                                            << "0.4";
    QTest::newRow("whole earth") << 360.0 << 277.0 << "1443.9"
                                 << "780.5";
    QTest::newRow("landscape page") << 10.0 << 190.0 << "58.5"
                                    << "31.6";
    // A tenth of a degree still reads with one decimal; a range of 1 km
    // (1 / 111.1 degree) would read 0.0 with one decimal: two significant
    // digits instead.
    QTest::newRow("0.1 deg on 277 mm") << 0.1 << 277.0 << "0.4"
                                       << "0.2";
    QTest::newRow("1 km on 277 mm") << 1 / 111.1 << 277.0 << "0.036"
                                    << "0.020";
}

void TestScaleBar::distanceTexts_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("text");
    QTest::newRow("one decimal") << 40.1064 << "40.1";
    QTest::newRow("0.1 and more: as ever") << 0.1 << "0.1";
    QTest::newRow("0.05 rounds to 0.1") << 0.05 << "0.1";
    QTest::newRow("just below: two digits") << 0.04999 << "0.050";
    QTest::newRow("a kilometre's bar") << 0.0361 << "0.036";
    QTest::newRow("rounding up to a power of ten") << 0.00996 << "0.010";
    QTest::newRow("a metre's bar") << 0.0012 << "0.0012";
    QTest::newRow("tiny") << 1.23e-17 << "0.000000000000000012";
    QTest::newRow("no length") << 0.0 << "0.0";
}

void TestScaleBar::distanceTexts()
{
    QFETCH(double, distance);
    QFETCH(QString, text);
    QCOMPARE(scaleBarText(distance), text);
}

void TestScaleBar::barValuesAndPlaces()
{
    QFETCH(double, heightDeg);
    QFETCH(double, pageHeightMm);
    QFETCH(QString, km);
    QFETCH(QString, nm);

    RecordingSurface surface(pageHeightMm == 277 ? 190 : 277, pageHeightMm);
    surface.scale(-3.5, 5, 3.5, -5);
    const ChartView view{0, 0, heightDeg, heightDeg / pageHeightMm, surface.font()};
    // The box labels keep off, in page millimetres, holds all that is drawn.
    const QRectF box = scaleBarBox(surface, view);
    const double pageW = pageHeightMm == 277 ? 190 : 277;
    const QRectF page(
        QPointF((box.left() + 3.5) / 7 * pageW, (5 - box.bottom()) / 10 * pageHeightMm),
        QPointF((box.right() + 3.5) / 7 * pageW, (5 - box.top()) / 10 * pageHeightMm));
    QCOMPARE(surface.scaleMode(), ScaleMode::User);
    drawScaleBar(surface, view);
    const QRectF grown = page.adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
    for (const RecordingSurface::Line& line : surface.lines)
        QVERIFY(grown.contains(line.pageFrom) && grown.contains(line.pageTo));
    for (const RecordingSurface::Text& text : surface.texts)
        QVERIFY2(grown.contains(QRectF(text.page, QSizeF(2.25 * text.text.size(), 4.5))),
                 qPrintable(text.text));

    QCOMPARE(surface.lines.size(), std::size_t(3));
    const QList<QPair<QPointF, QPointF>> expected = {
        {{10, 10}, {20, 10}}, {{10, 9}, {10, 11}}, {{20, 9}, {20, 11}}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(surface.lines[i].pageFrom, expected[i].first);
        QCOMPARE(surface.lines[i].pageTo, expected[i].second);
        QCOMPARE(surface.lines[i].width, 5);
    }
    QCOMPARE(surface.textList(), (QStringList{km, " km", nm, " NM"}));
    // At 9 points a character is 2.25 mm wide: the unit follows the value.
    QCOMPARE(surface.texts[0].page, QPointF(10, 5));
    QCOMPARE(surface.texts[1].page, QPointF(10 + 2.25 * km.size(), 5));
    QCOMPARE(surface.texts[2].page, QPointF(10, 12));
    QCOMPARE(surface.texts[3].page, QPointF(10 + 2.25 * nm.size(), 12));
    for (const RecordingSurface::Text& text : surface.texts)
        QCOMPARE(text.fontSize, 9.0);
}

void TestScaleBar::surfaceIsGivenBack()
{
    RecordingSurface surface;
    surface.scale(-3.5, 5, 3.5, -5);
    QFont font = surface.font();
    font.setPointSize(6);
    surface.setFont(font);
    const QFont drawnWith = drawScaleBar(surface, ChartView{0, 0, 10, 10 / 277.0, surface.font()});
    QCOMPARE(surface.scaleMode(), ScaleMode::User);
    QCOMPARE(surface.scaleLeft(), -3.5);
    QCOMPARE(surface.scaleHeight(), -10.0);
    QCOMPARE(surface.fontSize(), 6.0);
    QCOMPARE(surface.drawWidth(), 1);
    // The font it drew with is the font handed in at 9 points.
    QCOMPARE(drawnWith.pointSize(), 9);
    QCOMPARE(drawnWith.family(), font.family());
}

QTEST_MAIN(TestScaleBar)
#include "test_scalebar.moc"
