// The option window: its boxes, captions, places and first values, and the
// main bar's "Option" button.

#include "settings/optionbox.h"
#include "shell/activation.h"
#include "shell/checkboxvalue.h"
#include "shell/navimap.h"
#include "shell/twips.h"
#include "shell/windowregistry.h"

#include <QTest>

// Checks the option window against fixed numbers for captions, places and first values, then
// clicks through it from the main bar. The tests ask window<optionbox>() for the window without
// making it first, and cleanup() takes the windows down again, so that ticks left by one test do
// not reach the next.
class OptionboxTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the one dispatcher is installed for the
    // whole run; between tests it is only reset.
    void initTestCase() { ActivationDispatcher::instance().install(); }

    // Qt Test calls this after each test function and after each data row, so every row of boxes()
    // looks at a newly made window with its first values.
    void cleanup()
    {
        unloadWindows();
        // The main bar is deleted separately, and only if a test loaded it: asking
        // window<navimap>() for it otherwise would create a bar just to delete it.
        if (isLoaded<navimap>())
            delete &window<navimap>();
        ActivationDispatcher::instance().reset();
    }

    void m_window()
    {
        optionbox& box = window<optionbox>();
        QCOMPARE(box.objectName(), QStringLiteral("optionbox"));
        QCOMPARE(box.windowTitle(), QStringLiteral("Option"));
        QVERIFY(!(box.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(box.windowFlags() & Qt::CustomizeWindowHint);
        // The frame's corner is compared, not the client area's, so the expected position includes
        // the title bar and border.
        QCOMPARE(box.frameGeometry().topLeft(), QPoint(twipsToPixels(3675), twipsToPixels(1830)));
        QCOMPARE(box.Label1->text(), QStringLiteral("Load   save"));
        QCOMPARE(box.Label1->geometry(), QRect(twipsToPixels(240), twipsToPixels(120),
                                               twipsToPixels(2295), twipsToPixels(255)));
        QCOMPARE(box.Cclose->text(), QStringLiteral("Close"));
        QCOMPARE(box.Cclose->geometry(), QRect(twipsToPixels(3960), twipsToPixels(240),
                                               twipsToPixels(855), twipsToPixels(495)));
        QCOMPARE(box.Line1->frameShape(), QFrame::HLine);
        QCOMPARE(box.Line1->geometry().left(), twipsToPixels(240));
        // QRect::right() is left + width - 1, so 1 is added to get the edge where the line ends,
        // 4080 twips from the window's left.
        QCOMPARE(box.Line1->geometry().right() + 1, twipsToPixels(4080));
        QCOMPARE(box.Line1->geometry().top(), twipsToPixels(3960));
    }

    void boxes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("value");

        // Captions and widths share the index i with Cl[i] and C[i], so a new or moved entry must
        // change both arrays alike. The leading spaces are part of the compared text.
        const char* captions[10] = {"  Origin",
                                    "  File : Kind of import file",
                                    "  File : Record format of file",
                                    "  Draw : Range",
                                    "  Draw : origin position",
                                    "  Draw : Lat and Lon value",
                                    "  Draw : Scale",
                                    "  Draw : Lat and Lon interval",
                                    "  Draw : Auxiliary Line",
                                    "  Draw : Airport , VOR , NDB format"};
        const int widths[10] = {975, 2295, 2775, 1455, 2295, 2535, 1935, 2655, 2175, 3135};
        for (int i = 0; i < 10; ++i) {
            const QString load = QStringLiteral("Cl[%1]").arg(i);
            const QString save = QStringLiteral("C[%1]").arg(i);
            // Rows are 360 twips apart: i = 0 stands at 360 and i = 9 at 3600, ending at 3855,
            // just above the line at 3960. The load box starts unticked and has no caption; the
            // save box beside it starts ticked.
            QTest::newRow(qPrintable(load))
                << load << QString() << 360 << 360 + 360 * i << 255 << 0;
            QTest::newRow(qPrintable(save)) << save << QString::fromLatin1(captions[i]) << 840
                                            << 360 + 360 * i << widths[i] << 1;
        }
        // The first row below the line, and the only one where both the load and the save box
        // start unticked.
        QTest::newRow("Clwindow") << "Clwindow" << QString() << 360 << 4080 << 255 << 0;
        QTest::newRow("Cswindow") << "Cswindow"
                                  << "  Windows position" << 840 << 4080 << 1815 << 0;
        // The layers added to the chart, one row lower.
        QTest::newRow("Cllayers") << "Cllayers" << QString() << 360 << 4440 << 255 << 0;
        QTest::newRow("Cslayers") << "Cslayers"
                                  << "  Chart layers" << 840 << 4440 << 1575 << 1;
        // The pick lists' row, one row lower still: both boxes ticked at the
        // first run.
        QTest::newRow("Cllist") << "Cllist" << QString() << 360 << 4800 << 255 << 1;
        QTest::newRow("Cslist") << "Cslist"
                                << "  Pick lists" << 840 << 4800 << 1215 << 1;
    }

    void boxes()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, value);

        optionbox& box = window<optionbox>();
        // Looked up by object name, so a renamed box gives null and the check below ends the row
        // before the pointer is used.
        const auto* check = box.findChild<QCheckBox*>(name);
        QVERIFY(check);
        QCOMPARE(check->text(), caption);
        // Placed in twips; a caption wider than its box in this font widens it.
        const QRect place = check->geometry();
        QCOMPARE(place.topLeft(), QPoint(twipsToPixels(left), twipsToPixels(top)));
        QCOMPARE(place.height(), twipsToPixels(255));
        QVERIFY(place.width() >= twipsToPixels(width));
        QVERIFY(place.width() >= check->sizeHint().width());
        // Every box lies inside the window, the row below the line too.
        QVERIFY(box.rect().contains(place));
        // The cast matches the int column, since QCOMPARE needs both sides to have the same type.
        QCOMPARE(int(checkBoxValue(*check)), value);
        // With no third state, a click can only switch a box between 0 and 1, which the click test
        // below relies on.
        QVERIFY(!check->isTristate());
    }

    // Ties the members to the names boxes() searches by; without this, two swapped pointers would
    // pass there unnoticed.
    void membersAreTheNamedBoxes()
    {
        optionbox& box = window<optionbox>();
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(box.Cl[i]->objectName(), QStringLiteral("Cl[%1]").arg(i));
            QCOMPARE(box.C[i]->objectName(), QStringLiteral("C[%1]").arg(i));
        }
        QCOMPARE(box.Clwindow->objectName(), QStringLiteral("Clwindow"));
        QCOMPARE(box.Cswindow->objectName(), QStringLiteral("Cswindow"));
        QCOMPARE(box.Cllayers->objectName(), QStringLiteral("Cllayers"));
        QCOMPARE(box.Cslayers->objectName(), QStringLiteral("Cslayers"));
        QCOMPARE(box.Cllayers->accessibleName(), QStringLiteral("Load Chart layers"));
        QCOMPARE(box.Cllist->objectName(), QStringLiteral("Cllist"));
        QCOMPARE(box.Cslist->objectName(), QStringLiteral("Cslist"));
        // Ten load and ten save boxes plus a pair each for windows, layers and pick lists make 26.
        // A box added without a row in boxes_data() fails here.
        QCOMPARE(box.findChildren<QCheckBox*>().size(), 26);
    }

    void optionShowsCloseHidesBoxesKeep()
    {
        navimap& bar = window<navimap>();
        QTest::mouseClick(bar.Coption, Qt::LeftButton);
        QVERIFY(isLoaded<optionbox>());
        // This reference is used again after Close, so the test depends on Close hiding the window
        // and not destroying it.
        optionbox& box = window<optionbox>();
        QVERIFY(box.isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        // Three boxes are switched away from their first values: Cl[3] from 0 to 1, C[3] from 1 to
        // 0 and Cswindow from 0 to 1. A window that was reset or built anew would show the old
        // values after reopening.
        QTest::mouseClick(box.Cl[3], Qt::LeftButton);
        QTest::mouseClick(box.C[3], Qt::LeftButton);
        QTest::mouseClick(box.Cswindow, Qt::LeftButton);
        QTest::mouseClick(box.Cclose, Qt::LeftButton);
        QVERIFY(!box.isVisible());

        QTest::mouseClick(bar.Coption, Qt::LeftButton);
        QVERIFY(box.isVisible());
        QCOMPARE(int(checkBoxValue(*box.Cl[3])), 1);
        QCOMPARE(int(checkBoxValue(*box.C[3])), 0);
        QCOMPARE(int(checkBoxValue(*box.Cswindow)), 1);
        // C[2] was not clicked, so it shows that the clicks changed no neighbouring box.
        QCOMPARE(int(checkBoxValue(*box.C[2])), 1);
    }
};

QTEST_MAIN(OptionboxTest)
#include "test_optionbox.moc"
