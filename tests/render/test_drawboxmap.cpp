// The Draw Box as a map: the wheel, a drag, the keys, the tooltip over a
// navaid and a double-click on one, through the real window.

#include "chartrun.h"
#include "entry/axisinput.h"
#include "navdata/picklist.h"
#include "navmath/projectpoint.h"
#include "numtext/numtext.h"
#include "render/chartcommands.h"
#include "render/chartgestures.h"
#include "render/drawbox.h"
#include "render/drawingsurface.h"
#include "render/paintersurface.h"
#include "render/projectiontable.h"
#include "render/unproject.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/lifecycle.h"
#include "shell/navimap.h"
#include "shell/printer.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// Looked up on each call, so no reference is held across the restart in init().
drawbox& box()
{
    return window<drawbox>();
}

// Qt reports 120 units of angleDelta for one notch of an ordinary wheel. All notches go into a
// single event, so a count of 80 arrives as one delta of 9600. Positive counts zoom in.
void turnWheel(QPointF at, int notches)
{
    QWheelEvent event(at, box().mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&box(), &event);
}

// `button` is the one whose state changes and `held` are those down afterwards: a press passes
// left and left, a move none and left, a release left and none. sendEvent delivers at once, so the
// result can be checked on the next line.
void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, box().mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&box(), &event);
}

// The device position of a point of the earth in the box's last drawing.
QPointF onBox(GeoPoint point)
{
    // The placement is read at the time of the call, so the same point gives a new position after
    // a zoom.
    const ChartPlacement& placement = box().placement();
    double x = 0, y = 0, dist = 0;
    projectPoint(placement.originLat, placement.originLon, point.lat, point.lon, x, y, dist);
    return placement.toDevice({x, y});
}

// The point that projectPoint puts at `chart` about `origin`, found with
// Newton's method on the projection alone: independent of unprojectPoint.
GeoPoint solveInverse(GeoPoint origin, QPointF chart)
{
    // The first guess reads chart y and x as degrees of latitude and longitude from the origin.
    GeoPoint p{origin.lat + chart.y(), origin.lon + chart.x()};
    for (int step = 0; step < 50; ++step) {
        double x = 0, y = 0, d = 0;
        projectPoint(origin.lat, origin.lon, p.lat, p.lon, x, y, d);
        const double ex = x - chart.x(), ey = y - chart.y();
        // Done once the projected point is within 1e-13 of the target; otherwise the estimate
        // after 50 steps is returned.
        if (std::hypot(ex, ey) < 1e-13)
            break;
        // The derivatives are forward differences over 1e-7 degrees, one extra projection for
        // latitude and one for longitude. The distance in d is not used.
        const double h = 1e-7;
        double xa = 0, ya = 0, xb = 0, yb = 0;
        projectPoint(origin.lat, origin.lon, p.lat + h, p.lon, xa, ya, d);
        projectPoint(origin.lat, origin.lon, p.lat, p.lon + h, xb, yb, d);
        // a and b are the change of x with latitude and longitude, c and e that of y. The step
        // below solves this 2 by 2 system for the error (ex, ey) by Cramer's rule.
        const double a = (xa - x) / h, b = (xb - x) / h, c = (ya - y) / h, e = (yb - y) / h;
        const double det = a * e - b * c;
        p.lat -= (e * ex - b * ey) / det;
        p.lon -= (a * ey - c * ex) / det;
    }
    return p;
}

} // namespace

class TestDrawBoxMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void wheelZoomsKeepingThePointerPoint();
    void dragMovesTheOrigin();
    void keysZoomMoveAndGoHome();
    void tooltipAndDoubleClick();

private:
    QTemporaryDir m_dir;
    // Number of surfaces made since init() cleared it, taken as the number of drawings.
    int m_drawings = 0;
};

void TestDrawBoxMap::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Files opened by relative path now land in the temporary directory, which goes away with the
    // test object.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    ActivationDispatcher::instance().install();
    // Every surface the chart asks for passes through this maker, which is how drawings are
    // counted. The cast requires the device to be a QImage, and the lambda holds `this`, so it
    // must not run after the test object is gone.
    chartcommands_testing::setSurfaceMaker(
        [this](QPaintDevice& device, const QRect& area, const QFont& font) {
            ++m_drawings;
            return std::make_shared<PainterSurface>(static_cast<QImage&>(device), area, font);
        });
}

void TestDrawBoxMap::init()
{
    // QTest calls init() before each test function, so each one starts from a fresh program state
    // with one drawing already made.
    restartChartProgram();

    // The coordinate window's OK at 35 N 139 E, an airport picked.
    axisinput& coordinates = window<axisinput>();
    coordinates.activated();
    coordinates.Tlat->setText(QStringLiteral("35"));
    coordinates.Tlon->setText(QStringLiteral("139"));
    // setText emits no editingFinished, so the numbers are set directly beside the texts.
    coordinates.entryLat = 35;
    coordinates.entryLon = 139;
    QTest::mouseClick(coordinates.cchange, Qt::LeftButton);
    QCOMPARE(chartState.originLat, 35.0);
    airportlist& airports = window<airportlist>();
    // The name holds identifier and full name parted by CR LF; the tooltip test expects them on
    // separate lines.
    airports.appendToAll({{"HND\r\nHaneda", "35.5533", "139.7811"}});
    moveAllToPicked(airports);

    ActivationDispatcher::instance().activate(window<navimap>());
    QTest::mouseClick(window<navimap>().Cdrawdisplay, Qt::LeftButton);
    QVERIFY(box().placement().valid());
    // Cleared after the first drawing, so a test counts only the drawings it causes itself.
    m_drawings = 0;
}

void TestDrawBoxMap::wheelZoomsKeepingThePointerPoint()
{
    const double start = chartState.heightDeg;
    // Off centre on purpose: a zoom about the centre would push the point from (60, -40) to (75,
    // -50), 18 pixels away, far beyond the half pixel allowed below.
    const QPointF pointer = box().placement().area.center() + QPointF(60, -40);
    for (int notch = 0; notch < 3; ++notch) {
        // A copy, since the wheel replaces the box's placement while the old one is still needed
        // to find the earth point under the pointer.
        const ChartPlacement before = box().placement();
        const QPointF chart = before.toChart(pointer);
        const GeoPoint under =
            *unprojectPoint(before.originLat, before.originLon, chart.x(), chart.y());
        turnWheel(pointer, 1);
        const QPointF now = onBox(under);
        QVERIFY2(std::hypot(now.x() - pointer.x(), now.y() - pointer.y()) <= 0.5,
                 qPrintable(QStringLiteral("%1 %2").arg(now.x()).arg(now.y())));
    }
    // Each notch in divides the height by 1.25, so three divide it by 1.953125, with one drawing
    // per notch.
    QCOMPARE(chartState.heightDeg, start / (1.25 * 1.25 * 1.25));
    QCOMPARE(m_drawings, 3);
    for (int notch = 0; notch < 3; ++notch)
        turnWheel(pointer, -1);
    // Back to the height the notches counted from, to the last bit.
    QCOMPARE(chartState.heightDeg, start);
    QCOMPARE(chartState.widthDeg, start * chartState.page.widthMm / chartState.page.heightMm);

    // The coordinate window shows range and origin as if typed and confirmed.
    const axisinput& coordinates = window<axisinput>();
    // The expected texts come from the state after zooming about the pointer, which also shifts
    // the origin. The latitude is shown without its sign.
    QCOMPARE(coordinates.Ttakasa->text(), plainNumberText(chartState.heightDeg));
    QCOMPARE(coordinates.Tlat->text(), coordinateText(std::abs(chartState.originLat)));
    QCOMPARE(coordinates.Tlon->text(), coordinateText(chartState.originLon));
    QVERIFY(!chartState.tableStale);

    // The range stays within its limits.
    turnWheel(pointer, -40);
    // 40 notches out would multiply the height by about 7500, and 80 in would shrink even 360 to
    // about 0.000006, so both turns run into a limit.
    QVERIFY(chartState.heightDeg <= 360);
    turnWheel(pointer, 80);
    QVERIFY(chartState.heightDeg >= 0.01);
}

void TestDrawBoxMap::dragMovesTheOrigin()
{
    const ChartPlacement before = box().placement();
    const QPointF from = before.area.center();
    // Device y grows downwards, so this is 83 to the left and 41 down.
    const QPointF offset(-83, 41);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, from + offset / 2, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, from + offset, Qt::NoButton, Qt::LeftButton);
    // While dragging, the last drawing moves as a picture.
    QCOMPARE(m_drawings, 0);
    mouse(QEvent::MouseButtonRelease, from + offset, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(m_drawings, 1);

    // The picture moves with the pointer, so the new origin is the chart point that lay at the old
    // origin's device position minus the offset, here 83 to the right and 41 up.
    const QPointF atOrigin = before.toChart(before.toDevice({0, 0}) - offset);
    const GeoPoint expected = solveInverse({before.originLat, before.originLon}, atOrigin);
    // 1e-9 degrees of latitude is about a tenth of a millimetre on the ground, so a drag rounded
    // to whole pixels or to the displayed text would show up.
    QVERIFY2(std::abs(chartState.originLat - expected.lat) < 1e-9
                 && std::abs(chartState.originLon - expected.lon) < 1e-9,
             qPrintable(QStringLiteral("%1 %2 against %3 %4")
                            .arg(chartState.originLat, 0, 'f', 12)
                            .arg(chartState.originLon, 0, 'f', 12)
                            .arg(expected.lat, 0, 'f', 12)
                            .arg(expected.lon, 0, 'f', 12)));
    // Dragged to the left and down: the origin lies east and north.
    QVERIFY(chartState.originLon > 139 && chartState.originLat > 35);
    QCOMPARE(window<axisinput>().Tlat->text(), coordinateText(chartState.originLat));
    QVERIFY(window<navimap>().Cdrawdisplay->isEnabled());
}

void TestDrawBoxMap::keysZoomMoveAndGoHome()
{
    const double height = chartState.heightDeg, width = chartState.widthDeg;
    QTest::keyClick(&box(), Qt::Key_Plus);
    // A key press zooms by the same factor as one wheel notch.
    QCOMPARE(chartState.heightDeg, height / 1.25);
    QCOMPARE(chartState.originLat, 35.0); // about the origin
    QTest::keyClick(&box(), Qt::Key_Minus);
    QCOMPARE(chartState.heightDeg, height);

    QTest::keyClick(&box(), Qt::Key_Right);
    // An arrow key moves by a tenth of the chart's width. The latitude is also taken from
    // unprojectPoint, as a straight step to the right on the chart need not follow the parallel.
    const GeoPoint east = *unprojectPoint(35, 139, width / 10, 0);
    QCOMPARE(chartState.originLat, east.lat);
    QCOMPARE(chartState.originLon, east.lon);
    QTest::keyClick(&box(), Qt::Key_Up);
    QVERIFY(chartState.originLat > east.lat);

    QTest::keyClick(&box(), Qt::Key_Home);
    // Home undoes both moves at once and returns to the origin confirmed in init().
    QCOMPARE(chartState.originLat, 35.0);
    QCOMPARE(chartState.originLon, 139.0);
    QCOMPARE(chartState.heightDeg, height);
    QCOMPARE(chartState.widthDeg, width);
}

void TestDrawBoxMap::tooltipAndDoubleClick()
{
    const QPointF haneda = onBox({35.5533, 139.7811});
    const double radius = pointingRadius(box());
    // Rounding to whole pixels shifts a point by at most about 0.71, so with a radius above 1 the
    // rounded positions used below still hit the airport.
    QVERIFY(radius > 1);
    // Minutes are rounded to a tenth: 0.5533 * 60 = 33.198 gives 33.2, and 0.7811 * 60 = 46.866
    // gives 46.9.
    const QString expected = QStringLiteral("Airport\nHND\nHaneda\n35°33.2'N 139°46.9'E");
    QCOMPARE(navaidTooltip(box(), haneda + QPointF(radius * 0.7, 0)), expected);
    QCOMPARE(navaidTooltip(box(), haneda + QPointF(radius * 1.2, 0)), QString());

    // The same text must also appear when Qt's own tooltip event goes through the box.
    QHelpEvent help(QEvent::ToolTip, haneda.toPoint(), box().mapToGlobal(haneda.toPoint()));
    QApplication::sendEvent(&box(), &help);
    QCOMPARE(QToolTip::text(), expected);

    QTest::mouseDClick(&box(), Qt::LeftButton, {}, haneda.toPoint());
    // The origin becomes the airport's listed coordinates, not the point under the rounded click
    // position.
    QCOMPARE(chartState.originLat, 35.5533);
    QCOMPARE(chartState.originLon, 139.7811);
    QCOMPARE(window<axisinput>().Tlon->text(), coordinateText(139.7811));
}

QTEST_MAIN(TestDrawBoxMap)
#include "test_drawboxmap.moc"
