#include "render/chartcommands.h"

#include "entry/setting.h"
#include "navdata/picklist.h"
#include "render/basemapdata.h"
#include "render/chartdrawing.h"
#include "render/drawbox.h"
#include "render/magneticmodel.h"
#include "render/paintersurface.h"
#include "render/printqueue.h"
#include "render/projectiontable.h"
#include "render/routedrawing.h"
#include "render/svgwriter.h"
#include "render/titleblock.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/datafolder.h"
#include "shell/dialogs.h"
#include "shell/hourglass.h"
#include "shell/navimap.h"
#include "shell/printer.h"
#include "shell/twips.h"
#include "shell/windowregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr double TWIPS_PER_PAGE_MM = 20; // a millimetre of the page is a point on the screen

chartcommands_testing::SurfaceMaker surfaceMaker;

// The printer, or the PDF file that takes its page.
std::shared_ptr<DrawingSurface> makeSurface(QPagedPaintDevice& page, const QFont& font)
{
    if (surfaceMaker)
        return surfaceMaker(page, QRect(0, 0, page.width(), page.height()), font);
    return std::make_shared<PainterSurface>(page, font);
}

std::shared_ptr<DrawingSurface> makeSurface(QImage& image, const QRect& area, const QFont& font)
{
    if (surfaceMaker)
        return surfaceMaker(image, area, font);
    return std::make_shared<PainterSurface>(image, area, font);
}

// The cells of each kind's picked positions, airports, VORs and NDBs, made
// at the first drawing that uses them after the picked list changed, and
// kept for the drawings after it (every redraw of a resized Draw Box).
std::array<NavaidCellCache, 3> pickedCells;

// A pick-list window's picked entries, read where they stand.
class PickedEntries final : public NavaidSource
{
public:
    PickedEntries(const PickListWindow& window, NavaidCellCache& cells)
        : m_window(window)
        , m_cells(cells)
    {}
    int count() const override { return m_window.pickedCount(); }
    QString label(int i) const override { return m_window.pickedLabel(i); }
    std::span<const double> latitudes() const override { return m_window.pickedLatitudes(); }
    std::span<const double> longitudes() const override { return m_window.pickedLongitudes(); }
    const NavaidCells* cells() const override
    {
        if (count() == 0) {
            m_cells.release();
            return nullptr;
        }
        return &m_cells.cells(latitudes(), longitudes(), m_window.pickedPositionsMark());
    }

private:
    const PickListWindow& m_window;
    NavaidCellCache& m_cells;
};

// The chart model as the windows hold it now. The draw-settings window is
// loaded first: what the settings load left for it while it was not loaded
// goes into the model as the window takes it.
const ChartSettings& currentChart()
{
    return currentChartSettings();
}

// Why the base map could not be read, once per run: told after the drawing
// that went without it (a message during the drawing would stop it).
QString baseMapFailure;
bool baseMapFailureTold = false;
// The base map's file when a test names one.
QString baseMapFileOverride;

// The base map's data when the model draws it; read at its first use.
const BaseMapData* baseMapFor(const ChartSettings& chart)
{
    if (!chart.baseMap)
        return nullptr;
    QString error;
    const QString path = baseMapFileOverride.isEmpty() ? dataFile(QLatin1String(BASE_MAP_FILE_NAME))
                                                       : baseMapFileOverride;
    const BaseMapData* data = loadedBaseMap(path, &error);
    if (!data && !baseMapFailureTold)
        baseMapFailure = error;
    return data;
}

void tellBaseMapFailure()
{
    if (baseMapFailure.isEmpty())
        return;
    const QString text =
        QStringLiteral("The base map could not be read, and the chart is drawn without it:\n%1")
            .arg(baseMapFailure);
    baseMapFailure.clear();
    baseMapFailureTold = true;
    dialogs().message(&window<navimap>(), text, QStringLiteral("Base map"));
}

// The chart on a surface whose user scale shows the frame, with the picked
// lists of the three pick-list windows; the run's font object takes the
// size the drawing leaves.
void drawCurrentChart(DrawingSurface& surface, const ChartFrame& frame, const ChartSettings& chart,
                      bool onPaper, std::vector<DrawnSymbol>* drawnSymbols = nullptr)
{
    const PickedEntries airports(window<airportlist>(), pickedCells[0]);
    const PickedEntries vors(window<vorlist>(), pickedCells[1]);
    const PickedEntries ndbs(window<ndblist>(), pickedCells[2]);
    const ChartContent content{projectionTable(),
                               {&airports, &vors, &ndbs},
                               drawnSymbols,
                               baseMapFor(chart),
                               shippedMagneticModel()};
    chartState.chartFont = drawChart(surface, frame, chart, content, chartState.chartFont, onPaper);
}

bool surfaceReady(const DrawingSurface& surface)
{
    const auto* painter = dynamic_cast<const PainterSurface*>(&surface);
    return !painter || painter->isActive();
}

bool documentEnded(const DrawingSurface& surface)
{
    const auto* painter = dynamic_cast<const PainterSurface*>(&surface);
    return !painter || painter->documentEnded();
}

// Whether a name is taken: by a file, or by a link, also one that leads
// nowhere (a page written through it would land where the link points).
bool nameTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The first of `path`, <name>-2.<suffix>, <name>-3.<suffix>, ... that is not
// taken, so that a page never takes the place of an earlier one.
QString freePath(const QString& path)
{
    if (!nameTaken(path))
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString stem = info.dir().absoluteFilePath(info.completeBaseName());
    QString numbered;
    for (int n = 2;; ++n) {
        numbered = QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(suffix);
        if (!nameTaken(numbered))
            return numbered;
    }
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The bytes of a page go to its file whole or fail with the system's reason.
// The PDF writer does not look at what its writes return, and a file takes
// a write only in part when the disk fills up or the file reaches its size
// limit: the rest is written again, which then fails with the reason (disk
// full, file too large), and the failure is kept for the end of the page.
// Buffered, a failure would only show in the last flush, without a reason,
// and the file would be put in place cut short.
class PageBytes final : public QIODevice
{
public:
    explicit PageBytes(QSaveFile& file)
        : m_file(file)
    {
        open(QIODevice::WriteOnly);
    }

    // The reason the first failed write gave; empty while all went out.
    QString failure() const { return m_failure; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (!m_failure.isEmpty())
            return -1;
        for (qint64 written = 0; written < length;) {
            const qint64 n = m_file.write(data + written, length - written);
            if (n <= 0) {
                m_failure = m_file.errorString();
                return -1;
            }
            written += n;
        }
        return length;
    }

private:
    QSaveFile& m_file;
    QString m_failure;
};

// Where a Print sends its page: the printer's queue, or a PDF file where the
// machine has no print queue (a fresh file in the current directory) or where
// a file was chosen as the output in "Printer setup" (that file, or the next
// free number beside it when an earlier page is there). A file is written
// beside its name and put in place only once the whole page is written, so a
// full disk or a refused write never leaves part of a page under the name.
// The printer itself is left as it is; the file takes its page layout and
// resolution.
class PrintTarget
{
public:
    explicit PrintTarget(QPrinter& printer)
        : m_printer(printer)
    {
        const QPrinter::OutputFormat format = printer.outputFormat();
        if (format == QPrinter::NativeFormat && !QPrinterInfo::availablePrinters().isEmpty()) {
            // A queue that takes no jobs would swallow the page without a
            // word; a stopped one keeps it until it is started again.
            const PrintQueueState queue = printQueueState(printer.printerName());
            const QString why =
                queue.reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(queue.reason);
            if (queue.refusesJobs)
                m_report = QStringLiteral("The chart was not printed: the printer %1 does not "
                                          "take jobs now%2.")
                               .arg(printer.printerName(), why);
            m_queueStopped = queue.stopped;
            return;
        }
        const QString chosen = format == QPrinter::PdfFormat ? printer.outputFileName() : QString();
        m_noPrinter = chosen.isEmpty();
        m_path = m_noPrinter ? fallbackPdfPath() : freePath(QFileInfo(chosen).absoluteFilePath());
        // The page is put under a hidden name of its own first, and from there
        // under its real name by a rename that never replaces a name: not a
        // file, and not a link that another program put there meanwhile.
        const QFileInfo target(m_path);
        do
            m_staging = target.dir().absoluteFilePath(
                QStringLiteral(".%1.%2.part")
                    .arg(target.fileName())
                    .arg(QRandomGenerator::global()->generate64(), 16, 16, QChar(u'0')));
        while (nameTaken(m_staging));
        m_file = std::make_unique<QSaveFile>(m_staging);
        m_file->setDirectWriteFallback(false);
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const QString folder = shown(QFileInfo(m_path).absolutePath());
            m_report = m_noPrinter
                           ? QStringLiteral("No printer is installed, and the chart could not be "
                                            "written to the current folder\n%1:\n%2.\nThe chart "
                                            "was not printed.")
                                 .arg(folder, m_file->errorString())
                           : QStringLiteral("The chart was not printed: the file\n%1\ncannot be "
                                            "created in the folder %2:\n%3.")
                                 .arg(shown(m_path), folder, m_file->errorString());
            m_file.reset();
            return;
        }
        m_bytes = std::make_unique<PageBytes>(*m_file);
        m_writer = std::make_unique<QPdfWriter>(m_bytes.get());
        m_writer->setPageLayout(printer.pageLayout());
        m_writer->setResolution(printer.resolution());
        m_writer->setCreator(printer.creator());
        m_writer->setTitle(printer.docName());
    }
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    // The device to draw the page on; nullptr when there is none (the file
    // cannot be created): the report says why.
    QPagedPaintDevice* device()
    {
        if (!m_report.isEmpty())
            return nullptr;
        if (m_writer)
            return m_writer.get();
        return &m_printer;
    }

    // Painting could not begin on the device.
    void notStarted()
    {
        m_report = m_file ? QStringLiteral("The chart was not printed: the file\n%1\ncould not "
                                           "be started.")
                                .arg(shown(m_path))
                          : QStringLiteral("The chart was not printed: the printer %1 could not "
                                           "start the page.")
                                .arg(m_printer.printerName());
        if (m_file)
            m_file->cancelWriting();
    }

    // After the document was ended (`ended`: the device took its end): the
    // file is put in place, or the failure is reported.
    void finish(bool ended)
    {
        if (!m_file) {
            const QPrinter::PrinterState state = m_printer.printerState();
            const QString refusal = lastPrintJobRefusal();
            if (!ended || state == QPrinter::Error || state == QPrinter::Aborted)
                m_report = QStringLiteral("The chart was not printed: the printer %1 reported "
                                          "an error at the end of the page.")
                               .arg(m_printer.printerName());
            else if (!refusal.isEmpty())
                m_report = QStringLiteral("The chart was not printed: the printer %1 refused "
                                          "the page: %2.")
                               .arg(m_printer.printerName(), refusal);
            else if (m_queueStopped)
                m_report = QStringLiteral("The printer %1 is stopped: the chart waits in its "
                                          "queue until the printer is started again.")
                               .arg(m_printer.printerName());
            return;
        }
        QString reason;
        if (!ended)
            reason = QStringLiteral("the page could not be ended");
        else if (!m_bytes->failure().isEmpty())
            reason = m_bytes->failure();
        else if (m_file->pos() == 0)
            reason = QStringLiteral("nothing was drawn on the page");
        if (reason.isEmpty() && m_file->commit()) {
            reason = putInPlace();
            if (!reason.isEmpty()) {
                m_report = QStringLiteral("The chart was not printed: writing the file\n%1\n"
                                          "failed: %2.\nNo part of the page was kept.")
                               .arg(shown(m_path), reason);
                return;
            }
            m_report =
                m_noPrinter
                    ? QStringLiteral("No printer is installed. The chart was "
                                     "written to the file\n%1")
                          .arg(shown(m_path))
                    : QStringLiteral("The chart was written to the file\n%1").arg(shown(m_path));
            return;
        }
        if (reason.isEmpty())
            reason = m_file->errorString(); // the commit took nothing in place
        else
            m_file->cancelWriting();
        m_report = QStringLiteral("The chart was not printed: writing the file\n%1\nfailed: "
                                  "%2.\nNo part of the page was kept.")
                       .arg(shown(m_path), reason);
    }

    // What the user is told: where the page was written or why it was not
    // printed; empty when the page went to the printer.
    QString report() const { return m_report; }

private:
    // Moves the written page from its hidden name to the first free name, or
    // says why not; the hidden file is gone either way.
    QString putInPlace()
    {
        const QByteArray from = QFile::encodeName(m_staging);
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const QByteArray to = QFile::encodeName(m_path);
            int done =
                ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
            if (done != 0 && (errno == EINVAL || errno == ENOSYS)) {
                // A file system without that rename: a second name made for
                // the file fails as well where the name is taken.
                done = ::link(from.constData(), to.constData());
                if (done == 0)
                    ::unlink(from.constData());
            }
            if (done == 0)
                return {};
            if (errno != EEXIST)
                break;
            // Taken meanwhile: the next number.
            m_path = freePath(m_path);
        }
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(from.constData());
        return reason;
    }

    QPrinter& m_printer;
    bool m_noPrinter = false;
    bool m_queueStopped = false;
    QString m_path;
    QString m_staging; // the hidden name the page is written under first
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<PageBytes> m_bytes;
    std::unique_ptr<QPdfWriter> m_writer;
    QString m_report;
};

// The chart's place in a window's client area: the largest rectangle of the
// page's proportions it holds, centred, so that the frame is never stretched.
QRect chartArea(QSize client, double pageWidthMm, double pageHeightMm)
{
    if (!(pageWidthMm > 0) || !(pageHeightMm > 0) || client.isEmpty())
        return QRect(QPoint(0, 0), client.expandedTo(QSize(1, 1)));
    const double pixelsPerMm =
        std::min(client.width() / pageWidthMm, client.height() / pageHeightMm);
    const QSize size(std::clamp(qRound(pageWidthMm * pixelsPerMm), 1, client.width()),
                     std::clamp(qRound(pageHeightMm * pixelsPerMm), 1, client.height()));
    return QRect(QPoint((client.width() - size.width()) / 2, (client.height() - size.height()) / 2),
                 size);
}

QImage blankImage(QSize size, const QWidget& window)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // Points in the image are the window's points.
    const int dotsPerMeterX = qRound(window.logicalDpiX() / 0.0254);
    const int dotsPerMeterY = qRound(window.logicalDpiY() / 0.0254);
    image.setDotsPerMeterX(dotsPerMeterX);
    image.setDotsPerMeterY(dotsPerMeterY);
    image.fill(Qt::white);
    return image;
}

} // namespace

double drawBoxDegreePixels(const ChartSettings& chart)
{
    // A Draw Box on the screen keeps its size for the next drawing; one not
    // shown opens at the page's size, or at the user's from an earlier run.
    // Before the window exists its frame is not known: the page's size
    // stands for its client area then.
    QSize client(twipsToPixels(chart.page.widthMm * TWIPS_PER_PAGE_MM),
                 twipsToPixels(chart.page.heightMm * TWIPS_PER_PAGE_MM));
    if (isLoaded<drawbox>()) {
        const drawbox& box = window<drawbox>();
        if (box.isVisible() || box.userSized())
            client = box.size();
    }
    // As the drawing takes it: the chart's width in the window over the
    // range's width.
    const QRect area = chartArea(client, chart.page.widthMm, chart.page.heightMm);
    if (chart.widthDeg > 0)
        return area.width() / chart.widthDeg;
    if (chart.heightDeg > 0)
        return area.height() / chart.heightDeg;
    return 0;
}

void drawBoxSizeChanged()
{
    if (isLoaded<setting>())
        window<setting>().showGridFit();
}

const ChartSettings& currentChartSettings()
{
    window<setting>();
    return chartState;
}

const MagneticModel* shippedMagneticModel()
{
    static const std::optional<MagneticModel> model =
        MagneticModel::load(dataFile(QStringLiteral("wmm2025.cof")));
    return model ? &*model : nullptr;
}

PageMetrics printedPage()
{
    const QRectF page = printer().pageLayout().paintRect(QPageLayout::Millimeter);
    if (page.height() > 0)
        return {page.height(), page.width()};
    // A printer that reports no page: the page last measured, never 0.
    readPageMetrics();
    return chartState.page;
}

void displayCommand()
{
    DrawingButtonsLock lock(window<navimap>());
    drawbox& box = window<drawbox>();
    showWindow(box);
    // The activation draws now, inside the click; the platform's own
    // activation of the window, when it comes, draws nothing more.
    ActivationDispatcher& dispatcher = ActivationDispatcher::instance();
    if (dispatcher.activeWindow() == &box)
        displayChart(box);
    else
        dispatcher.activate(box);
}

namespace {

// The Draw Box's drawing. A Display sizes the window from the page first and
// lets pending window events run once, with the hourglass on the Draw Box
// and on the main bar; a redraw after the user resized the window does
// neither.
void drawOnBox(drawbox& box, bool display)
{
    // An activation or a repaint that comes in the pass over pending events
    // below waits for the drawing under way.
    static bool drawing = false;
    if (drawing)
        return;
    drawing = true;
    QPointer<drawbox> window = &box;

    readPageMetrics();
    std::optional<Hourglass> onBox, onBar;
    if (display) {
        // The window takes the page's proportions: 20 twips a millimetre,
        // unless the user has given it a size of his own.
        box.takePageSize(chartState.page.widthMm * TWIPS_PER_PAGE_MM,
                         chartState.page.heightMm * TWIPS_PER_PAGE_MM);
        // The cleared and resized window shows before the drawing starts.
        box.setImage(blankImage(box.size(), box));
        onBox.emplace(box);
        onBar.emplace(::window<navimap>());
        QCoreApplication::processEvents();
        if (!window) {
            drawing = false;
            return;
        }
    }

    QImage canvas = blankImage(box.size(), box);
    {
        // The model, on the page just measured.
        const ChartSettings& chart = currentChart();
        const QRect area = chartArea(canvas.size(), chart.page.widthMm, chart.page.heightMm);
        const std::shared_ptr<DrawingSurface> surface =
            makeSurface(canvas, area, box.drawingFont());
        surface->cls();
        chartState.chartFont = surface->font();
        const ChartFrame frame = computeFrame(chart);
        const bool onScale = setDrawBoxScale(*surface, frame, chart.heightDeg, chart.widthDeg);
        // A range without a size to show (from a damaged settings file) leaves
        // the window blank rather than draw the chart on some other scale.
        // The symbols drawn, for finding the one under the pointer.
        std::vector<DrawnSymbol> symbols;
        if (onScale)
            drawCurrentChart(*surface, frame, chart, false, &symbols);
        box.setPlacement(onScale
                             ? ChartPlacement{QRectF(area), frame, chart.originLat, chart.originLon}
                             : ChartPlacement{},
                         std::move(symbols));
        box.setDrawingFont(surface->font());
    }
    box.setImage(canvas);
    drawing = false;
    tellBaseMapFailure();
}

} // namespace

void displayChart(drawbox& box)
{
    drawOnBox(box, true);
}

void redrawChart(drawbox& box)
{
    drawOnBox(box, false);
}

void printChart()
{
    navimap& bar = window<navimap>();
    QString report;
    {
        DrawingButtonsLock lock(bar);
        PrintTarget target(printer());
        if (QPagedPaintDevice* device = target.device()) {
            const std::shared_ptr<DrawingSurface> surface = makeSurface(*device, QFont());
            if (!surfaceReady(*surface)) {
                target.notStarted();
            } else {
                chartState.chartFont = surface->font();
                pageMetrics(); // the range gets its width if it had none yet
                ChartSettings chart = currentChart();
                chart.page = printedPage();
                const ChartFrame frame = computeFrame(chart);
                const bool onScale = setPrinterScale(*surface, frame);
                const Hourglass hourglass(bar);
                chartState.chartFont.setPointSize(6);
                surface->setFont(chartState.chartFont);
                // As on the screen, a range without a size to show gives a blank page.
                if (onScale)
                    drawCurrentChart(*surface, frame, chart, true);
                // A route drawn gets its navigation log on a second page.
                if (chart.drawRoute && chart.route.size() >= 2) {
                    const MagneticModel* model = shippedMagneticModel();
                    surface->newPage();
                    drawNavigationLog(*surface, chart, chartRouteLegs(chart, model),
                                      hasMagneticCourses(chart, model));
                }
                surface->endDoc();
                target.finish(documentEnded(*surface));
            }
        }
        report = target.report();
    }
    if (!report.isEmpty())
        dialogs().message(&bar, report, QStringLiteral("Print"));
    tellBaseMapFailure();
}

namespace {

// Print's drawing on a page surface: the chart of the printer's page, its
// values at 6 points. False where the range has no size to show (a blank
// page, as Print gives).
void drawPrintedChart(DrawingSurface& surface)
{
    chartState.chartFont = surface.font();
    ChartSettings chart = currentChart();
    chart.page = printedPage();
    const ChartFrame frame = computeFrame(chart);
    const bool onScale = setPrinterScale(surface, frame);
    chartState.chartFont.setPointSize(6);
    surface.setFont(chartState.chartFont);
    if (onScale)
        drawCurrentChart(surface, frame, chart, true);
}

constexpr double PNG_DPI = 300;

} // namespace

void saveChartCommand(QWidget& parent)
{
    const QString chosen = dialogs().saveChartFile(&parent);
    if (chosen.isEmpty())
        return;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString title = QStringLiteral("Save chart as");
    if (suffix != u"pdf" && suffix != u"svg" && suffix != u"png") {
        dialogs().message(&parent,
                          QStringLiteral("The chart was not saved: the name\n%1\ndoes not end "
                                         "in .pdf, .svg or .png.")
                              .arg(shown(path)),
                          title);
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        dialogs().message(
            &parent,
            QStringLiteral("The chart was not saved: the file\n%1\ncannot be "
                           "created in the folder %2:\n%3.")
                .arg(shown(path), shown(QFileInfo(path).absolutePath()), file.errorString()),
            title);
        return;
    }
    const Hourglass hourglass(parent);
    PageBytes bytes(file);
    QPrinter& page = printer();
    const QPageLayout layout = page.pageLayout();
    QString reason;
    if (suffix == u"pdf") {
        QPdfWriter writer(&bytes);
        writer.setPageLayout(layout);
        writer.setResolution(page.resolution());
        writer.setCreator(page.creator());
        writer.setTitle(page.docName());
        PainterSurface surface(writer, QFont());
        if (!surface.isActive()) {
            reason = QStringLiteral("the page could not be started");
        } else {
            drawPrintedChart(surface);
            surface.endDoc();
            if (!surface.documentEnded())
                reason = QStringLiteral("the page could not be ended");
        }
    } else {
        // The whole paper at 300 dpi, the chart on its printable area.
        const double dotsPerMm = PNG_DPI / 25.4;
        const QRectF paperMm = layout.fullRect(QPageLayout::Millimeter);
        const QRectF areaMm = layout.paintRect(QPageLayout::Millimeter);
        const QSize size(qRound(paperMm.width() * dotsPerMm), qRound(paperMm.height() * dotsPerMm));
        const QRectF area(areaMm.topLeft() * dotsPerMm, areaMm.size() * dotsPerMm);
        if (suffix == u"svg") {
            const std::unique_ptr<QPaintDevice> svg =
                makeSvgWriter(bytes, qRound(PNG_DPI), size, page.docName(), reason);
            if (svg) {
                PainterSurface surface(*svg, area, areaMm.size(), QFont());
                if (!surface.isActive()) {
                    reason = QStringLiteral("the drawing could not be started");
                } else {
                    drawPrintedChart(surface);
                    surface.endDoc();
                }
            }
        } else {
            QImage image(size, QImage::Format_RGB32);
            image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
            image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
            image.fill(Qt::white);
            {
                PainterSurface surface(image, area.toAlignedRect(), QFont());
                drawPrintedChart(surface);
            }
            if (!image.save(&bytes, "PNG") && bytes.failure().isEmpty())
                reason = QStringLiteral("the picture could not be written");
        }
    }
    if (reason.isEmpty())
        reason = bytes.failure();
    if (reason.isEmpty() && file.pos() == 0)
        reason = QStringLiteral("nothing was drawn");
    if (reason.isEmpty() && file.commit()) {
        dialogs().message(&parent,
                          QStringLiteral("The chart was written to the file\n%1").arg(shown(path)),
                          title);
        return;
    }
    if (reason.isEmpty())
        reason = file.errorString();
    else
        file.cancelWriting();
    dialogs().message(&parent,
                      QStringLiteral("The chart was not saved: writing the file\n%1\nfailed: "
                                     "%2.\nThe file was left as it was.")
                          .arg(shown(path), reason),
                      title);
}

QString fallbackPdfPath()
{
    return freePath(QDir::current().absoluteFilePath(QStringLiteral("kartovo-chart.pdf")));
}

namespace chartcommands_testing {

void setSurfaceMaker(SurfaceMaker maker)
{
    surfaceMaker = std::move(maker);
}

void setBaseMapFile(const QString& path)
{
    baseMapFileOverride = path;
    baseMapFailure.clear();
    baseMapFailureTold = false;
}

} // namespace chartcommands_testing
