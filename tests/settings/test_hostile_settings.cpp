// Settings files nobody checked, through real runs of the program's windows:
// start-up reads the file, the user confirms an origin, draws on the screen
// and on paper, and closes the program. Nothing may crash or hang, the
// windows show what they can, and the file is never left damaged.

#include "entry/axisinput.h"
#include "entry/setting.h"
#include "navdata/filedialog.h"
#include "navdata/picklist.h"
#include "render/drawbox.h"
#include "settings/optionbox.h"
#include "settings/ownsettingsfile.h"
#include "settings/settingsrecord.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/checkboxvalue.h"
#include "shell/lifecycle.h"
#include "shell/navimap.h"
#include "shell/printer.h"
#include "shell/twips.h"
#include "shell/windowregistry.h"
#include "tests/filesizelimit.h"
#include "tests/render/pdftext.h"
#include "tests/settings/settingsruns.h"
#include "tests/shell/fakedialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// The record of a first run closed at once, with every group set to come back.
SettingsRecord everyGroupLoaded()
{
    SettingsRecord r;
    r.loadFlags.fill(1);
    r.saveFlags.fill(1);
    r.latPosition = 1;
    r.lonPosition = 2;
    r.fieldCount = 1;
    r.heightDeg = 10;
    r.widthDeg = 10.0 * 190 / 277;
    r.originPosition = 4;
    r.edgeRight = r.edgeTop = r.edgeLeft = r.edgeBottom = 1;
    r.scaleBar = 1;
    r.symbols = {1, 1, 1};
    r.leaderLengths = {5, 5, 5};
    r.leaderAngles = {30, -30, -30};
    r.fontSizes = {6, 6, 6};
    return r;
}

// Coordinate, File, Setting, Display, Print.
QList<bool> barButtons()
{
    const navimap& bar = window<navimap>();
    return {bar.Caxisinput->isEnabled(), bar.cfile->isEnabled(), bar.Csetting->isEnabled(),
            bar.Cdrawdisplay->isEnabled(), bar.Cdrawprinter->isEnabled()};
}

const QList<bool> ALL_ENABLED{true, true, true, true, true};

void press(QPushButton* button)
{
    ActivationDispatcher::instance().activate(*button->window());
    QTest::mouseClick(button, Qt::LeftButton);
}

int darkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

// What a chart showed: dark pixels in the Draw Box, the text of the page.
struct Chart
{
    int darkPixels = 0;
    QString printedText;
};

// With two navaids picked in each kind, confirms the coordinate window as it
// shows itself, then draws with Display and prints into `pdf`, all from the
// main bar. The one message, where the page was written, is taken from
// `dialogs`.
void confirmDisplayAndPrint(const QString& pdf, Chart& chart, FakeDialogs& dialogs)
{
    for (PickListWindow* list : {static_cast<PickListWindow*>(&window<airportlist>()),
                                 static_cast<PickListWindow*>(&window<vorlist>()),
                                 static_cast<PickListWindow*>(&window<ndblist>())}) {
        list->appendToAll({{"ALPHA\r\n000.0", "1", "2"}, {"BRAVO", "-1", "359"}});
        moveAllToPicked(*list);
    }
    navimap& bar = window<navimap>();
    press(bar.Caxisinput);
    axisinput& coordinate = window<axisinput>();
    QVERIFY(coordinate.isVisible());
    press(coordinate.cchange);
    QVERIFY(!coordinate.isVisible());
    QVERIFY(!chartState.tableStale);
    QCOMPARE(barButtons(), ALL_ENABLED);

    press(bar.Cdrawdisplay);
    QTest::qWait(20); // the platform's own activation and the repaint
    QVERIFY(window<drawbox>().isVisible());
    QCOMPARE(barButtons(), ALL_ENABLED);
    chart.darkPixels = darkPixels(window<drawbox>().image());

    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(pdf);
    press(bar.Cdrawprinter);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages.takeFirst().text,
             "The chart was written to the file\n" + QDir::toNativeSeparators(pdf));
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QCOMPARE(printed.read(5), QByteArray("%PDF-"));
    QCOMPARE(barButtons(), ALL_ENABLED);
    chart.printedText = pdfText(pdf);
}

} // namespace

class HostileSettingsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScratchRun> m_run;

    QString pdfPath() const { return m_run->dir.filePath(QStringLiteral("chart.pdf")); }

private slots:
    void initTestCase() { ActivationDispatcher::instance().install(); }

    void init()
    {
        m_run = std::make_unique<ScratchRun>();
        QVERIFY(m_run->entered());
    }

    void cleanup() { m_run.reset(); }

    // Random bytes, as read and as restored with every group loaded: the
    // option window's boxes hold box values, a chart can be confirmed, shown
    // and printed, and at exit the file is written whole again, the bytes
    // past the record kept.
    void randomFileRunsThroughAChart_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("loadEveryGroup");
        QTest::addColumn<int>("size");
        for (quint32 seed = 1; seed <= 3; ++seed) {
            QTest::addRow("random bytes %u", seed) << seed << false << 194;
            QTest::addRow("random bytes %u, every group loaded", seed) << seed << true << 194;
        }
        QTest::newRow("random bytes past the record") << 9u << true << 4096;
    }

    void randomFileRunsThroughAChart()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, loadEveryGroup);
        QFETCH(int, size);
        QByteArray bytes = randomBytes(size, seed);
        if (loadEveryGroup)
            for (int flag = 0; flag < 11; ++flag) {
                bytes[2 * flag] = 1;
                bytes[2 * flag + 1] = 0;
            }
        putFile(bytes);

        startRun(true);
        QVERIFY(m_run->dialogs.messages.isEmpty());
        const optionbox& box = window<optionbox>();
        for (const QCheckBox* flag : box.Cl)
            QVERIFY(checkBoxValue(*flag) >= 0 && checkBoxValue(*flag) <= 2);
        for (const QCheckBox* flag : box.C)
            QVERIFY(checkBoxValue(*flag) >= 0 && checkBoxValue(*flag) <= 2);
        Chart chart;
        confirmDisplayAndPrint(pdfPath(), chart, m_run->dialogs);
        if (QTest::currentTestFailed())
            return;
        endRun();

        QVERIFY(m_run->dialogs.messages.isEmpty());
        // The record written whole; the bytes that were after it stay where
        // they were.
        const QByteArray saved = fileBytes();
        QCOMPARE(saved.size(), std::max(bytes.size(), qsizetype(194)));
        QCOMPARE(saved.mid(194), bytes.mid(194));
    }

    // A sound block holding values no run wrote: an exact origin that is not
    // a number, or the smallest double where the record says 0, and a box
    // value outside 0 to 2.
    void wildBlockRunsThroughAChart_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("apart");
        QTest::addColumn<double>("restoredLat");
        QTest::addColumn<double>("restoredLon");
        constexpr double TINY = std::numeric_limits<double>::denorm_min();
        QTest::newRow("not a number") << NOT_A_NUMBER << 0.0 << 1 << 0.0 << 0.0;
        QTest::newRow("infinite") << INF << -INF << 1 << 0.0 << 0.0;
        QTest::newRow("smallest double, box 7") << TINY << -TINY << 7 << TINY << -TINY;
    }

    void wildBlockRunsThroughAChart()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(int, apart);
        QFETCH(double, restoredLat);
        QFETCH(double, restoredLon);
        putFile(packSettingsRecord(everyGroupLoaded())
                + packSettingsExtension({lat, lon, std::int16_t(apart)}));

        startRun(true);
        QCOMPARE(chartState.originLat, restoredLat);
        QCOMPARE(chartState.originLon, restoredLon);
        // A value out of the box's range leaves it as it starts, ticked.
        QCOMPARE(checkBoxValue(*window<setting>().ckapart), std::int16_t(apart <= 2 ? apart : 1));
        Chart chart;
        confirmDisplayAndPrint(pdfPath(), chart, m_run->dialogs);
        if (QTest::currentTestFailed())
            return;
        endRun();
        QVERIFY(m_run->dialogs.messages.isEmpty());
        QCOMPARE(fileBytes().size(), 194); // the old block is gone
    }

    // A range that no window could have stored. Where it has no size the
    // surfaces can show, the window and the page stay blank; no chart is
    // drawn on some other scale.
    void wildRangeRunsThroughAChart_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("blank");
        constexpr double MAX = std::numeric_limits<double>::max();
        constexpr double TINY = std::numeric_limits<double>::denorm_min();
        QTest::newRow("not a number") << NOT_A_NUMBER << NOT_A_NUMBER << true;
        QTest::newRow("height not a number") << NOT_A_NUMBER << 7.0 << true;
        QTest::newRow("infinite") << INF << INF << true;
        QTest::newRow("largest double, fitted to infinite") << MAX << MAX << true;
        QTest::newRow("zero") << 0.0 << 0.0 << true;
        QTest::newRow("negative infinite width, fitted away") << 10.0 << -INF << false;
        QTest::newRow("negative") << -10.0 << -7.0 << false;
        QTest::newRow("smallest double") << TINY << TINY << false;
        QTest::newRow("one metre") << 1e-5 << 1e-5 << false;
    }

    void wildRangeRunsThroughAChart()
    {
        QFETCH(double, height);
        QFETCH(double, width);
        QFETCH(bool, blank);
        SettingsRecord r = everyGroupLoaded();
        r.heightDeg = height;
        r.widthDeg = width;
        putFile(packSettingsRecord(r));

        startRun(true);
        QVERIFY(m_run->dialogs.messages.isEmpty());
        Chart chart;
        confirmDisplayAndPrint(pdfPath(), chart, m_run->dialogs);
        if (QTest::currentTestFailed())
            return;
        if (blank) {
            QCOMPARE(chart.darkPixels, 0);
            QCOMPARE(chart.printedText, QString());
        }
        endRun();
        QCOMPARE(fileBytes().size(), 194);
        QVERIFY(m_run->dialogs.messages.isEmpty());
    }

    // Window positions no screen has (far beyond it, far before it, the
    // 32-bit extremes, a title bar above the top): each window is shown on
    // the screen when it is shown; positions on the screen stay exactly; the
    // file gets the positions the windows really have.
    void restoredWindowsAreShownOnTheScreen()
    {
        constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
        constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
        SettingsRecord r = everyGroupLoaded();
        r.loadWindowsFlag = 1;
        r.saveWindowsFlag = 1;
        // Top, Left in twips, in the record's order of windows.
        r.windows = {{{100000, 100000},
                      {-30000, -30000},
                      {MAX, MAX},
                      {MIN, MIN},
                      {MIN, MAX},
                      {-30000, 1500},
                      {2250, 100000},
                      {2250, 1500},
                      {0, 0}}};
        const std::array<bool, 9> kept{false, false, false, false, false, false, false, true, true};
        putFile(packSettingsRecord(r));

        startRun(true);
        const std::array<QWidget*, 9> windows = {
            &window<navimap>(),     &window<axisinput>(), &window<Filedialog>(),
            &window<setting>(),     &window<drawbox>(),   &window<optionbox>(),
            &window<airportlist>(), &window<vorlist>(),   &window<ndblist>()};
        for (QWidget* w : windows)
            showWindow(*w);

        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        std::array<WindowPosition, 9> shown;
        for (int w = 0; w < 9; ++w) {
            const QRect frame = windows[w]->frameGeometry();
            const QString name = windows[w]->objectName();
            QVERIFY2(screen.contains(frame), qPrintable(name));
            if (kept[w]) {
                QCOMPARE(windowTopTwips(*windows[w]), double(r.windows[w].top));
                QCOMPARE(windowLeftTwips(*windows[w]), double(r.windows[w].left));
            }
            shown[w] = {std::int32_t(windowTopTwips(*windows[w])),
                        std::int32_t(windowLeftTwips(*windows[w]))};
        }
        // Moved as little as it takes: the window far right stands at the
        // right edge, at the height it had.
        QCOMPARE(windows[6]->frameGeometry().right(), screen.right());
        QCOMPARE(windowTopTwips(*windows[6]), 2250.0);
        endRun();
        QCOMPARE(unpackSettingsRecord(fileBytes()).windows, shown);
    }

    // A file that cannot be written at exit (the disk takes no more, here a
    // file size limit): a message names it and the reason, the program still
    // closes, and the old file stays as it was, with no scrap left beside it.
    void fileThatCannotBeWrittenStaysAsItWas()
    {
        SettingsRecord r = everyGroupLoaded();
        r.originLat = 12;
        const QByteArray old = packSettingsRecord(r) + QByteArray("tail");
        putFile(old);

        startRun(true);
        QCOMPARE(chartState.originLat, 12.0);
        chartState.originLat = 34; // a change the save would write
        window<setting>();
        setCheckBoxValue(*window<optionbox>().Cslist, 0);

        bool closed = false;
        {
            const FileSizeLimit limit(40); // less than either file
            QVERIFY(limit.set());
            closed = window<navimap>().close();
        }

        QVERIFY(closed);
        QVERIFY(!isLoaded<setting>());
        QVERIFY(!isLoaded<optionbox>());
        delete &window<navimap>();
        // Both files, kartovo.ini first.
        QStringList texts;
        for (const auto& message : m_run->dialogs.messages)
            texts << message.text;
        const QString iniName = QString::fromLatin1(OWN_SETTINGS_FILE_NAME);
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[0].startsWith(QStringLiteral("The settings could not be saved to %1: ")
                                         .arg(QDir::current().absoluteFilePath(iniName))),
                 qPrintable(texts[0]));
        QCOMPARE(texts[1], QStringLiteral("The settings could not be saved to %1: File too large")
                               .arg(QDir::current().absoluteFilePath(settingsFileName)));
        QCOMPARE(fileBytes(), old);
        // The pick lists are not kept in this run.
        QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{settingsFileName});
    }

    // A pipe, a socket or a device where the settings file belongs: refused at
    // start and at exit, naming it, without waiting and without reading a
    // device without end; it stays what it was.
    void notAFileIsRefusedAtStartAndExit_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("atExit"); // the exit's message; %1 the file, %2 the reason
        const QString notSaved = QStringLiteral("The settings could not be saved to %1: %2");
        QTest::newRow("pipe") << settingsFileName << "fifo"
                              << "it is a pipe (FIFO), not a file" << notSaved;
        QTest::newRow("socket") << settingsFileName << "socket"
                                << "it is a socket, not a file" << notSaved;
        QTest::newRow("link to a device") << settingsFileName << "device"
                                          << "it is a device, not a file" << notSaved;
        // What could not be read at start is not written at exit.
        QTest::newRow("pipe as kartovo.ini")
            << "kartovo.ini"
            << "fifo"
            << "it is a pipe (FIFO), not a file"
            << "The settings file %1 was left as it was: it could not be read at start.";
    }

    void notAFileIsRefusedAtStartAndExit()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(QString, atExit);
        if (file != settingsFileName)
            putFile(packSettingsRecord(everyGroupLoaded()));
        const QByteArray name = QFile::encodeName(file);
        int listener = -1;
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(mkfifo(name.constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            QVERIFY(QFile::link("/dev/zero", file));
        } else {
            listener = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            std::strcpy(address.sun_path, name.constData());
            QCOMPARE(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        }
        struct stat before = {};
        QCOMPARE(lstat(name.constData(), &before), 0);
        // An open that waits ends the test program instead.
        alarm(20);
        startRun(true);
        chartState.originLat = 34; // a change the save would write
        endRun();
        alarm(0);
        if (listener >= 0)
            ::close(listener);

        const QString shown = QDir::current().absoluteFilePath(file);
        QCOMPARE(m_run->dialogs.messages.size(), 2);
        QCOMPARE(m_run->dialogs.messages[0].text,
                 QStringLiteral("The settings file %1 could not be read: %2").arg(shown, reason));
        QCOMPARE(m_run->dialogs.messages[1].text, atExit.contains(QLatin1String("%2"))
                                                      ? atExit.arg(shown, reason)
                                                      : atExit.arg(shown));
        struct stat after = {};
        QCOMPARE(lstat(name.constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
    }

    // A settings file of a gigabyte, nearly all hole, with another program's
    // bytes at its end: the exit writes the record and keeps every byte at
    // its place, the file stays sparse, and memory stays a few megabytes.
    void hugeSparseFileStaysSparse()
    {
        constexpr qint64 size = qint64(1) << 30;
        SettingsRecord r = everyGroupLoaded();
        r.originLat = 12;
        {
            QFile file(settingsFileName);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(packSettingsRecord(r)) == SETTINGS_RECORD_SIZE);
            QVERIFY(file.seek(size / 2) && file.write("MIDDLE") == 6);
            QVERIFY(file.seek(size - 4) && file.write("PEER") == 4);
        }
        startRun(true);
        QCOMPARE(chartState.originLat, 12.0);
        chartState.originLat = 34;
        rusage usage = {};
        getrusage(RUSAGE_SELF, &usage);
        const long peakBefore = usage.ru_maxrss;
        endRun();
        getrusage(RUSAGE_SELF, &usage);
        QVERIFY2(usage.ru_maxrss - peakBefore < 16 * 1024,
                 qPrintable(QStringLiteral("%1 KiB more").arg(usage.ru_maxrss - peakBefore)));

        QCOMPARE(m_run->dialogs.messages.size(), 0);
        QFile file(settingsFileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(unpackSettingsRecord(file.read(SETTINGS_RECORD_SIZE)).originLat, 34.0);
        const qint64 grown = file.size() - size; // the block of ours after the record
        QVERIFY2(grown >= 0 && grown <= SETTINGS_EXTENSION_MAX_SIZE,
                 qPrintable(QString::number(file.size())));
        QVERIFY(file.seek(size / 2 + grown - 1));
        QCOMPARE(file.read(8), QByteArray("\0MIDDLE\0", 8));
        QVERIFY(file.seek(size - 4 + grown));
        QCOMPARE(file.read(8), QByteArray("PEER"));
        struct stat info = {};
        QCOMPARE(stat(QFile::encodeName(settingsFileName).constData(), &info), 0);
        QVERIFY2(qint64(info.st_blocks) * 512 < 4 * 1024 * 1024,
                 qPrintable(QString::number(qint64(info.st_blocks) * 512)));
    }
};

QTEST_MAIN(HostileSettingsTest)
#include "test_hostile_settings.moc"
