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
    void roundLengths_data();
    void roundLengths();
    void roundBarOnTheTenDegreeChart();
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

void TestScaleBar::roundLengths_data()
{
    QTest::addColumn<double>("unitsPerMm");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("division");
    // 10 degrees on 277 mm: 4.011 km a millimetre, 2.166 NM.
    QTest::newRow("NM of the 10-degree chart") << 1111.0 / 277 / 1.852 << 50.0 << 10.0;
    QTest::newRow("km of the 10-degree chart") << 1111.0 / 277 << 100.0 << 20.0;
    QTest::newRow("a two") << 0.6 << 20.0 << 5.0;
    QTest::newRow("a one") << 0.3 << 10.0 << 2.0;
    QTest::newRow("just a power of ten") << 0.25 << 10.0 << 2.0;
    QTest::newRow("small") << 0.00004 << 0.001 << 0.0002;
    QTest::newRow("no length") << 0.0 << 0.0 << 0.0;
}

void TestScaleBar::roundLengths()
{
    QFETCH(double, unitsPerMm);
    QFETCH(double, length);
    QFETCH(double, division);
    const RoundBar bar = roundBar(unitsPerMm);
    QVERIFY2(qAbs(bar.length - length) < 1e-12 * std::max(1.0, length),
             qPrintable(QString::number(bar.length)));
    QVERIFY(qAbs(bar.division - division) < 1e-12 * std::max(1.0, length));
    QVERIFY(bar.lengthMm <= ROUND_BAR_MAX_MM * (1 + 1e-9));
    if (length > 0)
        QVERIFY(qAbs(bar.lengthMm - length / unitsPerMm) < 1e-9);
}

void TestScaleBar::roundBarOnTheTenDegreeChart()
{
    RecordingSurface surface(190, 277);
    surface.scale(-3.5, 5, 3.5, -5);
    const ChartView view{0, 0, 10, 10 / 277.0, surface.font()};
    // The box labels keep off, in page millimetres, holds all that is drawn.
    const QRectF box = scaleBarBox(surface, view, true);
    const QRectF page = QRectF(QPointF((box.left() + 3.5) / 7 * 190, (5 - box.bottom()) / 10 * 277),
                               QPointF((box.right() + 3.5) / 7 * 190, (5 - box.top()) / 10 * 277))
                            .adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
    drawRoundScaleBar(surface, view);
    for (const RecordingSurface::Line& line : surface.lines)
        QVERIFY(page.contains(line.pageFrom) && page.contains(line.pageTo));
    for (const RecordingSurface::Text& text : surface.texts)
        QVERIFY2(page.contains(QRectF(
                     text.page, QSizeF(text.fontSize / 4 * text.text.size(), text.fontSize / 2))),
                 qPrintable(text.text));
    QCOMPARE(surface.textList(), (QStringList{"0", "10", "20", "30", "40", "50", " NM", "0", "20",
                                              "40", "60", "80", "100", " km", "1 : 4 010 000"}));
    // Where the title block gives the ratio, the bar leaves it out, and its
    // box ends with the bars.
    RecordingSurface titled(190, 277);
    titled.scale(-3.5, 5, 3.5, -5);
    drawRoundScaleBar(titled, view, false);
    QVERIFY(!titled.textList().contains("1 : 4 010 000"));
    QCOMPARE(titled.textList().size(), surface.textList().size() - 1);
    QVERIFY(scaleBarBox(titled, view, true, false).width() < box.width());
    // The NM bar: 50 NM of 2.166 NM a millimetre, from 10 mm; five
    // divisions, the end ticks longer. Then the km bar: 100 km, 24.9 mm.
    const double nmMm = 50 / (1111.0 / 277 / 1.852);
    const double kmMm = 100 / (1111.0 / 277);
    QCOMPARE(surface.lines[0].pageFrom, QPointF(10, 10));
    QVERIFY(qAbs(surface.lines[0].pageTo.x() - (10 + nmMm)) < 1e-9);
    QCOMPARE(surface.lines[0].width, 5);
    QCOMPARE(int(surface.lines.size()), 1 + 6 + 1 + 6);
    for (int k = 0; k <= 5; ++k) {
        const RecordingSurface::Line& tick = surface.lines[1 + k];
        QVERIFY(qAbs(tick.pageFrom.x() - (10 + nmMm * k / 5)) < 1e-9);
        QCOMPARE(tick.pageTo.y() - tick.pageFrom.y(), k == 0 || k == 5 ? 2.0 : 1.0);
    }
    QVERIFY(qAbs(surface.lines[7].pageTo.x() - (10 + kmMm)) < 1e-9);
    QVERIFY(surface.lines[7].pageFrom.y() > 10);
    // Labels centred on their ticks, above the NM bar and below the km bar.
    const RecordingSurface::Text& fifty = surface.texts[5];
    QCOMPARE(fifty.fontSize, 7.0);
    QVERIFY(qAbs(fifty.page.x() + 0.25 * 7 - (10 + nmMm)) < 1e-9);
    QVERIFY(fifty.page.y() + 0.5 * 7 < 10);
    QVERIFY(surface.texts[8].page.y() > surface.lines[7].pageFrom.y());
    QCOMPARE(surface.scaleMode(), ScaleMode::User);
}

QTEST_MAIN(TestScaleBar)
#include "test_scalebar.moc"
