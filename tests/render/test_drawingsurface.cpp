// The drawing surface's own rules: user scale, text position and line breaks,
// signed text extents, scale modes and the font object; then the painter
// surface on a real image: upright text anchored at its top-left corner,
// opaque text boxes and dotted lines.

#include "recordingsurface.h"
#include "render/paintersurface.h"
#include "shell/chartstate.h"

#include <QImage>
#include <QTest>

namespace {

// A 190 x 277 mm page showing a 7 x 10 degree frame, north up.
void setChartScale(DrawingSurface& surface)
{
    surface.scale(-3.5, 5, 3.5, -5);
}

// In chart units on that page: one degree of x is 190/7 mm, of y 27.7 mm.
constexpr double MM_PER_X = 190.0 / 7;
constexpr double MM_PER_Y = 27.7;

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

} // namespace

class TestDrawingSurface : public QObject
{
    Q_OBJECT

private slots:
    void userScaleMapsFrameOntoPage();
    void printLineBreaks_data();
    void printLineBreaks();
    void textExtentsAreSignedLikeTheScale();
    void scaleModesKeepTheUserScale();
    void textPositionKeepsItsPlaceWhenTheScaleMoves();
    void zeroScaleIsRefused();
    void fontSizeChangesWhenTheFontIsSetBack();
    void lineAndCircleMoveTheTextPosition();

    void painterTextIsUprightAtItsTopLeftCorner();
    void opaqueTextHidesTheLineUnderIt();
    void dottedLinesHaveGaps();
    void painterTextWidthsFollowTheFont();
};

void TestDrawingSurface::userScaleMapsFrameOntoPage()
{
    RecordingSurface surface;
    setChartScale(surface);
    QCOMPARE(surface.scaleMode(), ScaleMode::User);
    QCOMPARE(surface.scaleLeft(), -3.5);
    QCOMPARE(surface.scaleTop(), 5.0);
    QCOMPARE(surface.scaleWidth(), 7.0);
    QCOMPARE(surface.scaleHeight(), -10.0);

    surface.line(-3.5, 5, 3.5, -5);
    surface.line(0, 0, 0, 0);
    QCOMPARE(surface.lines[0].pageFrom, QPointF(0, 0));
    QCOMPARE(surface.lines[0].pageTo, QPointF(190, 277));
    QCOMPARE(surface.lines[1].pageFrom, QPointF(95, 138.5));
    QCOMPARE(surface.lines[1].from, QPointF(0, 0));
}

void TestDrawingSurface::printLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lineEnd");
    QTest::addColumn<QStringList>("lines");
    // Page millimetres of each line's top-left corner, x then y.
    QTest::addColumn<QList<double>>("corners");
    // The text position afterwards, in page millimetres.
    QTest::addColumn<QPointF>("after");

    // The text starts at chart (1, 2): page (122.142857, 83.1).
    const double x0 = 4.5 * MM_PER_X;
    const double y0 = 3 * MM_PER_Y;
    const double zero = 3.5 * MM_PER_X; // chart x = 0, not the left edge
    // At 8 points a character is 2 mm wide and a line 4 mm high.
    QTest::newRow("one line, no line end")
        << "AB" << false << QStringList{"AB"} << QList<double>{x0, y0} << QPointF(x0 + 4, y0);
    QTest::newRow("one line, line end")
        << "AB" << true << QStringList{"AB"} << QList<double>{x0, y0} << QPointF(zero, y0 + 4);
    QTest::newRow("CR LF, no line end")
        << "AB\r\nC" << false << QStringList{"AB", "C"} << QList<double>{x0, y0, zero, y0 + 4}
        << QPointF(zero + 2, y0 + 4);
    QTest::newRow("three lines, line end")
        << "A\r\nBB\r\nC" << true << QStringList{"A", "BB", "C"}
        << QList<double>{x0, y0, zero, y0 + 4, zero, y0 + 8} << QPointF(zero, y0 + 12);
    QTest::newRow("lone LF and lone CR break too")
        << "A\nB\rC" << false << QStringList{"A", "B", "C"}
        << QList<double>{x0, y0, zero, y0 + 4, zero, y0 + 8} << QPointF(zero + 2, y0 + 8);
    QTest::newRow("empty line is skipped but counted")
        << "A\r\n\r\nC" << true << QStringList{"A", "C"} << QList<double>{x0, y0, zero, y0 + 8}
        << QPointF(zero, y0 + 12);
}

void TestDrawingSurface::printLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(bool, lineEnd);
    QFETCH(QStringList, lines);
    QFETCH(QList<double>, corners);
    QFETCH(QPointF, after);

    RecordingSurface surface;
    setChartScale(surface);
    surface.setCurrentX(1);
    surface.setCurrentY(2);
    surface.print(text, lineEnd);

    QCOMPARE(surface.textList(), lines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(surface.texts[i].page.x(), corners[2 * i]);
        QCOMPARE(surface.texts[i].page.y(), corners[2 * i + 1]);
    }
    QCOMPARE(surface.deviceX(surface.currentX()), after.x());
    QCOMPARE(surface.deviceY(surface.currentY()), after.y());
}

void TestDrawingSurface::textExtentsAreSignedLikeTheScale()
{
    RecordingSurface surface;
    setChartScale(surface);
    QCOMPARE(surface.textWidth(u"ABC"), 6 / MM_PER_X);
    QCOMPARE(surface.textHeight(u"ABC"), -4 / MM_PER_Y);
    // All lines together, the widest line's width.
    QCOMPARE(surface.textHeight(u"A\r\nB\r\nC"), -12 / MM_PER_Y);
    QCOMPARE(surface.textWidth(u"A\r\nBBBB\r\nC"), 8 / MM_PER_X);
    QCOMPARE(surface.textHeight(u""), -4 / MM_PER_Y);

    surface.scale(3.5, -5, -3.5, 5); // east to the left, south up
    QCOMPARE(surface.textWidth(u"ABC"), -6 / MM_PER_X);
    QCOMPARE(surface.textHeight(u"ABC"), 4 / MM_PER_Y);
}

void TestDrawingSurface::scaleModesKeepTheUserScale()
{
    RecordingSurface surface;
    setChartScale(surface);
    surface.setScaleMode(ScaleMode::Millimetre);
    QCOMPARE(surface.scaleLeft(), 0.0);
    QCOMPARE(surface.scaleTop(), 0.0);
    QCOMPARE(surface.scaleWidth(), 190.0);
    QCOMPARE(surface.scaleHeight(), 277.0);
    surface.line(10, 9, 20, 11);
    QCOMPARE(surface.lines.back().pageFrom, QPointF(10, 9));
    QCOMPARE(surface.lines.back().pageTo, QPointF(20, 11));

    surface.setScaleMode(ScaleMode::User);
    QCOMPARE(surface.scaleLeft(), -3.5);
    QCOMPARE(surface.scaleHeight(), -10.0);

    // Setting one value in millimetre mode starts a user scale from the
    // millimetres.
    surface.setScaleMode(ScaleMode::Millimetre);
    surface.setScaleHeight(-277);
    QCOMPARE(surface.scaleMode(), ScaleMode::User);
    QCOMPARE(surface.scaleTop(), 0.0);
    QCOMPARE(surface.scaleWidth(), 190.0);
    QCOMPARE(surface.scaleHeight(), -277.0);
}

void TestDrawingSurface::textPositionKeepsItsPlaceWhenTheScaleMoves()
{
    RecordingSurface surface;
    setChartScale(surface);
    surface.line(0, 0, 1.25, -2);
    const double s = surface.scaleLeft();
    surface.setScaleLeft(s - surface.currentX());
    QVERIFY(qAbs(surface.currentX()) < 1e-12);
    QCOMPARE(surface.currentY(), -2.0);
    surface.print(u"A\r\nB", true);
    // Both lines start where the line ended.
    QCOMPARE(surface.texts[0].page.x(), 4.75 * MM_PER_X);
    QCOMPARE(surface.texts[1].page.x(), 4.75 * MM_PER_X);
}

void TestDrawingSurface::zeroScaleIsRefused()
{
    RecordingSurface surface;
    setChartScale(surface);
    surface.setScaleHeight(0);
    surface.scale(1, 1, 1, 2);
    QCOMPARE(surface.scaleHeight(), -10.0);
    QCOMPARE(surface.scaleWidth(), 7.0);
    QCOMPARE(surface.scaleLeft(), -3.5);
}

void TestDrawingSurface::fontSizeChangesWhenTheFontIsSetBack()
{
    chartState = ChartState{};
    RecordingSurface surface;
    surface.setScaleMode(ScaleMode::Millimetre);
    chartState.chartFont = surface.font();
    chartState.chartFont.setPointSize(12);
    QCOMPARE(surface.textHeight(u"A"), 4.0); // still 8 points
    surface.setFont(chartState.chartFont);
    QCOMPARE(surface.textHeight(u"A"), 6.0);
    QCOMPARE(surface.fontSize(), 12.0);
    QCOMPARE(surface.font().family(), RecordingSurface::defaultFont().family());

    surface.setFontSize(9);
    surface.print(u"A", true);
    QCOMPARE(surface.texts.back().fontSize, 9.0);
    surface.setFontSize(0); // no such size: the font stays
    QCOMPARE(surface.fontSize(), 9.0);
}

void TestDrawingSurface::lineAndCircleMoveTheTextPosition()
{
    RecordingSurface surface;
    setChartScale(surface);
    surface.line(-1, -2, 3, 4);
    QCOMPARE(surface.currentX(), 3.0);
    QCOMPARE(surface.currentY(), 4.0);
    surface.circle(0.5, 0.25, 0.1);
    QCOMPARE(surface.currentX(), 0.5);
    QCOMPARE(surface.currentY(), 0.25);
    // The radius is measured along x.
    QCOMPARE(surface.circles[0].pageRadius, 0.1 * MM_PER_X);
    surface.cls();
    QCOMPARE(surface.currentX(), 0.0);
    QCOMPARE(surface.currentY(), 0.0);
}

void TestDrawingSurface::painterTextIsUprightAtItsTopLeftCorner()
{
    QImage image(200, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(20);
    int textHeightPx = 0;
    {
        PainterSurface surface(image, font);
        QVERIFY(surface.isActive());
        surface.scale(-3.5, 5, 3.5, -5);
        surface.setCurrentX(-3.5);
        surface.setCurrentY(5); // the top edge
        surface.print(u"T", true);
        // The text's bottom lies below its top, inside the image.
        const double bottom = surface.deviceY(5 + surface.textHeight(u"T"));
        QVERIFY(bottom > 0 && bottom < image.height());
        textHeightPx = qRound(bottom);
    }
    int top = -1, bottom = -1, widestRow = -1, widest = 0, left = image.width();
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            if (isDark(image.pixel(x, y))) {
                ++dark;
                left = std::min(left, x);
            }
        if (dark > 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
        if (dark > widest) {
            widest = dark;
            widestRow = y;
        }
    }
    QVERIFY2(top >= 0, "nothing was drawn");
    // Inside the window, just below its top edge and right of its left edge.
    QVERIFY(top < textHeightPx / 2);
    QVERIFY(bottom < textHeightPx);
    QVERIFY(left < 10);
    // Upright: the bar of the T is at the top.
    QVERIFY2(widestRow - top < 4,
             qPrintable(QStringLiteral("widest row %1, top %2").arg(widestRow).arg(top)));
}

void TestDrawingSurface::opaqueTextHidesTheLineUnderIt()
{
    for (const bool transparent : {true, false}) {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            PainterSurface surface(image, RecordingSurface::defaultFont());
            surface.scale(0, 100, 200, 0); // one unit a pixel, y up
            surface.line(0, 95, 200, 95);
            surface.setFontTransparent(transparent);
            surface.setCurrentX(50);
            surface.setCurrentY(100);
            surface.print(u"    ", false); // blanks: only the box could hide the line
        }
        QCOMPARE(isDark(image.pixel(55, 5)), transparent);
        QVERIFY(isDark(image.pixel(10, 5)));
    }
}

void TestDrawingSurface::dottedLinesHaveGaps()
{
    QImage image(200, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        PainterSurface surface(image, RecordingSurface::defaultFont());
        surface.scale(0, 0, 200, 20);
        surface.setDrawStyle(DrawStyle::Dot);
        surface.line(0, 5, 200, 5);
        surface.setDrawStyle(DrawStyle::Solid);
        surface.line(0, 15, 200, 15);
    }
    int dotted = 0, solid = 0;
    for (int x = 0; x < 200; ++x) {
        dotted += isDark(image.pixel(x, 5));
        solid += isDark(image.pixel(x, 15));
    }
    QVERIFY(solid >= 199);
    QVERIFY2(dotted > 40 && dotted < 140, qPrintable(QString::number(dotted)));
}

void TestDrawingSurface::painterTextWidthsFollowTheFont()
{
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    PainterSurface surface(image, RecordingSurface::defaultFont());
    surface.scale(0, 0, 400, 100); // one unit a pixel
    QString text = QStringLiteral("WW");
    const double wide = surface.textWidth(text);
    const double lineHeight = surface.textHeight(u"W");
    QVERIFY(wide > 0);
    // The surface keeps the widths it measured; a text changed in place
    // afterwards is measured as it now reads.
    text.fill(u'i');
    QVERIFY(surface.textWidth(text) < wide);
    QCOMPARE(surface.textWidth(u"WW"), wide);

    // Twice the size, about twice as wide; back to the size, the same width.
    const double points = surface.fontSize();
    surface.setFontSize(2 * points);
    QVERIFY(surface.textWidth(u"WW") > 1.5 * wide);
    QVERIFY(surface.textHeight(u"W") > 1.5 * lineHeight);
    surface.setFontSize(points);
    QCOMPARE(surface.textWidth(u"WW"), wide);
    QCOMPARE(surface.textHeight(u"W"), lineHeight);

    // Without line end the position is at the end of the last line, not of
    // the widest; with it, at the start of the next line.
    surface.setCurrentX(10);
    surface.setCurrentY(0);
    surface.print(u"WW\r\nii", false);
    QCOMPARE(surface.currentX(), surface.textWidth(u"ii"));
    QCOMPARE(surface.currentY(), lineHeight);
    surface.print(u"WW", true);
    QCOMPARE(surface.currentX(), 0.0);
    QCOMPARE(surface.currentY(), 2 * lineHeight);
}

QTEST_MAIN(TestDrawingSurface)
#include "test_drawingsurface.moc"
