// Display and Print from the main bar: what they draw and where, the Draw Box
// window, the buttons during a drawing, the real print into a PDF file and the
// PDF file written where there is no printer.

#include "chartrun.h"
#include "entry/setting.h"
#include "navaidlist.h"
#include "navdata/picklist.h"
#include "navdata/recordimport.h"
#include "navmath/projectpoint.h"
#include "pdftext.h"
#include "recordingsurface.h"
#include "render/chartcommands.h"
#include "render/chartdrawing.h"
#include "render/drawbox.h"
#include "render/labelplacer.h"
#include "render/navaidplot.h"
#include "render/paintersurface.h"
#include "render/projectiontable.h"
#include "render/svgwriter.h"
#include "settings/picklistfile.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/checkboxvalue.h"
#include "shell/lifecycle.h"
#include "shell/navimap.h"
#include "shell/printer.h"
#include "shell/twips.h"
#include "shell/windowregistry.h"
#include "tests/filesizelimit.h"
#include "tests/shell/fakedialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <limits>
#include <optional>
#include <random>

namespace {

struct Drawing
{
    std::shared_ptr<RecordingSurface> surface;
    bool onPaper;
    // Coordinate, File, Setting, Display, Print, Option, Close as the drawing
    // found them.
    QList<bool> buttons;
    // The part of the device drawn on, and the whole device.
    QRect area;
    QSize deviceSize;
    // The pointer of the main bar and of the Draw Box during the drawing.
    Qt::CursorShape barCursor = Qt::ArrowCursor;
    Qt::CursorShape boxCursor = Qt::ArrowCursor;
};

QList<bool> buttonStates()
{
    const navimap& bar = window<navimap>();
    return {bar.Caxisinput->isEnabled(),   bar.cfile->isEnabled(),        bar.Csetting->isEnabled(),
            bar.Cdrawdisplay->isEnabled(), bar.Cdrawprinter->isEnabled(), bar.Coption->isEnabled(),
            bar.Command1->isEnabled()};
}

// Drawings are recorded on a page of the millimetres of the area drawn on.
void recordDrawings(std::vector<Drawing>& drawings)
{
    chartcommands_testing::setSurfaceMaker(
        [&drawings](QPaintDevice& device, const QRect& area, const QFont& font) {
            // The printer, or the PDF file that takes its page.
            const auto* page = dynamic_cast<const QPagedPaintDevice*>(&device);
            const bool onPaper = page != nullptr;
            QSizeF mm;
            if (onPaper) {
                mm = page->pageLayout().paintRect(QPageLayout::Millimeter).size();
            } else {
                const auto& image = static_cast<QImage&>(device);
                mm = {area.width() * 1000.0 / image.dotsPerMeterX(),
                      area.height() * 1000.0 / image.dotsPerMeterY()};
            }
            auto surface = std::make_shared<RecordingSurface>(mm.width(), mm.height(), font,
                                                              drawWidthUnitMm(device));
            const Qt::CursorShape boxCursor =
                isLoaded<drawbox>() ? window<drawbox>().cursor().shape() : Qt::ArrowCursor;
            drawings.push_back({surface, onPaper, buttonStates(), area,
                                QSize(device.width(), device.height()),
                                window<navimap>().cursor().shape(), boxCursor});
            return std::shared_ptr<DrawingSurface>(surface);
        });
}

// A click on a bar button, with the bar active as it is when the user
// presses one of its buttons.
void press(QPushButton* button)
{
    ActivationDispatcher::instance().activate(window<navimap>());
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList sortedTexts(const RecordingSurface& surface)
{
    QStringList texts = surface.textList();
    texts.sort();
    return texts;
}

using Chord = std::pair<QPointF, QPointF>;

std::vector<Chord> chartLines(const RecordingSurface& surface)
{
    std::vector<Chord> lines;
    for (const RecordingSurface::Line& l : surface.lines)
        if (l.width == 1) // the scale bar's lines are 5 pixels wide
            lines.emplace_back(l.from, l.to);
    return lines;
}

// Whether a line segment passes through the inside of a box.
bool crosses(QPointF a, QPointF b, const QRectF& box)
{
    // Clip the segment's parameter range to the box, one axis at a time.
    double t0 = 0, t1 = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double p[2] = {a.x(), a.y()};
    const double lo[2] = {box.left(), box.top()};
    const double hi[2] = {box.right(), box.bottom()};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (p[k] <= lo[k] || p[k] >= hi[k])
                return false;
            continue;
        }
        double ta = (lo[k] - p[k]) / d[k], tb = (hi[k] - p[k]) / d[k];
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    return t0 < t1;
}

// No chart line drawn after an opaque value passes through its box.
void checkNoLineOverValues(const RecordingSurface& surface)
{
    int values = 0;
    for (const RecordingSurface::Text& text : surface.texts) {
        if (text.transparent)
            continue;
        ++values;
        const QRectF box(text.page, QSizeF(text.text.size() * RecordingSurface::charWidthMmPerPoint
                                               * text.fontSize,
                                           RecordingSurface::lineHeightMmPerPoint * text.fontSize));
        for (const RecordingSurface::Line& line : surface.lines)
            QVERIFY2(line.order < text.order || line.width != 1
                         || !crosses(line.pageFrom, line.pageTo, box),
                     qPrintable(text.text));
    }
    QVERIFY(values > 20);
}

const QStringList SCALE_BAR_TEXTS{"40.1", " km", "21.7", " NM"};

// The airports of a navaid file, imported with the default record format
// and picked as airports, nothing else picked, the origin at (lat, lon);
// with a radius, only those within that many degrees of the origin.
// Returns how many were picked.
qsizetype pickAirfields(const QString& path, double lat, double lon, double radiusDeg = 0)
{
    for (PickListWindow* list :
         std::initializer_list<PickListWindow*>{&window<airportlist>(), &window<vorlist>()}) {
        moveAllToAll(*list);
        list->Cclear->click();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QList<NavaidEntry> entries;
    readRecordLines(file, [&](QByteArrayView line) {
        std::optional<NavaidEntry> entry = entryFromRecord(QString::fromUtf8(line), RecordLayout{});
        if (!entry)
            return;
        double x = 0, y = 0, dist = 0;
        projectPoint(lat, lon, entry->latText.toDouble(), entry->lonText.toDouble(), x, y, dist);
        if (radiusDeg <= 0 || dist <= radiusDeg)
            entries.push_back(*entry);
    });
    airportlist& airports = window<airportlist>();
    airports.appendToAll(entries);
    moveAllToPicked(airports);
    chartState.originLat = lat;
    chartState.originLon = lon;
    fillProjectionTable(chartState.originLat, chartState.originLon);
    return entries.size();
}

// The airfields around Tokyo of the README's pictures, the origin at Haneda.
void pickTokyoAirfields()
{
    QCOMPARE(pickAirfields(QStringLiteral(KARTOVO_DOCS_DIR "/tokyo-airports.txt"), 35.5523, 139.78),
             27);
}

// What a recorded drawing holds from order `first` on, before order `end`,
// in the order drawn, in page millimetres to the micrometre; `styled` adds
// the lines' width and style and whether a text is opaque.
QStringList drawnInOrder(const RecordingSurface& surface, int first, int end, bool styled)
{
    std::vector<std::pair<int, QString>> drawn;
    const auto mm = [](double v) { return QString::number(v, 'f', 3); };
    for (const RecordingSurface::Circle& c : surface.circles)
        drawn.emplace_back(c.order,
                           QStringLiteral("circle %1 %2 radius %3")
                               .arg(mm(c.pageCentre.x()), mm(c.pageCentre.y()), mm(c.pageRadius)));
    for (const RecordingSurface::Line& l : surface.lines)
        drawn.emplace_back(
            l.order,
            QStringLiteral("line %1 %2 to %3 %4")
                    .arg(mm(l.pageFrom.x()), mm(l.pageFrom.y()), mm(l.pageTo.x()), mm(l.pageTo.y()))
                + (styled ? QStringLiteral(" width %1 style %2").arg(l.width).arg(int(l.style))
                          : QString()));
    for (const RecordingSurface::Text& t : surface.texts)
        drawn.emplace_back(
            t.order, QStringLiteral("text %1 at %2 %3 size %4")
                             .arg(t.text, mm(t.page.x()), mm(t.page.y()))
                             .arg(t.fontSize)
                         + (styled ? QStringLiteral(" opaque %1").arg(!t.transparent) : QString()));
    std::sort(drawn.begin(), drawn.end());
    QStringList lines;
    for (const auto& entry : drawn)
        if (entry.first >= first && entry.first < end)
            lines.push_back(entry.second);
    return lines;
}

// What the navaids put on a surface, one line per symbol, leader and label
// line in the order drawn: what comes from the first symbol on up to the
// scale bar, if any.
QStringList navaidDrawing(const RecordingSurface& surface)
{
    if (surface.circles.empty())
        return {};
    int end = std::numeric_limits<int>::max();
    for (const RecordingSurface::Line& l : surface.lines)
        if (l.width != 1)
            end = std::min(end, l.order);
    return drawnInOrder(surface, surface.circles.front().order, end, false);
}

// Everything a recorded drawing holds.
QStringList wholeDrawing(const RecordingSurface& surface)
{
    return drawnInOrder(surface, 0, std::numeric_limits<int>::max(), true);
}

// The navaids of a recorded drawing with their boxes in page millimetres.
struct DrawnNavaid
{
    QRectF symbol;
    QPointF leaderEnd;
    QRectF label;
};

QRectF textBox(const RecordingSurface::Text& text)
{
    return QRectF(text.page,
                  QSizeF(text.text.size() * RecordingSurface::charWidthMmPerPoint * text.fontSize,
                         RecordingSurface::lineHeightMmPerPoint * text.fontSize));
}

std::vector<DrawnNavaid> drawnNavaids(const RecordingSurface& surface)
{
    std::vector<DrawnNavaid> navaids;
    for (const RecordingSurface::Circle& c : surface.circles) {
        const QPointF r(c.pageRadius, c.pageRadius);
        DrawnNavaid navaid{QRectF(c.pageCentre - r, c.pageCentre + r), {}, {}};
        // Its leader comes next, then the lines of its label.
        for (const RecordingSurface::Line& l : surface.lines)
            if (l.order == c.order + 1)
                navaid.leaderEnd = l.pageTo;
        for (const RecordingSurface::Text& t : surface.texts)
            if (t.order > c.order + 1 && t.order <= c.order + 1 + 2)
                navaid.label |= textBox(t);
        navaids.push_back(navaid);
    }
    return navaids;
}

// A navaid's leader in hundredths of a millimetre.
QPair<int, int> leaderOf(const DrawnNavaid& navaid)
{
    const QPointF v = (navaid.leaderEnd - navaid.symbol.center()) * 100;
    return {qRound(v.x()), qRound(v.y())};
}

bool overlap(const QRectF& a, const QRectF& b)
{
    const QRectF common = a.intersected(b);
    return common.width() > 1e-6 && common.height() > 1e-6;
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Every file of the current directory, hidden ones too.
QStringList filesHere()
{
    return QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A folder of its own as current directory for one test; the test
// directory is current again at its end.
class OwnFolder
{
public:
    explicit OwnFolder(const QString& name)
        : m_previous(QDir::currentPath())
    {
        QDir(m_previous).mkpath(name);
        m_entered = QDir::setCurrent(QDir(m_previous).absoluteFilePath(name));
    }
    ~OwnFolder() { QDir::setCurrent(m_previous); }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    bool entered() const { return m_entered; }

private:
    QString m_previous;
    bool m_entered = false;
};

// The first page size of a PDF file, in points: "/MediaBox [0 0 w h]".
QSizeF mediaBox(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("/MediaBox [");
    if (at < 0)
        return {};
    const qsizetype end = bytes.indexOf(']', at);
    const QList<QByteArray> numbers = bytes.mid(at + 11, end - at - 11).simplified().split(' ');
    return numbers.size() == 4 ? QSizeF(numbers[2].toDouble(), numbers[3].toDouble()) : QSizeF();
}

} // namespace

class TestChartCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void displayDrawsOnceInsideTheClick();
    void displayThenPrintGiveTheSameChart();
    void defaultModelDrawsThePrintedChart();
    void scaleBarOnPaperOnlyWhenTicked();
    void baseMapUnderTheChart();
    void missingBaseMapIsToldOnce();
    void drawBoxWindow();
    void closedDrawBoxIsLoadedAgain();
    void activationRedrawsWithNewSettings();
    void resizedDrawBoxFillsItWithThePageProportions();
    void resizedDrawBoxPaintsTheChartLarger();
    void gridNoteFollowsTheDrawBox();
    void drawBoxFollowsThePageUntilResized();
    void pickedListChangesAreFollowed();
    void tokyoLabelsWhereTheirKindsPutThem();
    void tokyoLabelsKeptApart();

    void printedChartsKeepLabelsApart_data();
    void printedChartsKeepLabelsApart();
    void printedGridKeepsItsLinesApart_data();
    void printedGridKeepsItsLinesApart();
    void realPrintIntoPdf_data();
    void realPrintIntoPdf();
    void saveChartAs_data();
    void saveChartAs();
    void saveChartAsSvgWithoutItsModule_data();
    void saveChartAsSvgWithoutItsModule();
    void saveChartAsRefusesOtherEndings();
    void printedChartReadsOnPaper_data();
    void printedChartReadsOnPaper();
    void noPrinterWritesNumberedPdfFiles();
    void printThatCannotStartIsReported();
    void printThatCannotBeWrittenWholeLeavesNoFile_data();
    void printThatCannotBeWrittenWholeLeavesNoFile();
    void currentFolderWithoutWriteRightIsNamed();
    void pageNeverGoesThroughALink_data();
    void pageNeverGoesThroughALink();
    void printerSetupPrintsNothingAndItsFileIsReportedAtPrint();

private:
    QTemporaryDir m_dir;
    std::vector<Drawing> m_drawings;
    std::unique_ptr<FakeDialogs> m_dialogs;
};

void TestChartCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    ActivationDispatcher::instance().install();
}

void TestChartCommands::init()
{
    restartChartProgram();
    pickHanedaAndSpens();
    // The title block, ticked for a new user, is an addition to the page:
    // the drawings recorded here are the chart without it.
    setCheckBoxValue(*window<setting>().cktitle, 0);

    // The plain chart: every box added beyond it clear.
    setting& settings = window<setting>();
    for (QCheckBox* box : {settings.ckapart, settings.cksymbols, settings.ckhemisphere,
                           settings.ckroundscale, settings.ckfitgrid})
        setCheckBoxValue(*box, 0);

    m_drawings.clear();
    m_dialogs = std::make_unique<FakeDialogs>();
    recordDrawings(m_drawings);
}

void TestChartCommands::cleanup()
{
    chartcommands_testing::setSurfaceMaker(nullptr);
    m_dialogs.reset();
}

void TestChartCommands::displayDrawsOnceInsideTheClick()
{
    const QList<bool> before = buttonStates();
    QCOMPARE(before, (QList<bool>{true, true, true, true, true, true, true}));
    press(window<navimap>().Cdrawdisplay);

    QCOMPARE(m_drawings.size(), std::size_t(1));
    const Drawing& drawing = m_drawings[0];
    QVERIFY(!drawing.onPaper);
    // The five drawing buttons are disabled while it draws; Option and Close
    // stay enabled. Afterwards each has its state back.
    QCOMPARE(drawing.buttons, (QList<bool>{false, false, false, false, false, true, true}));
    QCOMPARE(buttonStates(), before);

    drawbox& box = window<drawbox>();
    QVERIFY(box.isVisible());
    QCOMPARE(ActivationDispatcher::instance().activeWindow(), &box);
    // The hourglass showed on the Draw Box and on the main bar while it drew,
    // and is gone from both.
    QCOMPARE(drawing.boxCursor, Qt::WaitCursor);
    QCOMPARE(drawing.barCursor, Qt::WaitCursor);
    QCOMPARE(box.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(window<navimap>().cursor().shape(), Qt::ArrowCursor);
    const QStringList texts = drawing.surface->textList();
    QVERIFY(texts.contains("35"));
    QVERIFY(texts.contains("139"));
    QVERIFY(texts.contains("HND"));
    QVERIFY(texts.contains("Haneda"));
    QVERIFY(texts.contains("SPENS"));
    QVERIFY(!texts.contains(" km"));

    // The platform's own activation of the window, when it comes, draws
    // nothing more.
    QTest::qWait(50);
    QCOMPARE(m_drawings.size(), std::size_t(1));

    // A button that was off before a drawing is off after it.
    window<navimap>().Caxisinput->setEnabled(false);
    press(window<navimap>().Cdrawprinter);
    QCOMPARE(m_drawings.size(), std::size_t(2));
    QCOMPARE(m_drawings[1].buttons, (QList<bool>{false, false, false, false, false, true, true}));
    QCOMPARE(buttonStates(), (QList<bool>{false, true, true, true, true, true, true}));
}

void TestChartCommands::displayThenPrintGiveTheSameChart()
{
    press(window<navimap>().Cdrawdisplay);
    press(window<navimap>().Cdrawprinter);
    QCOMPARE(m_drawings.size(), std::size_t(2));
    const RecordingSurface& screen = *m_drawings[0].surface;
    const RecordingSurface& paper = *m_drawings[1].surface;
    QVERIFY(m_drawings[1].onPaper);

    checkNoLineOverValues(screen);
    checkNoLineOverValues(paper);
    const std::vector<Chord> screenLines = chartLines(screen);
    QVERIFY(screenLines.size() > 150);
    QVERIFY(screenLines == chartLines(paper));

    QStringList paperTexts = sortedTexts(paper);
    for (const QString& text : SCALE_BAR_TEXTS)
        QVERIFY2(paperTexts.removeOne(text), qPrintable(text));
    // The same texts, but for edge values that the larger text of the screen
    // has no room for near the corners.
    for (const QString& text : screen.textList())
        QVERIFY2(paperTexts.removeOne(text), qPrintable(text));
    for (const QString& text : paperTexts)
        QVERIFY2(QStringList({"30", "31", "39", "135", "143"}).contains(text), qPrintable(text));

    // Symbols and leaders have the same size in page millimetres: the same
    // in chart units on both.
    QCOMPARE(screen.circles.size(), std::size_t(2));
    QCOMPARE(paper.circles.size(), std::size_t(2));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(screen.circles[i].centre, paper.circles[i].centre);
        QCOMPARE(screen.circles[i].radius, paper.circles[i].radius);
    }
    QCOMPARE(paper.circles[0].pageRadius, 1.0);
    // Values are 6 points on paper and in the window's font on the screen.
    QCOMPARE(paper.texts.front().fontSize, 6.0);
    QCOMPARE(screen.texts.front().fontSize, window<drawbox>().font().pointSizeF());
    QCOMPARE(paper.endDocs, 1);
    QCOMPARE(screen.endDocs, 0);

    // Widths in page millimetres: the unit is 1/300 inch on paper, so a line
    // is 0.085 mm and the scale bar 0.42 mm; on the screen it is a pixel.
    for (const RecordingSurface::Line& line : paper.lines)
        QVERIFY(qAbs(line.pageWidth - line.width * 25.4 / 300) < 1e-12);
    QVERIFY(qAbs(paper.lines.front().pageWidth - 0.0847) < 1e-4);
    QVERIFY(qAbs(paper.lines.back().pageWidth - 0.4233) < 1e-4);
    const double pixelMm = 25.4 / window<drawbox>().logicalDpiX();
    for (const RecordingSurface::Line& line : screen.lines)
        QVERIFY(qAbs(line.pageWidth - pixelMm) < 1e-9);
}

// The chart model's default value, given only the origin, draws the page
// Print draws with every window as it first opens: the drawing takes all it
// needs from the model and the content handed to it.
void TestChartCommands::defaultModelDrawsThePrintedChart()
{
    press(window<navimap>().Cdrawprinter);
    QCOMPARE(m_drawings.size(), std::size_t(1));

    ChartSettings chart;
    chart.originLat = 35;
    chart.originLon = 139;
    RecordingSurface surface(190, 277, QFont());
    const ChartFrame frame = computeFrame(chart);
    QVERIFY(setPrinterScale(surface, frame));
    QFont font = surface.font();
    font.setPointSize(6);
    surface.setFont(font);
    const NavaidList airports{{"HND\r\nHaneda", "35.5533", "139.7811"}};
    const NavaidList vors{{"SPENS", "35.2", "139.1"}};
    const NavaidList ndbs;
    const QFont left =
        drawChart(surface, frame, chart, ChartContent{projectionTable(), {&airports, &vors, &ndbs}},
                  font, true);
    surface.endDoc();

    const QStringList drawn = wholeDrawing(surface);
    QVERIFY(drawn.size() > 150);
    QCOMPARE(drawn, wholeDrawing(*m_drawings[0].surface));
    QCOMPARE(left.pointSize(), 9); // the scale bar's
}

void TestChartCommands::scaleBarOnPaperOnlyWhenTicked()
{
    setting& settings = window<setting>();
    for (const bool ticked : {true, false}) {
        setCheckBoxValue(*settings.Ckscale, ticked ? 1 : 0);
        m_drawings.clear();
        press(window<navimap>().Cdrawprinter);
        // The chart's one font object is left at the size set last: the
        // scale bar's 9 points, else the labels' 6.
        QCOMPARE(chartState.chartFont.pointSize(), ticked ? 9 : 6);
        press(window<navimap>().Cdrawdisplay);
        QCOMPARE(chartState.chartFont.pointSize(), 6);
        QCOMPARE(m_drawings.size(), std::size_t(2));
        const QStringList paper = m_drawings[0].surface->textList();
        for (const QString& text : SCALE_BAR_TEXTS)
            QCOMPARE(paper.contains(text), ticked);
        const QStringList screen = m_drawings[1].surface->textList();
        QVERIFY(!screen.contains(" km") && !screen.contains(" NM"));
        // Displayed once; activate the bar in between as a click would.
        ActivationDispatcher::instance().activate(window<navimap>());
    }
}

// "Base map" is ticked at the first run. Clear, Display and Print draw what
// they drew without the layer; ticked, the base map's lines come first, all
// inside the frame, and the rest follows as it was.
void TestChartCommands::baseMapUnderTheChart()
{
    // The same two drawings from the same start, with the box clear and
    // with it as it is at the first run.
    std::vector<std::shared_ptr<RecordingSurface>> drawn;
    for (const bool ticked : {false, true}) {
        if (ticked) {
            cleanup();
            init();
        }
        QCheckBox& box = *window<setting>().ckbasemap;
        QVERIFY(box.isChecked());
        box.setChecked(ticked);
        press(window<navimap>().Cdrawdisplay);
        press(window<navimap>().Cdrawprinter);
        QCOMPARE(m_drawings.size(), std::size_t(2));
        for (const Drawing& drawing : m_drawings)
            drawn.push_back(drawing.surface);
        // The shipped base map was read: nothing to tell about it.
        for (const auto& message : m_dialogs->messages)
            QVERIFY2(message.title != QStringLiteral("Base map"), qPrintable(message.text));
    }
    const ChartFrame frame = computeFrame(chartState);
    for (std::size_t i = 0; i < 2; ++i) {
        const RecordingSurface& clear = *drawn[i];
        const RecordingSurface& ticked = *drawn[i + 2];
        QVERIFY(clear.polylines.empty());
        QVERIFY(ticked.polylines.size() > 20);
        QCOMPARE(wholeDrawing(ticked), wholeDrawing(clear));
        int order = 0;
        for (const RecordingSurface::Polyline& line : ticked.polylines) {
            QCOMPARE(line.order, order++);
            for (const QPointF& p : line.points)
                QVERIFY2(p.x() >= frame.xLeft && p.x() <= frame.xRight && p.y() >= frame.yBottom
                             && p.y() <= frame.yTop,
                         qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
        }
    }
}

// Without its file the chart is drawn without the base map, and the user is
// told once which file could not be read.
void TestChartCommands::missingBaseMapIsToldOnce()
{
    const QString missing = QDir(m_dir.path()).absoluteFilePath(QStringLiteral("none.kbm"));
    chartcommands_testing::setBaseMapFile(missing);
    press(window<navimap>().Cdrawdisplay);
    press(window<navimap>().Cdrawdisplay);
    press(window<navimap>().Cdrawprinter);
    chartcommands_testing::setBaseMapFile({});
    QCOMPARE(m_drawings.size(), std::size_t(3));
    for (const Drawing& drawing : m_drawings) {
        QVERIFY(drawing.surface->polylines.empty());
        QVERIFY(drawing.surface->lines.size() > 150);
    }
    QStringList told;
    for (const auto& message : m_dialogs->messages)
        if (message.title == QStringLiteral("Base map"))
            told.append(message.text);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.front().contains(missing), qPrintable(told.front()));
}

void TestChartCommands::drawBoxWindow()
{
    chartcommands_testing::setSurfaceMaker(nullptr);
    press(window<navimap>().Cdrawdisplay);
    drawbox& box = window<drawbox>();
    QCOMPARE(box.windowTitle(), QStringLiteral("Draw Box"));
    QVERIFY(box.windowFlags() & Qt::WindowCloseButtonHint
            || !(box.windowFlags() & Qt::CustomizeWindowHint));
    QVERIFY(box.testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(qAbs(windowLeftTwips(box) - 1095) <= 15);
    QVERIFY(qAbs(windowTopTwips(box) - 1875) <= 15);

    // The page's proportions at 20 twips a millimetre: 3800 x 5540 twips
    // outside, the client area less the frame.
    const QSize outer = box.frameGeometry().size();
    QVERIFY2(qAbs(pixelsToTwips(outer.width()) - 3800) <= 150,
             qPrintable(QString::number(outer.width())));
    QVERIFY(qAbs(pixelsToTwips(outer.height()) - 5540) <= 500);
    QCOMPARE(box.image().size(), box.size());

    // Something was drawn, and the window paints itself from its image.
    const QImage& image = box.image();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    QVERIFY(dark > 1000);
    QCOMPARE(box.grab().toImage().convertToFormat(QImage::Format_RGB32),
             image.convertToFormat(QImage::Format_RGB32));
}

void TestChartCommands::closedDrawBoxIsLoadedAgain()
{
    // Graticule values on the screen are in the window's font at the size it
    // has: its own at the first drawing, then the size the navaids left.
    const auto valueSize = [this] { return m_drawings.back().surface->texts.front().fontSize; };
    press(window<navimap>().Cdrawdisplay);
    const double ownSize = window<drawbox>().font().pointSizeF();
    QCOMPARE(ownSize, 8.0); // the forms' font
    QCOMPARE(valueSize(), ownSize);
    press(window<navimap>().Cdrawdisplay);
    QCOMPARE(valueSize(), 6.0);

    window<drawbox>().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!isLoaded<drawbox>());

    press(window<navimap>().Cdrawdisplay);
    QVERIFY(isLoaded<drawbox>());
    QVERIFY(window<drawbox>().isVisible());
    QCOMPARE(m_drawings.size(), std::size_t(3));
    QVERIFY(!m_drawings.back().surface->lines.empty());
    QCOMPARE(valueSize(), ownSize);
}

void TestChartCommands::activationRedrawsWithNewSettings()
{
    press(window<navimap>().Cdrawdisplay);
    setting& settings = window<setting>();
    ActivationDispatcher::instance().activate(settings);
    QTest::mouseClick(settings.Olineint[3], Qt::LeftButton); // 10 deg
    QCOMPARE(chartState.gridStepDeg, std::int16_t(10));
    QCOMPARE(m_drawings.size(), std::size_t(1));

    // Back to the open Draw Box: drawn again, with the new interval.
    ActivationDispatcher::instance().activate(window<drawbox>());
    QCOMPARE(m_drawings.size(), std::size_t(2));
    QVERIFY(m_drawings[1].surface->lines.size() < m_drawings[0].surface->lines.size() / 5);
    for (const QString& value : m_drawings[1].surface->textList())
        QVERIFY2(QStringList({"30", "40", "140", "HND", "Haneda", "SPENS"}).contains(value),
                 qPrintable(value));
}

namespace {

// Grows the Draw Box as a user would and lets it repaint.
void resizeDrawBox(QSize size)
{
    drawbox& box = window<drawbox>();
    box.resize(size);
    QTRY_COMPARE(box.image().size(), size);
}

} // namespace

void TestChartCommands::resizedDrawBoxFillsItWithThePageProportions()
{
    press(window<navimap>().Cdrawdisplay);
    press(window<navimap>().Cdrawdisplay);
    QCOMPARE(m_drawings.size(), std::size_t(2));
    drawbox& box = window<drawbox>();
    const QSize pageSize = box.size();
    QCOMPARE(m_drawings[1].deviceSize, pageSize);

    const QSize doubled = pageSize * 2;
    resizeDrawBox(doubled);
    QCOMPARE(m_drawings.size(), std::size_t(3));
    const Drawing& larger = m_drawings[2];
    QCOMPARE(larger.deviceSize, doubled);
    // The chart keeps the page's proportions, as large as the window lets
    // it, centred: the frame is not stretched.
    const QRect area = larger.area;
    QVERIFY2(qAbs(area.width() - area.height() * 190.0 / 277) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(area.width()).arg(area.height())));
    QVERIFY(area.width() == doubled.width() || area.height() == doubled.height());
    QVERIFY(qAbs(area.center().x() - doubled.width() / 2) <= 1);
    QVERIFY(qAbs(area.center().y() - doubled.height() / 2) <= 1);
    QCOMPARE(larger.surface->scaleWidth(), m_drawings[1].surface->scaleWidth());
    QCOMPARE(larger.surface->scaleHeight(), m_drawings[1].surface->scaleHeight());

    // The same chart with the same fonts in points: the lines are the same
    // in chart units, the texts the same at the same sizes, only further
    // apart on the screen.
    QVERIFY(chartLines(*larger.surface) == chartLines(*m_drawings[1].surface));
    QCOMPARE(larger.surface->texts.size(), m_drawings[1].surface->texts.size());
    for (std::size_t i = 0; i < larger.surface->texts.size(); ++i) {
        QCOMPARE(larger.surface->texts[i].text, m_drawings[1].surface->texts[i].text);
        QCOMPARE(larger.surface->texts[i].fontSize, m_drawings[1].surface->texts[i].fontSize);
    }
    // A redraw after a resize lets no other event run and shows no hourglass.
    QCOMPARE(larger.boxCursor, Qt::ArrowCursor);

    // The next Display keeps the size the user gave.
    press(window<navimap>().Cdrawdisplay);
    QCOMPARE(box.size(), doubled);
    QCOMPARE(m_drawings.back().deviceSize, doubled);
    QCOMPARE(m_drawings.back().area, area);

    // A window closed and loaded again opens at the page's size.
    box.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    press(window<navimap>().Cdrawdisplay);
    QCOMPARE(window<drawbox>().size(), pageSize);
}

void TestChartCommands::gridNoteFollowsTheDrawBox()
{
    // A 60-degree chart with 10' lines and the grid fitted: on paper the
    // auxiliary lines keep 20' apart, 1.5 mm; in the Draw Box it depends on
    // the window's size (2 px).
    setting& settings = window<setting>();
    chartState.heightDeg = 60;
    chartState.widthDeg = 60 * chartState.page.widthMm / chartState.page.heightMm;
    setCheckBoxValue(*settings.ckfitgrid, 1);
    settings.Oauxdiv[3]->click();
    const QString paper =
        QStringLiteral("Auxiliary lines every 20': 10' lines would be 0.8 mm apart");
    // The Draw Box's drawings recorded in its pixels, the unit of its rule.
    std::shared_ptr<RecordingSurface> screen;
    chartcommands_testing::setSurfaceMaker(
        [&screen](QPaintDevice& device, const QRect& area, const QFont& font) {
            screen = std::make_shared<RecordingSurface>(area.width(), area.height(), font,
                                                        drawWidthUnitMm(device));
            return std::shared_ptr<DrawingSurface>(screen);
        });
    const auto dottedLines = [&screen] {
        return std::count_if(screen->lines.begin(), screen->lines.end(),
                             [](const auto& line) { return line.style == DrawStyle::Dot; });
    };

    // Before the first Display the note speaks of the Draw Box as it will
    // open, at the page's size: 20' lines there too.
    QCOMPARE(settings.Lgridfit->text(), paper);
    press(window<navimap>().Cdrawdisplay);
    QCOMPARE(settings.Lgridfit->text(), paper);
    const auto dotted20 = dottedLines();
    QVERIFY(dotted20 > 0);

    // Twice as large, the Draw Box draws every 10' line; half as large, none.
    const QSize pageSize = window<drawbox>().size();
    resizeDrawBox(pageSize * 2);
    QCOMPARE(settings.Lgridfit->text(),
             "On paper, a" + paper.mid(1) + "\nIn the Draw Box, every line as chosen");
    // 5 dotted chords a cell each way, where there were 2 (but for chords
    // of the edge cells with both ends outside).
    QVERIFY(std::abs(dottedLines() / (dotted20 * 2.5) - 1) < 0.01);
    // The longer note fits under the grid frames, clear of "More >>".
    QLabel& note = *settings.Lgridfit;
    QVERIFY(note.heightForWidth(note.width()) <= note.height());
    QVERIFY(settings.rect().contains(note.geometry()));
    QVERIFY(!note.geometry().intersects(settings.cmore->geometry()));
    QVERIFY(note.geometry().top() > settings.Oauxdiv[3]->parentWidget()->geometry().bottom());

    resizeDrawBox(pageSize / 2);
    QCOMPARE(settings.Lgridfit->text(),
             "On paper, a" + paper.mid(1)
                 + "\nIn the Draw Box, no auxiliary lines: 10' lines would be 0.5 px apart");
    QCOMPARE(dottedLines(), 0);

    // Closed, the Draw Box opens at the page's size again.
    window<drawbox>().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!isLoaded<drawbox>());
    QTRY_COMPARE(settings.Lgridfit->text(), paper);
}

void TestChartCommands::resizedDrawBoxPaintsTheChartLarger()
{
    chartcommands_testing::setSurfaceMaker(nullptr);
    press(window<navimap>().Cdrawdisplay);
    const QSize doubled = window<drawbox>().size() * 2;
    resizeDrawBox(doubled);

    // The chart's drawn part: from the first dark pixel to the last.
    const QImage image = window<drawbox>().image();
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                drawn |= QRect(x, y, 1, 1);
    QVERIFY(!drawn.isEmpty());
    // Lines run the whole height; across, the page's proportions leave a
    // blank strip at each side.
    QVERIFY2(drawn.top() <= 2 && drawn.bottom() >= image.height() - 3,
             qPrintable(QStringLiteral("%1 .. %2").arg(drawn.top()).arg(drawn.bottom())));
    const double expectedWidth = image.height() * 190.0 / 277;
    QVERIFY2(qAbs(drawn.width() - expectedWidth) <= 4, qPrintable(QString::number(drawn.width())));
    QVERIFY(qAbs(drawn.center().x() - image.width() / 2) <= 3);
}

void TestChartCommands::drawBoxFollowsThePageUntilResized()
{
    press(window<navimap>().Cdrawdisplay);
    drawbox& box = window<drawbox>();
    const QSize portrait = box.size();
    // Another page from "Printer setup": the next Display takes its size.
    printer().setPageOrientation(QPageLayout::Landscape);
    press(window<navimap>().Cdrawdisplay);
    const QSize landscape = box.size();
    QVERIFY2(landscape.width() > landscape.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(landscape.width()).arg(landscape.height())));
    QVERIFY(!box.userSized());

    // Once the user has given it a size, the page no longer sets it; the
    // chart inside takes the page's proportions.
    const QSize users(500, 400);
    resizeDrawBox(users);
    QVERIFY(box.userSized());
    printer().setPageOrientation(QPageLayout::Portrait);
    press(window<navimap>().Cdrawdisplay);
    QCOMPARE(box.size(), users);
    const QRect area = m_drawings.back().area;
    QCOMPARE(area.height(), users.height());
    QVERIFY(qAbs(area.width() - 400 * 190.0 / 277) <= 1);
    QVERIFY(portrait != users);
}

// The chart keeps the cells of each picked list's positions from one
// drawing to the next: after every change of the list (moves either way, the
// two whole-list moves, a sort, "Clear", an import, lists put back from
// their file) the Display draws what a drawing that looks at every entry
// draws, and so does the one after it, from the cells kept.
void TestChartCommands::pickedListChangesAreFollowed()
{
    using navaidplot_testing::CellUse;
    // Entries on the chart about 35 N 139 E and around it, some a turn east
    // or west, a few anywhere.
    QList<NavaidEntry> entries;
    std::mt19937 random(23);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 400; ++i) {
        double lat = 20 + 30 * unit(random);
        double lon = 120 + 40 * unit(random);
        if (i % 10 == 0)
            lon += i % 20 == 0 ? 360 : -360;
        if (i % 25 == 1) {
            lat = 180 * unit(random) - 90;
            lon = 360 * unit(random);
        }
        entries.append({QStringLiteral("E%1").arg(i), QString::number(lat, 'f', 4),
                        QString::number(lon, 'f', 4)});
    }
    // Only what is picked here is drawn.
    window<vorlist>().calldel->click();
    airportlist& airports = window<airportlist>();
    airports.calldel->click();
    airports.Cclear->click();
    const auto drawn = [&](CellUse use) {
        navaidplot_testing::setCellUse(use);
        press(window<navimap>().Cdrawdisplay);
        navaidplot_testing::setCellUse(CellUse::WherePaying);
        return navaidDrawing(*m_drawings.back().surface);
    };
    const auto check = [&](const char* step, bool anyDrawn = true) {
        const QStringList fresh = drawn(CellUse::Never);
        QVERIFY2(anyDrawn == !fresh.isEmpty(), step);
        QVERIFY2(drawn(CellUse::Always) == fresh, step);
        // Again from the cells kept.
        QVERIFY2(drawn(CellUse::Always) == fresh, step);
    };

    airports.appendToAll(entries);
    moveAllToPicked(airports);
    check("picked");
    moveToAll(airports, 5);
    check("one moved back");
    moveToAll(airports, 0);
    moveToAll(airports, airports.pickedCount() - 1);
    check("two more moved back");
    moveToPicked(airports, 1);
    check("one picked");
    // As many entries as before, in another order.
    moveToAll(airports, 3);
    moveToPicked(airports, airports.List1[0]->count() - 1);
    check("one moved to the end");
    airports.Command2->click();
    check("sorted");
    airports.calldel->click();
    check("all moved back", false);
    airports.Calladd->click();
    check("all picked");
    moveToAll(airports, 7);
    airports.Cclear->click();
    check("all-list cleared");

    // An import and ">>".
    airports.appendToAll(entries.mid(100, 150));
    moveAllToPicked(airports);
    check("imported");

    // A picked list of as many other entries put back from the lists' file
    // in place of what is picked now.
    const int picked = airports.pickedCount();
    PickLists lists;
    // The file takes longitudes within a turn.
    for (qsizetype n = 0; lists[0].picked.labels.size() < picked; ++n) {
        const qsizetype i = entries.size() - 1 - n % entries.size();
        if (i % 10 == 0)
            continue;
        lists[0].picked.labels.append(entries[i].label);
        lists[0].picked.latTexts.append(entries[i].latText);
        lists[0].picked.lonTexts.append(entries[i].lonText);
    }
    PickListsRead read = unpackPickLists(packPickLists(lists));
    QVERIFY2(read.lists, qPrintable(read.problem));
    airports.calldel->click();
    airports.Cclear->click();
    airports.appendToPicked(std::move((*read.lists)[0].picked));
    QCOMPARE(airports.pickedCount(), picked);
    check("put back");
}

void TestChartCommands::tokyoLabelsWhereTheirKindsPutThem()
{
    // "Keep labels apart" clear: the navaids of the README's Tokyo chart are
    // drawn exactly as they always were, on the screen and on paper, up to
    // the micrometre of the page.
    pickTokyoAirfields();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(checkBoxValue(*window<setting>().ckapart), 0);
    press(window<navimap>().Cdrawdisplay);
    press(window<navimap>().Cdrawprinter);
    QCOMPARE(m_drawings.size(), std::size_t(2));
    for (const auto& [drawing, file] : {std::pair{&m_drawings[0], "tokyo-navaids-screen.txt"},
                                        std::pair{&m_drawings[1], "tokyo-navaids-paper.txt"}}) {
        const QStringList drawn = navaidDrawing(*drawing->surface);
        const QStringList expected = readLines(QStringLiteral(KARTOVO_TEST_DATA_DIR "/") + file);
        QCOMPARE(drawn.size(), 27 * 4);
        QCOMPARE(drawn, expected);
    }
}

void TestChartCommands::tokyoLabelsKeptApart()
{
    // "Keep labels apart" ticked: on paper, and in a Draw Box of twice its
    // opening size, no label of the 27 lies over another, over a symbol or
    // over an edge value, and all lie inside. At the opening size there is
    // not room for all: none is dropped.
    pickTokyoAirfields();
    if (QTest::currentTestFailed())
        return;
    setCheckBoxValue(*window<setting>().ckapart, 1);
    press(window<navimap>().Cdrawdisplay);
    resizeDrawBox(window<drawbox>().size() * 2);
    press(window<navimap>().Cdrawprinter);
    QCOMPARE(m_drawings.size(), std::size_t(3));
    QCOMPARE(drawnNavaids(*m_drawings[0].surface).size(), std::size_t(27));

    for (const Drawing* drawing : {&m_drawings[1], &m_drawings[2]}) {
        const RecordingSurface& surface = *drawing->surface;
        const QString where = drawing->onPaper ? QStringLiteral("paper") : QStringLiteral("screen");
        const std::vector<DrawnNavaid> navaids = drawnNavaids(surface);
        QCOMPARE(navaids.size(), std::size_t(27));
        drawing->surface->setScaleMode(ScaleMode::Millimetre);
        const QRectF area(0, 0, surface.scaleWidth(), surface.scaleHeight());
        drawing->surface->setScaleMode(ScaleMode::User);
        // The kind's own leader is the one most labels keep.
        QMap<QPair<int, int>, int> leaders;
        for (const DrawnNavaid& navaid : navaids)
            ++leaders[leaderOf(navaid)];
        const QPair<int, int> own =
            std::max_element(leaders.keyValueBegin(), leaders.keyValueEnd(),
                             [](const auto& a, const auto& b) { return a.second < b.second; })
                ->first;
        int moved = 0;
        for (std::size_t a = 0; a < navaids.size(); ++a) {
            const QString name = where + QStringLiteral(", label %1").arg(a);
            QVERIFY2(area.contains(navaids[a].label), qPrintable(name));
            for (std::size_t b = 0; b < navaids.size(); ++b) {
                QVERIFY2(a == b || !overlap(navaids[a].label, navaids[b].label),
                         qPrintable(name + QStringLiteral(" over %1").arg(b)));
                QVERIFY2(!overlap(navaids[a].label, navaids[b].symbol),
                         qPrintable(name + QStringLiteral(" over symbol %1").arg(b)));
            }
            for (const RecordingSurface::Text& value : surface.texts)
                if (!value.transparent)
                    QVERIFY2(!overlap(navaids[a].label, textBox(value)),
                             qPrintable(name + QStringLiteral(" over ") + value.text));
            moved += leaderOf(navaids[a]) != own;
        }
        // Some stay where their kind puts them; the crowd about Tokyo moves,
        // and with it those whose own place a label beside its leader's end
        // took.
        QVERIFY2(moved >= 5 && moved <= 23, qPrintable(where + QString::number(moved)));
    }
    // The same chart every time.
    press(window<navimap>().Cdrawdisplay);
    QCOMPARE(navaidDrawing(*m_drawings.back().surface), navaidDrawing(*m_drawings[1].surface));
}

void TestChartCommands::printedChartsKeepLabelsApart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    // With every box of a first run ticked (symbols per kind, hemisphere
    // letters, the round scale bar, the fitted grid, the title block).
    QTest::addColumn<bool>("firstRun");
    // What the chart may still hold at most: labels cut to their first line,
    // label words over other words, words over symbols, leaders crossing.
    QTest::addColumn<int>("mostCut");
    QTest::addColumn<int>("mostOver");
    QTest::addColumn<int>("mostOverSymbols");
    QTest::addColumn<int>("mostCrossings");

    const QString tokyo = QStringLiteral(KARTOVO_DOCS_DIR "/tokyo-airports.txt");
    const QString airports = QStringLiteral(KARTOVO_DATA_DIR "/airports.txt");
    // The Tokyo sample, and 10-degree charts of the sample airports within
    // 5 degrees of the origin, labelled "name / ident  Elev n ft": no fault
    // on any, and only the labels cut that the placer finds no room for
    // whole (the figures it reaches).
    struct Chart
    {
        const char* name;
        QString file;
        double lat, lon;
        std::array<int, 4> clear, firstRun;
    };
    const Chart charts[] = {
        {"Tokyo", tokyo, 35.5523, 139.78, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"London", airports, 51.4706, 359.5381, {17, 0, 0, 0}, {15, 0, 0, 0}},
        {"Zurich", airports, 47.4647, 8.5492, {11, 0, 0, 0}, {18, 0, 0, 0}},
        {"Los Angeles", airports, 33.9425, 241.5919, {2, 0, 0, 0}, {4, 0, 0, 0}},
        {"Frankfurt", airports, 50.0333, 8.5706, {11, 0, 0, 0}, {12, 0, 0, 0}},
    };
    for (const Chart& chart : charts) {
        for (const bool firstRun : {false, true}) {
            const std::array<int, 4>& most = firstRun ? chart.firstRun : chart.clear;
            QTest::addRow("%s%s", chart.name, firstRun ? ", first run" : "")
                << chart.file << chart.lat << chart.lon << firstRun << most[0] << most[1] << most[2]
                << most[3];
        }
    }
}

void TestChartCommands::printedChartsKeepLabelsApart()
{
    // "Keep labels apart" ticked, printed into a real PDF file and read back
    // from it (poppler's word boxes): label words over other words (labels,
    // edge values, the scale bar) or over symbols, leaders across one
    // another, labels cut; every airport drawn.
    QFETCH(QString, file);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(bool, firstRun);
    QFETCH(int, mostCut);
    QFETCH(int, mostOver);
    QFETCH(int, mostOverSymbols);
    QFETCH(int, mostCrossings);
    const qsizetype picked = pickAirfields(file, lat, lon, file.endsWith(u"/airports.txt") ? 5 : 0);
    QVERIFY(picked > 0);
    chartcommands_testing::setSurfaceMaker(nullptr);
    setting& settings = window<setting>();
    setCheckBoxValue(*settings.ckapart, 1);
    if (firstRun)
        for (QCheckBox* box : {settings.cksymbols, settings.ckhemisphere, settings.ckroundscale,
                               settings.ckfitgrid, settings.cktitle})
            setCheckBoxValue(*box, 1);
    const QString path =
        QDir(m_dir.path()).absoluteFilePath(QString::fromLatin1(QTest::currentDataTag()) + ".pdf");
    QFile::remove(path);
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(path);
    press(window<navimap>().Cdrawprinter);

    const std::vector<PdfWord> words = pdfWords(path);
    const PdfPage page = pdfPage(path);
    QVERIFY(!words.empty());
    // Symbols are the curved strokes; leaders the two-point lines drawn
    // among them, thinner than the scale bar.
    // The scale bar is the wide lines stroked after them, its words about
    // it: the bar is drawn where it always is, over whatever symbols lie
    // there, and only label words count over symbols.
    std::vector<QRectF> symbols;
    std::vector<QLineF> leaders;
    QRectF scaleBar;
    bool navaids = false;
    for (const PdfPage::Stroke& stroke : page.strokes) {
        if (stroke.curved) {
            navaids = true;
            symbols.push_back(stroke.bounds);
        } else if (navaids && stroke.points.size() == 2 && stroke.width < 0.2) {
            leaders.emplace_back(stroke.points[0], stroke.points[1]);
        } else if (navaids && stroke.width >= 0.2) {
            scaleBar |= stroke.bounds;
        }
    }
    // The bar's words: its figures above and below it, its units beside.
    const QRectF scaleBarWords = scaleBar.adjusted(-6, -4, 6, 4);
    QCOMPARE(qsizetype(symbols.size()), qsizetype(leaders.size()));
    // Boxes a hair smaller: lines of one label touch, as do labels set
    // edge to edge.
    const auto shrunk = [](const QRectF& r) { return r.adjusted(0.05, 0.05, -0.05, -0.05); };
    const auto isValue = [&page](const PdfWord& w) {
        for (const QRectF& white : page.whiteBoxes)
            if (white.contains(w.box.center()))
                return true;
        return false;
    };
    int wordPairs = 0, overSymbols = 0, crossings = 0;
    for (std::size_t a = 0; a < words.size(); ++a) {
        const bool valueA = isValue(words[a]);
        for (std::size_t b = a + 1; b < words.size(); ++b)
            if (!(valueA && isValue(words[b])) && shrunk(words[a].box).intersects(words[b].box))
                ++wordPairs;
        if (valueA || scaleBarWords.contains(words[a].box.center()))
            continue;
        for (const QRectF& symbol : symbols)
            overSymbols += shrunk(words[a].box).intersects(symbol);
    }
    for (std::size_t a = 0; a < leaders.size(); ++a)
        for (std::size_t b = a + 1; b < leaders.size(); ++b)
            crossings +=
                segmentsCross(leaders[a].p1(), leaders[a].p2(), leaders[b].p1(), leaders[b].p2());
    // A label cut to its first line lost the line with "Elev" (the sample
    // airports) or its name (the Tokyo airfields).
    const int cut = [&] {
        int full = 0;
        for (const PdfWord& w : words)
            full += w.text == u"Elev";
        return file.endsWith(u"/airports.txt") ? int(symbols.size()) - full : 0;
    }();
    const QString figures = QStringLiteral("%1 airports, %2 word pairs over each other, %3 words "
                                           "over symbols, %4 leaders crossing, %5 cut")
                                .arg(symbols.size())
                                .arg(wordPairs)
                                .arg(overSymbols)
                                .arg(crossings)
                                .arg(cut);
    QVERIFY2(wordPairs <= mostOver && overSymbols <= mostOverSymbols && crossings <= mostCrossings
                 && cut <= mostCut,
             qPrintable(figures));
    QVERIFY2(symbols.size() > 20, qPrintable(figures));
}

void TestChartCommands::saveChartAs_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("PDF") << "saved.pdf";
    QTest::newRow("SVG") << "saved.svg";
    QTest::newRow("PNG") << "saved.png";
    QTest::newRow("ending in capitals") << "SAVED.PNG";
}

void TestChartCommands::saveChartAs()
{
    // The Draw Box's context menu writes the chart as it would print; a
    // file of the name confirmed in the save dialog is written over, not
    // numbered.
    QFETCH(QString, name);
    chartcommands_testing::setSurfaceMaker(nullptr);
    OwnFolder folder(QStringLiteral("save-") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(folder.entered());
    {
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier file");
    }
    press(window<navimap>().Cdrawdisplay);
    drawbox& box = window<drawbox>();
    QCOMPARE(box.contextMenuPolicy(), Qt::ActionsContextMenu);
    QVERIFY(box.actions().contains(box.saveChartAction));
    QCOMPARE(box.saveChartAction->text(), QStringLiteral("Save chart as..."));
    m_dialogs->messages.clear();
    m_dialogs->saveAnswers = {name};
    box.saveChartAction->trigger();

    QCOMPARE(m_dialogs->saveDialogs, 1);
    const QString path = QDir::current().absoluteFilePath(name);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text,
             "The chart was written to the file\n" + QDir::toNativeSeparators(path));
    QCOMPARE(filesHere(), QStringList{name});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == u"pdf") {
        QVERIFY(bytes.startsWith("%PDF-"));
        const QStringList lines = pdfText(path).split(u'\n');
        QVERIFY(lines.contains("Haneda"));
        QVERIFY(lines.contains("40.1"));
    } else if (suffix == u"svg") {
        // Vector paths and text, no picture inside.
        QVERIFY(bytes.contains("<svg"));
        QVERIFY(bytes.contains("<path") || bytes.contains("<polyline"));
        QVERIFY(bytes.contains("<text"));
        QVERIFY(bytes.contains("Haneda"));
        QVERIFY(!bytes.contains("<image"));
    } else {
        // The A4 paper at 300 dpi.
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        QCOMPARE(image.size(), QSize(2480, 3508));
        QCOMPARE(image.dotsPerMeterX(), 11811);
        // Something drawn: not all white.
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; y += 7)
            for (int x = 0; x < image.width() && !ink; x += 7)
                ink = image.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(ink);
    }

    // Cancelled: nothing written, nothing said.
    m_dialogs->messages.clear();
    box.saveChartAction->trigger();
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(filesHere(), QStringList{name});
}

void TestChartCommands::saveChartAsSvgWithoutItsModule_data()
{
    QTest::addColumn<bool>("cutShort");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << false << "No such file or directory";
    // Loading a copy cut inside its segments would end the program with a
    // bus error.
    QTest::newRow("cut short") << true << "the file is damaged: a segment runs past its end";
}

// Without its module, or with a damaged one, the SVG save fails with the
// reason and the file is left as it was; the other kinds of file are saved
// as ever.
void TestChartCommands::saveChartAsSvgWithoutItsModule()
{
    QFETCH(bool, cutShort);
    QFETCH(QString, reason);
    chartcommands_testing::setSurfaceMaker(nullptr);
    OwnFolder folder(QStringLiteral("save-without-module-")
                     + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    QVERIFY(folder.entered());
    const QDir empty(QDir::current().absoluteFilePath(QStringLiteral("empty")));
    QVERIFY(QDir::current().mkdir(QStringLiteral("empty")));
    if (cutShort) {
        QFile module(svgWriterModulePath());
        QVERIFY(module.open(QIODevice::ReadOnly));
        QFile copy(empty.filePath(QStringLiteral("libkartovo-svg.so")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        QVERIFY(copy.write(module.read(4000)) > 0);
    }
    svgwriter_testing::setDirectory(empty.path());
    const auto reset = qScopeGuard([] { svgwriter_testing::setDirectory({}); });
    {
        QFile old(QStringLiteral("saved.svg"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier file");
    }
    press(window<navimap>().Cdrawdisplay);
    m_dialogs->messages.clear();
    m_dialogs->saveAnswers = {QStringLiteral("saved.svg"), QStringLiteral("saved.png")};
    window<drawbox>().saveChartAction->trigger();
    window<drawbox>().saveChartAction->trigger();

    QCOMPARE(m_dialogs->messages.size(), 2);
    const QString& failed = m_dialogs->messages[0].text;
    QVERIFY2(failed.startsWith("The chart was not saved: writing the file"), qPrintable(failed));
    QVERIFY2(failed.contains("the SVG writer could not be loaded (")
                 && failed.contains(empty.filePath(QStringLiteral("libkartovo-svg.so")))
                 && failed.contains(reason) && failed.endsWith("The file was left as it was."),
             qPrintable(failed));
    QFile file(QStringLiteral("saved.svg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("an earlier file"));
    QVERIFY2(m_dialogs->messages[1].text.startsWith("The chart was written to the file"),
             qPrintable(m_dialogs->messages[1].text));
}

void TestChartCommands::saveChartAsRefusesOtherEndings()
{
    chartcommands_testing::setSurfaceMaker(nullptr);
    OwnFolder folder(QStringLiteral("save-other"));
    QVERIFY(folder.entered());
    press(window<navimap>().Cdrawdisplay);
    m_dialogs->messages.clear();
    m_dialogs->saveAnswers = {QStringLiteral("chart.jpg"), QStringLiteral("missing/chart.pdf")};
    window<drawbox>().saveChartAction->trigger();
    window<drawbox>().saveChartAction->trigger();
    QCOMPARE(m_dialogs->messages.size(), 2);
    QVERIFY2(m_dialogs->messages[0].text.contains("does not end in .pdf, .svg or .png"),
             qPrintable(m_dialogs->messages[0].text));
    QVERIFY2(m_dialogs->messages[1].text.startsWith("The chart was not saved: the file"),
             qPrintable(m_dialogs->messages[1].text));
    QVERIFY(filesHere().isEmpty());
}

namespace {

// Where the graticule's lines of a printed page cross a probe through `at`,
// within `reach` millimetres of it: along a vertical probe (the lines running
// across it, parallels and the auxiliary lines beside them) or a horizontal
// one. Positions along the probe, sorted, those of chords meeting at the
// probe counted once.
std::vector<double> linesAcross(const PdfPage& page, QPointF at, double reach, bool vertical)
{
    std::vector<double> found;
    for (const PdfPage::Stroke& stroke : page.strokes) {
        if (stroke.curved)
            continue;
        // The graticule's chords go into the file as paths of single lines,
        // a move and a line each.
        for (std::size_t i = 0; i + 1 < stroke.points.size(); i += 2) {
            QPointF a = stroke.points[i], b = stroke.points[i + 1];
            if (vertical) { // the probe x = at.x; measure along y
                a = a.transposed();
                b = b.transposed();
            }
            const double probe = vertical ? at.x() : at.y();
            const double centre = vertical ? at.y() : at.x();
            // Lines running along the probe (the origin's own meridian or
            // parallel, on it to the precision of the file) are not across it.
            if ((a.y() - probe) * (b.y() - probe) > 0
                || std::abs(a.y() - b.y()) < std::abs(a.x() - b.x()))
                continue;
            const double x = a.x() + (b.x() - a.x()) * (probe - a.y()) / (b.y() - a.y());
            if (std::abs(x - centre) <= reach)
                found.push_back(x);
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end(),
                            [](double p, double q) { return std::abs(p - q) < 0.01; }),
                found.end());
    return found;
}

double nearestApart(const std::vector<double>& positions)
{
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < positions.size(); ++i)
        nearest = std::min(nearest, positions[i] - positions[i - 1]);
    return nearest;
}

} // namespace

void TestChartCommands::printedGridKeepsItsLinesApart_data()
{
    QTest::addColumn<bool>("fit");
    // On the 120-degree A4 chart a degree of arc is 277 / 120 = 2.31 mm
    // along the meridian, 1.89 mm across it at the origin's 35 degrees of
    // latitude; 10' lines are a sixth of that.
    QTest::addColumn<double>("alongMm");
    QTest::addColumn<double>("acrossMm");
    QTest::newRow("fitted: 1-degree lines, no 10' lines") << true << 2.31 << 1.89;
    QTest::newRow("clear: every 10' line") << false << 2.31 / 6 << 1.89 / 6;
}

void TestChartCommands::printedGridKeepsItsLinesApart()
{
    // The 120-degree chart with the 1-degree grid and 10' lines, printed
    // into a real PDF file and measured there about the origin, in the
    // middle of the printable area.
    QFETCH(bool, fit);
    QFETCH(double, alongMm);
    QFETCH(double, acrossMm);
    setting& settings = window<setting>();
    // Nothing but the graticule near the origin.
    for (QCheckBox* box : {settings.ckapt, settings.ckvor, settings.ckbasemap, settings.Ckscale})
        setCheckBoxValue(*box, 0);
    setCheckBoxValue(*settings.ckfitgrid, fit ? 1 : 0);
    settings.Olineint[0]->click();
    settings.Oauxdiv[3]->click();
    chartState.heightDeg = 120;
    chartState.widthDeg = 120 * 190 / 277.0;
    chartcommands_testing::setSurfaceMaker(nullptr);
    const QString path =
        QDir(m_dir.path()).absoluteFilePath(fit ? "grid-fitted.pdf" : "grid-as-chosen.pdf");
    QFile::remove(path);
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(path);
    press(window<navimap>().Cdrawprinter);

    const PdfPage page = pdfPage(path);
    QCOMPARE(page.paper.toSize(), QSize(210, 297));
    const QPointF origin(10 + 190 / 2.0, 10 + 277 / 2.0);
    const std::vector<double> along = linesAcross(page, origin, 5, true);
    const std::vector<double> across = linesAcross(page, origin, 5, false);
    QVERIFY(along.size() >= 4 && across.size() >= 4);

    QVERIFY2(std::abs(nearestApart(along) - alongMm) < 0.05,
             qPrintable(QString::number(nearestApart(along))));
    QVERIFY2(std::abs(nearestApart(across) - acrossMm) < 0.05,
             qPrintable(QString::number(nearestApart(across))));
    if (fit)
        QVERIFY(nearestApart(along) >= 1.5 && nearestApart(across) >= 1.5);
    // The dotted strokes are the auxiliary lines.
    const bool dotted = std::any_of(page.strokes.begin(), page.strokes.end(),
                                    [](const PdfPage::Stroke& s) { return !s.dashes.isEmpty(); });
    QCOMPARE(dotted, !fit);
}

void TestChartCommands::realPrintIntoPdf_data()
{
    QTest::addColumn<bool>("scaleDraw");
    QTest::newRow("Scale draw ticked") << true;
    QTest::newRow("Scale draw clear") << false;
}

void TestChartCommands::realPrintIntoPdf()
{
    QFETCH(bool, scaleDraw);
    chartcommands_testing::setSurfaceMaker(nullptr);
    setCheckBoxValue(*window<setting>().Ckscale, scaleDraw ? 1 : 0);
    const QString path = QDir(m_dir.path())
                             .absoluteFilePath(scaleDraw ? QStringLiteral("ticked.pdf")
                                                         : QStringLiteral("clear.pdf"));
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(path);

    press(window<navimap>().Cdrawprinter);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(file.size() > 1000);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text,
             "The chart was written to the file\n" + QDir::toNativeSeparators(path));
    const QStringList lines = pdfText(path).split(u'\n');
    QVERIFY(lines.contains("35"));
    QVERIFY(lines.contains("Haneda"));
    for (const QString& text : SCALE_BAR_TEXTS)
        QVERIFY2(lines.contains(text) == scaleDraw, qPrintable(text));
}

void TestChartCommands::printedChartReadsOnPaper_data()
{
    QTest::addColumn<double>("heightDeg");
    QTest::addColumn<int>("auxDivision");
    QTest::addColumn<int>("atLeast"); // values written
    QTest::newRow("10 degrees, 10-minute auxiliary lines") << 10.0 << 6 << 30;
    QTest::newRow("120 degrees, 1-degree grid") << 120.0 << 1 << 150;
}

void TestChartCommands::printedChartReadsOnPaper()
{
    QFETCH(double, heightDeg);
    QFETCH(int, auxDivision);
    QFETCH(int, atLeast);
    chartcommands_testing::setSurfaceMaker(nullptr);
    chartState.heightDeg = heightDeg;
    chartState.widthDeg = heightDeg * 190 / 277;
    chartState.gridStepDeg = 1;
    chartState.auxDivision = static_cast<std::int16_t>(auxDivision);
    // The graticule and the scale bar alone: the base map's lines cross them.
    window<setting>().ckbasemap->setChecked(false);
    const QString path =
        QDir(m_dir.path()).absoluteFilePath(QStringLiteral("chart-%1.pdf").arg(heightDeg));
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(path);
    press(window<navimap>().Cdrawprinter);

    const PdfPage page = pdfPage(path);
    QVERIFY(page.strokes.size() > 2);
    // Every line at least 0.08 mm wide: a 300-dpi printer's pixel, whatever
    // the resolution the page was made at.
    double thinnest = 1e9;
    bool dotted = false;
    for (const PdfPage::Stroke& stroke : page.strokes) {
        thinnest = std::min(thinnest, stroke.width);
        if (stroke.dashes.isEmpty())
            continue;
        dotted = true;
        for (const double length : stroke.dashes)
            QVERIFY2(qAbs(length - 25.4 / 300) < 1e-3, qPrintable(QString::number(length)));
    }
    QVERIFY2(thinnest >= 0.08, qPrintable(QString::number(thinnest)));
    QCOMPARE(dotted, auxDivision > 1);
    // The scale bar, 10 mm from the corner of the printable area (10 mm
    // margins), at least 0.3 mm thick.
    const QRectF barPlace(19.5, 18.5, 11, 3);
    int barStrokes = 0;
    for (const PdfPage::Stroke& stroke : page.strokes)
        if (barPlace.contains(stroke.bounds)) {
            ++barStrokes;
            QVERIFY2(stroke.width >= 0.3, qPrintable(QString::number(stroke.width)));
        }
    QVERIFY(barStrokes >= 1);

    // The values' opaque boxes: none over another, none outside the
    // printable area.
    const std::vector<QRectF>& boxes = page.whiteBoxes;
    QVERIFY2(int(boxes.size()) >= atLeast, qPrintable(QString::number(boxes.size())));
    const QRectF printable = QRectF(10, 10, 190, 277).adjusted(-0.3, -0.3, 0.3, 0.3);
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        QVERIFY2(printable.contains(boxes[a]),
                 qPrintable(QStringLiteral("%1, %2").arg(boxes[a].x()).arg(boxes[a].y())));
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            const QRectF common = boxes[a].intersected(boxes[b]);
            QVERIFY2(common.width() < 1e-3 || common.height() < 1e-3,
                     qPrintable(QStringLiteral("%1, %2").arg(boxes[a].x()).arg(boxes[a].y())));
        }
    }
}

void TestChartCommands::noPrinterWritesNumberedPdfFiles()
{
    chartcommands_testing::setSurfaceMaker(nullptr);
    // A PDF printer without a file is what a machine without print queue
    // gives.
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(QString());
    const QString first = QDir::current().absoluteFilePath("kartovo-chart.pdf");
    const QString second = QDir::current().absoluteFilePath("kartovo-chart-2.pdf");
    QFile::remove(first);
    QFile::remove(second);

    press(window<navimap>().Cdrawprinter);
    press(window<navimap>().Cdrawprinter);

    QVERIFY(QFileInfo(first).size() > 1000);
    QVERIFY(QFileInfo(second).size() > 1000);
    QVERIFY(pdfText(second).split(u'\n').contains(" km"));
    QCOMPARE(m_dialogs->messages.size(), 2);
    QVERIFY(m_dialogs->messages[0].text.contains(QDir::toNativeSeparators(first)));
    QVERIFY(m_dialogs->messages[1].text.contains(QDir::toNativeSeparators(second)));
    // The printer is given back as it was, page and all.
    QCOMPARE(printer().outputFileName(), QString());
    readPageMetrics();
    QCOMPARE(chartState.page.heightMm, 277.0);
    QCOMPARE(chartState.page.widthMm, 190.0);
    QCOMPARE(buttonStates(), (QList<bool>{true, true, true, true, true, true, true}));
}

void TestChartCommands::printThatCannotStartIsReported()
{
    chartcommands_testing::setSurfaceMaker(nullptr);
    printer().setOutputFormat(QPrinter::PdfFormat);
    const QString folder = QDir(m_dir.path()).absoluteFilePath("no/such/folder");
    printer().setOutputFileName(folder + "/x.pdf");
    press(window<navimap>().Cdrawprinter);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text,
             QStringLiteral("The chart was not printed: the file\n%1/x.pdf\ncannot be created in "
                            "the folder %1:\nNo such file or directory.")
                 .arg(QDir::toNativeSeparators(folder)));
    QCOMPARE(buttonStates(), (QList<bool>{true, true, true, true, true, true, true}));
}

// A page that outgrows what the file may hold (a full disk gives the same
// failure with its own reason) is reported as not printed, with the file and
// the reason, and leaves no file: neither a part of a page under the name nor
// the temporary file beside it.
void TestChartCommands::printThatCannotBeWrittenWholeLeavesNoFile_data()
{
    QTest::addColumn<QString>("chosenFile"); // empty: no printer
    QTest::newRow("no printer") << QString();
    QTest::newRow("file chosen as output") << QStringLiteral("chart.pdf");
}

void TestChartCommands::printThatCannotBeWrittenWholeLeavesNoFile()
{
    QFETCH(QString, chosenFile);
    chartcommands_testing::setSurfaceMaker(nullptr);
    const OwnFolder folder(QStringLiteral("limited-") + QTest::currentDataTag());
    QVERIFY(folder.entered());
    const QString path =
        QDir::current().absoluteFilePath(chosenFile.isEmpty() ? "kartovo-chart.pdf" : chosenFile);
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(chosenFile.isEmpty() ? QString() : path);
    {
        const FileSizeLimit limit(512);
        QVERIFY(limit.set());
        press(window<navimap>().Cdrawprinter);
    }
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text,
             "The chart was not printed: writing the file\n" + QDir::toNativeSeparators(path)
                 + "\nfailed: File too large.\nNo part of the page was kept.");
    QCOMPARE(filesHere(), QStringList());
    QCOMPARE(buttonStates(), (QList<bool>{true, true, true, true, true, true, true}));

    // Once the file may grow again, the same Print writes the page.
    press(window<navimap>().Cdrawprinter);
    QCOMPARE(m_dialogs->messages.size(), 2);
    QVERIFY(m_dialogs->messages[1].text.endsWith("written to the file\n"
                                                 + QDir::toNativeSeparators(path)));
    QVERIFY(pdfText(path).split(u'\n').contains("Haneda"));
}

// A link standing at the page's name, even one that leads nowhere, takes the
// name as a file would: the page goes to the next number, and nothing is
// written where the link points.
void TestChartCommands::pageNeverGoesThroughALink_data()
{
    QTest::addColumn<QString>("chosenFile"); // empty: no printer
    QTest::addColumn<bool>("dangling");
    QTest::newRow("no printer, link to a missing file") << QString() << true;
    QTest::newRow("no printer, link to a file") << QString() << false;
    QTest::newRow("file chosen, link to a missing file") << QStringLiteral("chart.pdf") << true;
    QTest::newRow("file chosen, link to a file") << QStringLiteral("chart.pdf") << false;
}

void TestChartCommands::pageNeverGoesThroughALink()
{
    QFETCH(QString, chosenFile);
    QFETCH(bool, dangling);
    chartcommands_testing::setSurfaceMaker(nullptr);
    const OwnFolder outside(QStringLiteral("outside-") + QTest::currentDataTag());
    QVERIFY(outside.entered());
    const QString elsewhere = QDir::current().absoluteFilePath("elsewhere.pdf");
    if (!dangling)
        QVERIFY(QFile(elsewhere).open(QIODevice::WriteOnly));
    const OwnFolder folder(QStringLiteral("here"));
    QVERIFY(folder.entered());
    const QString name = chosenFile.isEmpty() ? QStringLiteral("kartovo-chart") : "chart";
    QVERIFY(QFile::link(elsewhere, name + ".pdf"));
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(
        chosenFile.isEmpty() ? QString() : QDir::current().absoluteFilePath(chosenFile));
    press(window<navimap>().Cdrawprinter);

    const QString written = QDir::current().absoluteFilePath(name + "-2.pdf");
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages[0].text.endsWith("written to the file\n"
                                                  + QDir::toNativeSeparators(written)),
             qPrintable(m_dialogs->messages[0].text));
    QVERIFY(pdfText(written).split(u'\n').contains("Haneda"));
    QCOMPARE(QFileInfo(name + ".pdf").symLinkTarget(), elsewhere);
    QCOMPARE(QFileInfo::exists(elsewhere), !dangling);
    QCOMPARE(QFileInfo(elsewhere).size(), qint64(0));
    QCOMPARE(filesHere(), (QStringList{name + "-2.pdf", name + ".pdf"}));
}

void TestChartCommands::currentFolderWithoutWriteRightIsNamed()
{
    chartcommands_testing::setSurfaceMaker(nullptr);
    const OwnFolder folder(QStringLiteral("read-only"));
    QVERIFY(folder.entered());
    QFile::Permissions permissions =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser;
    QVERIFY(QFile::setPermissions(QDir::currentPath(), permissions));
    QFile probe(QStringLiteral("probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(QDir::currentPath(), permissions | QFile::WriteOwner);
        QSKIP("this user may write into a folder without write right");
    }
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(QString());
    press(window<navimap>().Cdrawprinter);
    QFile::setPermissions(QDir::currentPath(), permissions | QFile::WriteOwner);

    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text,
             "No printer is installed, and the chart could not be written to the current "
             "folder\n"
                 + QDir::toNativeSeparators(QDir::currentPath())
                 + ":\nPermission denied.\nThe chart was not printed.");
    QCOMPARE(filesHere(), QStringList());
}

// "Printer setup" sets the printer up and prints nothing; the printer, paper
// and orientation chosen there are what Print uses, and a file chosen as the
// output is named at every Print, each page in a file of its own.
void TestChartCommands::printerSetupPrintsNothingAndItsFileIsReportedAtPrint()
{
    chartcommands_testing::setSurfaceMaker(nullptr);
    const OwnFolder folder(QStringLiteral("set-up"));
    QVERIFY(folder.entered());
    const QString chosen = QDir::current().absoluteFilePath("chosen.pdf");
    m_dialogs->printerChoices = [&chosen](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(chosen);
        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setPageOrientation(QPageLayout::Landscape);
    };
    setting& settings = window<setting>();
    showWindow(settings);
    ActivationDispatcher::instance().activate(settings);
    QTest::mouseClick(settings.Command1, Qt::LeftButton);
    QCOMPARE(m_dialogs->printerSetups, 1);
    QCOMPARE(filesHere(), QStringList());
    QVERIFY(m_dialogs->messages.isEmpty());

    press(window<navimap>().Cdrawprinter);
    press(window<navimap>().Cdrawprinter);
    const QString second = QDir::current().absoluteFilePath("chosen-2.pdf");
    QCOMPARE(filesHere(), (QStringList{"chosen-2.pdf", "chosen.pdf"}));
    QCOMPARE(m_dialogs->messages.size(), 2);
    QCOMPARE(m_dialogs->messages[0].text,
             "The chart was written to the file\n" + QDir::toNativeSeparators(chosen));
    QCOMPARE(m_dialogs->messages[1].text,
             "The chart was written to the file\n" + QDir::toNativeSeparators(second));
    // A5 landscape: 210 x 148 mm, in points.
    for (const QString& page : {chosen, second}) {
        const QSizeF size = mediaBox(page);
        QVERIFY2(qAbs(size.width() - 595) <= 1 && qAbs(size.height() - 420) <= 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        QVERIFY(pdfText(page).split(u'\n').contains("Haneda"));
    }
    QCOMPARE(printer().outputFileName(), chosen);
}

QTEST_MAIN(TestChartCommands)
#include "test_chartcommands.moc"
