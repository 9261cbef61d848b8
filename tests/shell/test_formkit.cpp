// The form kit on its own, without the chart program: the window registry's
// rule that keeps a window where the user can take hold of it.

#include "shell/formwindows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

class TestFormKit : public QObject
{
    Q_OBJECT

private slots:
    // A window of 200 x 100 pixels, its title bar 23 pixels high before it
    // is shown, placed so that only a strip of the bar lies on the screen at
    // one edge: 32 pixels of its width and 8 of its height are enough to take
    // hold of it, and it stays exactly where it is; one pixel less and it is
    // moved onto the screen, whole. A bar narrower than 32 pixels must be on
    // the screen over all its width.
    void aWindowIsKeptWhereItsTitleBarCanBeTakenHold_data()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::addColumn<int>("width");
        QTest::addColumn<QPoint>("placed");
        QTest::addColumn<QPoint>("shown");
        const int right = screen.right() + 1;
        const int bottom = screen.bottom() + 1;
        const int left = screen.left();
        const int top = screen.top();
        const auto row = [](const char* name, int width, QPoint placed, QPoint shown) {
            QTest::newRow(name) << width << placed << shown;
        };
        row("32 pixels at the right edge", 200, {right - 32, 300}, {right - 32, 300});
        row("31 pixels at the right edge", 200, {right - 31, 300}, {right - 200, 300});
        row("32 pixels at the left edge", 200, {left - 168, 300}, {left - 168, 300});
        row("31 pixels at the left edge", 200, {left - 169, 300}, {left, 300});
        row("8 pixels at the bottom", 200, {100, bottom - 8}, {100, bottom - 8});
        row("7 pixels at the bottom", 200, {100, bottom - 7}, {100, bottom - 100});
        row("8 pixels above the top", 200, {100, top - 15}, {100, top - 15});
        row("7 pixels above the top", 200, {100, top - 16}, {100, top});
        row("32 by 8 in the corner", 200, {right - 32, bottom - 8}, {right - 32, bottom - 8});
        row("32 by 7 in the corner", 200, {right - 32, bottom - 7}, {right - 200, bottom - 100});
        row("a narrow bar, all of it", 20, {right - 20, 300}, {right - 20, 300});
        row("a narrow bar, all but a pixel", 20, {right - 19, 300}, {right - 20, 300});
    }

    void aWindowIsKeptWhereItsTitleBarCanBeTakenHold()
    {
        QFETCH(int, width);
        QFETCH(QPoint, placed);
        QFETCH(QPoint, shown);
        QWidget window;
        window.resize(width, 100);
        window.move(placed);
        keepOnScreen(window);
        QCOMPARE(window.pos(), shown);
    }
};

QTEST_MAIN(TestFormKit)
#include "test_formkit.moc"
