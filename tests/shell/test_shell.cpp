// The main bar, the chart state at start, the printer page, and the pieces
// every window relies on: twips, the window registry, activation order.

#include "entry/axisinput.h"
#include "entry/rangeunits.h"
#include "entry/setting.h"
#include "numtext/numtext.h"
#include "render/projectiontable.h"
#include "settings/optionbox.h"
#include "settings/ownsettingsfile.h"
#include "settings/settingsfile.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/datafolder.h"
#include "shell/dialogs.h"
#include "shell/lifecycle.h"
#include "shell/navimap.h"
#include "shell/originconfirm.h"
#include "shell/printer.h"
#include "shell/twips.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList events;

// Windows that log their activation and their unloading.
template <const char* Name>
class LoggingWindow : public QWidget, public ActivationAware
{
public:
    static constexpr const char* windowName = Name;
    ~LoggingWindow() override { events << QStringLiteral("unload ") + windowName; }
    void activated() override { events << QStringLiteral("activate ") + windowName; }
    void deactivated() override { events << QStringLiteral("deactivate ") + windowName; }
};

constexpr char settingName[] = "setting";
constexpr char axisinputName[] = "axisinput";
constexpr char ndblistName[] = "ndblist";
constexpr char drawboxName[] = "drawbox";
using FakeSetting = LoggingWindow<settingName>;
using FakeAxisinput = LoggingWindow<axisinputName>;
using FakeNdblist = LoggingWindow<ndblistName>;
using FakeDrawbox = LoggingWindow<drawboxName>;

// The chart state fields start-up sets, to compare two starts.
QList<double> startState()
{
    return {chartState.originLat,           chartState.originLon,
            chartState.heightDeg,           chartState.widthDeg,
            chartState.page.heightMm,       chartState.page.widthMm,
            double(chartState.gridStepDeg), double(chartState.auxDivision),
            double(chartState.tableStale)};
}

// Notes the chart state the moment the bar is first shown and first painted.
class BarWatch final : public QObject
{
public:
    explicit BarWatch(QWidget& bar)
        : m_bar(bar)
    {
        qApp->installEventFilter(this);
    }

    bool shown = false;
    QPoint shownAt;
    bool painted = false;
    int measuresAtPaint = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_bar && event->type() == QEvent::Show && !shown) {
            shown = true;
            shownAt = m_bar.pos();
        }
        if (watched == &m_bar && event->type() == QEvent::Paint && !painted) {
            painted = true;
            measuresAtPaint = printer_testing::pageMeasures();
        }
        return false;
    }

private:
    QWidget& m_bar;
};

// Notes the range and the page when it receives an event.
class StateAtEvent final : public QObject
{
public:
    double widthDeg = -1;
    double pageHeightMm = -1;
    bool tableStale = true;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        widthDeg = chartState.widthDeg;
        pageHeightMm = chartState.page.heightMm;
        tableStale = chartState.tableStale;
        return true;
    }
};

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ActivationDispatcher::instance().install();
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
        // Start-up and shut-down read and write kartovo.cfg here.
        QVERIFY(m_scratch.isValid());
        QDir::setCurrent(m_scratch.path());
    }

    void cleanup()
    {
        unloadWindows();
        ActivationDispatcher::instance().reset();
        events.clear();
        chartState = ChartState{};
        printer_testing::reset();
        QFile::remove(QString::fromLatin1(SETTINGS_FILE_NAME));
        QFile::remove(QString::fromLatin1(OWN_SETTINGS_FILE_NAME));
        if (isLoaded<navimap>())
            delete &window<navimap>();
    }

    void twipsAreFifteenToThePixel()
    {
        QCOMPARE(twipsToPixels(15), 1);
        QCOMPARE(twipsToPixels(6495), 433);
        QCOMPARE(pixelsToTwips(25), 375.0);
        QCOMPARE(twipsToPixels(pixelsToTwips(433)), 433);
    }

    void mainBarLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("leftTwips");
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Caxisinput") << "Caxisinput"
                                    << "Coordinate" << 0 << 975 << true;
        QTest::newRow("cfile") << "cfile"
                               << "File" << 960 << 975 << true;
        QTest::newRow("Csetting") << "Csetting"
                                  << "Setting" << 1920 << 975 << true;
        QTest::newRow("Cdrawdisplay") << "Cdrawdisplay"
                                      << "Display" << 2880 << 975 << false;
        QTest::newRow("Cdrawprinter") << "Cdrawprinter"
                                      << "Print" << 3840 << 975 << false;
        QTest::newRow("Croute") << "Croute"
                                << "Route" << 4800 << 975 << true;
        QTest::newRow("Coption") << "Coption"
                                 << "Option" << 5760 << 855 << true;
        QTest::newRow("Command1") << "Command1"
                                  << "Close" << 6600 << 855 << true;
    }

    void mainBarLayout()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, leftTwips);
        QFETCH(int, widthTwips);
        QFETCH(bool, enabled);

        navimap& bar = window<navimap>();
        QCOMPARE(bar.windowTitle(), QStringLiteral("Kartovo"));
        QCOMPARE(bar.size(), QSize(497, 25));
        QCOMPARE(bar.pos(), QPoint(70, 63));
        QCOMPARE(bar.findChildren<QPushButton*>().size(), 8);

        auto* button = bar.findChild<QPushButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->geometry(),
                 QRect(twipsToPixels(leftTwips), 0, twipsToPixels(widthTwips), 25));
        QCOMPARE(button->isEnabled(), enabled);
        // The caption in the forms' 8-point font, of the program's family.
        button->ensurePolished();
        QCOMPARE(button->font().pointSizeF(), 8.0);
        QCOMPARE(button->font().family(), QApplication::font(button).family());
    }

    void startUpWithoutSettingsFile()
    {
        window<navimap>();
        startUp();
        QCOMPARE(chartState.originLat, 0.0);
        QCOMPARE(chartState.originLon, 0.0);
        QCOMPARE(chartState.heightDeg, 10.0);
        QCOMPARE(chartState.widthDeg, 10.0 * 190 / 277);
        QCOMPARE(chartState.gridStepDeg, std::int16_t(1));
        QCOMPARE(chartState.auxDivision, std::int16_t(1));
        QVERIFY(chartState.tableStale);
        QCOMPARE(chartState.printScale(), 10.0 / 277);
        QVERIFY(!window<navimap>().Cdrawdisplay->isEnabled());
        QVERIFY(!window<navimap>().Cdrawprinter->isEnabled());
    }

    // Without a settings file start-up loads no window: the coordinate and
    // draw-settings windows would come up with the texts and buttons it
    // reads, and it reads the same from them when they are loaded.
    void startUpReadsWhatTheWindowsComeUpWith()
    {
        window<navimap>();
        startUp();
        QVERIFY(!isLoaded<axisinput>());
        QVERIFY(!isLoaded<setting>());
        QVERIFY(!isLoaded<optionbox>());
        const QList<double> unloaded = startState();

        const axisinput& coordinates = window<axisinput>();
        QCOMPARE(coordinates.Tlat->text(), QStringLiteral("0"));
        QCOMPARE(coordinates.Tlon->text(), QStringLiteral("0"));
        QCOMPARE(coordinates.Ttakasa->text(), QStringLiteral("10"));
        QVERIFY(window<setting>().Olineint[0]->isChecked());
        QVERIFY(window<setting>().Oauxdiv[0]->isChecked());
        chartState = ChartState{};
        startUp();
        QCOMPARE(startState(), unloaded);
    }

    // The program's own start shows the bar before it measures the page and
    // gets to the same chart state; nothing but the bar's coming up happens
    // before the page is measured.
    void barIsDrawnBeforeThePageIsMeasured()
    {
        window<navimap>();
        startUp();
        const QList<double> expected = startState();
        chartState = ChartState{};

        navimap& bar = window<navimap>();
        BarWatch watch(bar);
        const int measures = printer_testing::pageMeasures();
        startUpShowing(bar);
        QVERIFY(bar.isVisible());
        QCOMPARE(chartState.heightDeg, 10.0);
        QCOMPARE(printer_testing::pageMeasures(), measures); // not measured yet
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QTRY_VERIFY(watch.painted);
        QCOMPARE(watch.measuresAtPaint, measures);
        QTRY_COMPARE(startState(), expected);
    }

    // A window may gain children and ask for its layout again while it comes
    // up (a style's helper objects, a control added late): that is part of
    // its coming up and does not measure the page ahead of the bar's paint.
    void childrenAndLayoutBeforeThePaintLeaveThePageUnmeasured_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a child added") << "child";
        QTest::newRow("a layout requested") << "layout";
    }

    void childrenAndLayoutBeforeThePaintLeaveThePageUnmeasured()
    {
        QFETCH(QString, what);
        navimap& bar = window<navimap>();
        BarWatch watch(bar);
        const int measures = printer_testing::pageMeasures();
        startUpShowing(bar);
        QVERIFY(!watch.painted);
        if (what == QLatin1String("child")) {
            new QObject(&bar); // sends ChildAdded to the bar at once
        } else {
            // What a layout does when it is invalidated.
            QCoreApplication::postEvent(&bar, new QEvent(QEvent::LayoutRequest));
            QCoreApplication::sendPostedEvents(&bar, QEvent::LayoutRequest);
        }
        QCOMPARE(printer_testing::pageMeasures(), measures);
        QTRY_VERIFY(watch.painted);
        QCOMPARE(watch.measuresAtPaint, measures);
        QTRY_COMPARE(chartState.page.heightMm, 277.0);
    }

    void anEventBeforeThePaintSeesTheWholeStartUp()
    {
        navimap& bar = window<navimap>();
        startUpShowing(bar);
        StateAtEvent receiver;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&receiver, &event);
        QCOMPARE(receiver.pageHeightMm, 277.0);
        QCOMPARE(receiver.widthDeg, 10.0 * 190 / 277);
    }

    // What the settings file puts back is in place when the bar is shown: its
    // position, and the range, which the page measured later leaves alone.
    void settingsAreRestoredBeforeTheBarIsShown()
    {
        SettingsRecord record;
        record.loadFlags[int(SettingsGroup::Range)] = 1;
        record.heightDeg = 20;
        record.widthDeg = 7.25;
        record.loadWindowsFlag = 1;
        record.windows.fill({1500, 1800});
        record.windows[0] = {1200, 2400}; // the bar: top, left in twips
        QCOMPARE(writeSettingsFile(QString::fromLatin1(SETTINGS_FILE_NAME), record), QString());

        navimap& bar = window<navimap>();
        BarWatch watch(bar);
        startUpShowing(bar);
        QVERIFY(watch.shown);
        QCOMPARE(watch.shownAt, QPoint(160, 80));
        QTRY_COMPARE(chartState.page.heightMm, 277.0);
        QCOMPARE(chartState.heightDeg, 20.0);
        QCOMPARE(chartState.widthDeg, 7.25);
    }

    // A restored origin is confirmed at start as OK confirms one: the bar
    // comes up with Display and Print enabled, and the table is filled with
    // the page, after the bar's paint and before any event is handled.
    void restoredOriginIsConfirmedBeforeAnyEvent()
    {
        SettingsRecord record;
        record.loadFlags[int(SettingsGroup::Origin)] = 1;
        record.originLat = 36;
        record.originLon = 140;
        QCOMPARE(writeSettingsFile(QString::fromLatin1(SETTINGS_FILE_NAME), record), QString());

        navimap& bar = window<navimap>();
        BarWatch watch(bar);
        startUpShowing(bar);
        QVERIFY(bar.Cdrawdisplay->isEnabled());
        QVERIFY(bar.Cdrawprinter->isEnabled());
        QVERIFY(!watch.painted);
        QVERIFY(chartState.tableStale);
        StateAtEvent receiver;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&receiver, &event);
        QVERIFY(!receiver.tableStale);
        QCOMPARE(chartState.originLat, 36.0);
        QCOMPARE(chartState.originLon, 140.0);
    }

    // Start-up with every "Load" box ticked (but for the range's in one row)
    // on a landscape page, and the windows that show the range opened before
    // the page has been measured: each asks for the page, which is measured
    // at that first use, and shows the range of that page; nothing reads the
    // page unmeasured (it is not a number until measured), and the save has
    // the same range.
    void everyLoadBoxTickedReadsThePageOnlyMeasured_data()
    {
        QTest::addColumn<bool>("rangeLoaded");
        QTest::addColumn<double>("widthDeg");
        QTest::newRow("every Load box") << true << 7.25;
        QTest::newRow("every Load box but the range's") << false << 10.0 * 277 / 190;
    }

    void everyLoadBoxTickedReadsThePageOnlyMeasured()
    {
        QFETCH(bool, rangeLoaded);
        QFETCH(double, widthDeg);
        SettingsRecord record;
        record.loadFlags.fill(1);
        record.loadFlags[int(SettingsGroup::Range)] = rangeLoaded ? 1 : 0;
        record.saveFlags.fill(1);
        record.loadWindowsFlag = 1;
        record.heightDeg = 10;
        record.widthDeg = 7.25;
        record.widthUnit = 1; // Km: the width shown whatever the latitude
        record.lineInterval = 1;
        record.windows.fill({1500, 1800});
        record.originLat = 36;
        record.originLon = 140;
        QCOMPARE(writeSettingsFile(QString::fromLatin1(SETTINGS_FILE_NAME), record), QString());
        QCOMPARE(writeOwnSettingsFile(QString::fromLatin1(OWN_SETTINGS_FILE_NAME),
                                      {{"Coordinate/originLat", "35.5522"},
                                       {"Coordinate/originLon", "139.7797"},
                                       {"Setting/keepLabelsApart", "1"}}),
                 QString());
        printer().setPageOrientation(QPageLayout::Landscape);
        chartState = ChartState{};

        navimap& bar = window<navimap>();
        const int measures = printer_testing::pageMeasures();
        startUpShowing(bar);
        QCOMPARE(printer_testing::pageMeasures(), measures); // nobody has asked yet
        QCOMPARE(chartState.originLat, 35.5522);
        QVERIFY(std::isnan(chartState.page.heightMm));

        ActivationDispatcher::instance().activate(window<setting>());
        QCOMPARE(printer_testing::pageMeasures(), measures + 1);
        QCOMPARE(chartState.page.heightMm, 190.0);
        QCOMPARE(chartState.widthDeg, widthDeg);
        const RangeUnit unit = rangeLoaded ? RangeUnit::Km : RangeUnit::Deg;
        QCOMPARE(window<setting>().Thaba->text(),
                 plainNumberText(widthIn(unit, widthDeg, chartState.originLat)));
        // Leaving the window gives the range the page's proportions.
        ActivationDispatcher::instance().activate(window<axisinput>());
        const double fitted = 10.0 * 277 / 190;
        QCOMPARE(chartState.widthDeg, fitted);
        QCOMPARE(window<axisinput>().entryWidthDeg, fitted);
        QCOMPARE(window<axisinput>().Thaba->text(),
                 plainNumberText(widthIn(unit, fitted, chartState.originLat)));

        // The measure after the bar's first paint finds the page measured.
        const int afterWindows = printer_testing::pageMeasures();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QTest::qWait(20);
        QCOMPARE(printer_testing::pageMeasures(), afterWindows);

        shutDown();
        const SettingsFileRead read = readSettingsFile(QString::fromLatin1(SETTINGS_FILE_NAME));
        QVERIFY(read.record);
        QCOMPARE(read.record->heightDeg, 10.0);
        QCOMPARE(read.record->widthDeg, fitted);
    }

    // Closed before anything was drawn: the save still sees the range of the
    // page.
    void shutDownRightAfterStartUpSavesTheMeasuredRange()
    {
        navimap& bar = window<navimap>();
        startUpShowing(bar);
        shutDown();
        QFile file(QString::fromLatin1(SETTINGS_FILE_NAME));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const SettingsFileRead read = readSettingsFile(file.fileName());
        QVERIFY(read.record);
        QCOMPARE(read.record->widthDeg, 10.0 * 190 / 277);
    }

    // Installed, the data lies in share/kartovo beside lib/kartovo; in a
    // build tree, where there is none, in the sources' data/.
    void dataFolderOfAnInstallationOrOfTheSources()
    {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QDir root(prefix.path());
        QVERIFY(root.mkpath(QStringLiteral("lib/kartovo")));
        const QString program = root.filePath(QStringLiteral("lib/kartovo"));
        const QString fromSources = dataFolderFor(program);
        QVERIFY(QFileInfo::exists(fromSources + QStringLiteral("/airports.txt")));

        QVERIFY(root.mkpath(QStringLiteral("share/kartovo")));
        QCOMPARE(dataFolderFor(program),
                 QFileInfo(root.filePath(QStringLiteral("share/kartovo"))).canonicalFilePath());
        QCOMPARE(dataFolder(), fromSources); // the test program's own build tree
        QCOMPARE(dataFile(QStringLiteral("sample.bgl")),
                 fromSources + QStringLiteral("/sample.bgl"));
    }

    void pageMetricsFollowThePrinter()
    {
        readPageMetrics();
        QCOMPARE(chartState.page.heightMm, 277.0);
        QCOMPARE(chartState.page.widthMm, 190.0);

        printer().setPageOrientation(QPageLayout::Landscape);
        readPageMetrics();
        QCOMPARE(chartState.page.heightMm, 190.0);
        QCOMPARE(chartState.page.widthMm, 277.0);
    }

    // The platform's print dialog serves as "Printer setup": it says so, and
    // its accept button does not offer to print.
    void printerSetupDialogSetsUpAndDoesNotPrint()
    {
        const std::unique_ptr<QPrintDialog> dialog =
            makePrinterSetupDialog(printer(), &window<navimap>());
        dialog->show();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Printer setup"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QPushButton* accept = buttons->button(QDialogButtonBox::Ok);
        QVERIFY(accept);
        QCOMPARE(accept->text(), QStringLiteral("OK"));
        for (QPushButton* button : buttons->findChildren<QPushButton*>())
            QVERIFY2(!button->text().remove(u'&').contains(QStringLiteral("Print")),
                     qPrintable(button->text()));
        QVERIFY(dialog->testOption(QAbstractPrintDialog::PrintToFile));
        QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintPageRange));
        dialog->reject();
    }

    void drawingLocksTheFiveButtonsAndRestoresThem()
    {
        navimap& bar = window<navimap>();
        bar.Cdrawdisplay->setEnabled(true); // Print stays disabled
        {
            DrawingButtonsLock lock(bar);
            for (QPushButton* b :
                 {bar.Caxisinput, bar.cfile, bar.Csetting, bar.Cdrawdisplay, bar.Cdrawprinter})
                QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            QVERIFY(bar.Coption->isEnabled());
            QVERIFY(bar.Command1->isEnabled());
        }
        QVERIFY(bar.Caxisinput->isEnabled());
        QVERIFY(bar.cfile->isEnabled());
        QVERIFY(bar.Csetting->isEnabled());
        QVERIFY(bar.Cdrawdisplay->isEnabled());
        QVERIFY(!bar.Cdrawprinter->isEnabled());
    }

    // Both ways of setting the origin end here; it rebuilds the table every
    // time it is called, the same origin too, and stores the longitude as given.
    void confirmOriginFillsTheTableAndEnablesDrawing()
    {
        navimap& bar = window<navimap>();
        QWidget picker;
        const int fills = projectiontable_testing::fillCount();
        for (int call = 1; call <= 2; ++call) {
            confirmOrigin(picker, -35.5, 360);
            QCOMPARE(projectiontable_testing::fillCount(), fills + call);
            QCOMPARE(chartState.originLat, -35.5);
            QCOMPARE(chartState.originLon, 360.0);
            QVERIFY(!chartState.tableStale);
            QVERIFY(bar.Cdrawdisplay->isEnabled());
            QVERIFY(bar.Cdrawprinter->isEnabled());
            QCOMPARE(picker.cursor().shape(), Qt::ArrowCursor);
            bar.Cdrawdisplay->setEnabled(false);
            bar.Cdrawprinter->setEnabled(false);
            chartState.tableStale = true;
        }
        // The table is the one around the new origin (360 is Greenwich).
        QVERIFY(projectionTable().at(0, -35 + 90).dist < 1);
        QVERIFY(projectionTable().at(180, 35 + 90).dist > 178);
    }

    void windowsAreCreatedHiddenOnceAndUnloadedInOrder()
    {
        FakeNdblist& ndb = window<FakeNdblist>();
        FakeSetting& setting = window<FakeSetting>();
        window<FakeAxisinput>();
        QCOMPARE(&window<FakeSetting>(), &setting);
        QCOMPARE(setting.objectName(), QStringLiteral("setting"));
        QVERIFY(!setting.isVisible());
        QVERIFY(!ndb.isVisible());
        QVERIFY(isLoaded<FakeSetting>());
        QVERIFY(!isLoaded<FakeDrawbox>());

        unloadWindows();
        QCOMPARE(events, QStringList({"unload axisinput", "unload setting", "unload ndblist"}));
        QVERIFY(!isLoaded<FakeSetting>());
    }

    // A set-up for a window not loaded waits for it, in order; one for a
    // loaded window is done at once; shut-down drops those still waiting.
    void setUpsWaitForTheirWindow()
    {
        QStringList done;
        whenLoaded<FakeSetting>([&](FakeSetting& w) {
            done << QStringLiteral("first");
            QCOMPARE(&window<FakeSetting>(), &w);
        });
        whenLoaded<FakeSetting>([&](FakeSetting& w) {
            done << QStringLiteral("second");
            QVERIFY(!w.isVisible());
        });
        QVERIFY(!isLoaded<FakeSetting>());
        QVERIFY(done.isEmpty());
        window<FakeSetting>();
        QCOMPARE(done, QStringList({"first", "second"}));
        window<FakeSetting>();
        QCOMPARE(done.size(), 2);
        whenLoaded<FakeSetting>([&](FakeSetting&) { done << QStringLiteral("at once"); });
        QCOMPARE(done.size(), 3);

        whenLoaded<FakeAxisinput>([&](FakeAxisinput&) { done << QStringLiteral("dropped"); });
        unloadWindows();
        window<FakeAxisinput>();
        QCOMPARE(done.size(), 3);
    }

    void aClosedWindowIsLoadedAgain()
    {
        FakeDrawbox* first = &window<FakeDrawbox>();
        first->setAttribute(Qt::WA_DeleteOnClose);
        first->show();
        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!isLoaded<FakeDrawbox>());
        QVERIFY(!window<FakeDrawbox>().isVisible());
    }

    void theWindowLeftIsDeactivatedFirst()
    {
        ActivationDispatcher& dispatcher = ActivationDispatcher::instance();
        FakeSetting& setting = window<FakeSetting>();
        FakeAxisinput& axis = window<FakeAxisinput>();
        setting.show();
        axis.show();

        dispatcher.activate(setting);
        dispatcher.activate(axis);
        dispatcher.activate(axis);
        QCOMPARE(events,
                 QStringList({"activate setting", "deactivate setting", "activate axisinput"}));

        events.clear();
        axis.hide();
        QCOMPARE(events, QStringList({"deactivate axisinput"}));
        QCOMPARE(dispatcher.activeWindow(), nullptr);
    }

    void platformActivationFollowsFocus()
    {
        FakeSetting& setting = window<FakeSetting>();
        FakeAxisinput& axis = window<FakeAxisinput>();
        showWindow(setting);
        QVERIFY(QTest::qWaitForWindowActive(&setting));
        showWindow(axis);
        QVERIFY(QTest::qWaitForWindowActive(&axis));
        QCOMPARE(events,
                 QStringList({"activate setting", "deactivate setting", "activate axisinput"}));
    }

    void programMadeActivationIsNotRepeatedByThePlatform()
    {
        FakeDrawbox& box = window<FakeDrawbox>();
        showWindow(box);
        ActivationDispatcher::instance().activate(box);
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QCOMPARE(events, QStringList({"activate drawbox"}));
    }

private:
    QTemporaryDir m_scratch;
};

QTEST_MAIN(TestShell)
#include "test_shell.moc"
