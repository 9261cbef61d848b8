#include "render/chartcommands.h"

#include "render/drawbox.h"
#include "render/drawsettings.h"
#include "render/graticule.h"
#include "render/navaidplot.h"
#include "render/paintersurface.h"
#include "render/scalebar.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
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
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <optional>

namespace {

constexpr double TWIPS_PER_PAGE_MM = 20; // a millimetre of the page is a point on the screen

chartcommands_testing::SurfaceMaker surfaceMaker;

std::shared_ptr<DrawingSurface> makeSurface(QPrinter& printer, const QFont& font)
{
    if (surfaceMaker)
        return surfaceMaker(printer, QRect(0, 0, printer.width(), printer.height()), font);
    return std::make_shared<PainterSurface>(printer, font);
}

std::shared_ptr<DrawingSurface> makeSurface(QImage& image, const QRect& area, const QFont& font)
{
    if (surfaceMaker)
        return surfaceMaker(image, area, font);
    return std::make_shared<PainterSurface>(image, area, font);
}

bool surfaceReady(const DrawingSurface& surface)
{
    const auto* painter = dynamic_cast<const PainterSurface*>(&surface);
    return !painter || painter->isActive();
}

// Where the machine has no printer (no print queue, or a PDF printer without
// a file), the page goes to a fresh PDF file in the current directory. The
// printer gets its own output back afterwards.
class PrintTarget
{
public:
    explicit PrintTarget(QPrinter& printer)
        : m_printer(printer)
        , m_format(printer.outputFormat())
        , m_fileName(printer.outputFileName())
    {
        const bool noQueue =
            m_format == QPrinter::NativeFormat && QPrinterInfo::availablePrinters().isEmpty();
        const bool pdfWithoutFile = m_format == QPrinter::PdfFormat && m_fileName.isEmpty();
        if (noQueue || pdfWithoutFile) {
            m_fallback = fallbackPdfPath();
            if (noQueue)
                m_printer.setOutputFormat(QPrinter::PdfFormat);
            m_printer.setOutputFileName(m_fallback);
        }
    }
    ~PrintTarget()
    {
        if (m_fallback.isEmpty())
            return;
        m_printer.setOutputFileName(m_fileName);
        if (m_printer.outputFormat() != m_format)
            m_printer.setOutputFormat(m_format);
    }
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    // The PDF file written instead of printing; empty when printing.
    QString fallbackFile() const { return m_fallback; }

private:
    QPrinter& m_printer;
    QPrinter::OutputFormat m_format;
    QString m_fileName;
    QString m_fallback;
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

void computePrintScale()
{
    double pageHeightMm = printer().pageLayout().paintRect(QPageLayout::Millimeter).height();
    if (!(pageHeightMm > 0)) {
        // A printer that reports no page: the page last measured, never 0.
        readPageMetrics();
        pageHeightMm = chartState.pageHeightMm;
    }
    chartState.printScale = chartState.heightDeg / pageHeightMm;
}

void drawChart(DrawingSurface& surface, const ChartFrame& frame, bool onPaper)
{
    // Values blank out the lines under them; labels of navaids do not.
    surface.setFontTransparent(false);
    drawGraticule(surface, frame);
    surface.setFontTransparent(true);
    drawNavaids(surface, frame);
    if (onPaper && scaleBarSetting())
        drawScaleBar(surface);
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
        box.takePageSize(chartState.pageWidthMm * TWIPS_PER_PAGE_MM,
                         chartState.pageHeightMm * TWIPS_PER_PAGE_MM);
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
        const QRect area =
            chartArea(canvas.size(), chartState.pageWidthMm, chartState.pageHeightMm);
        const std::shared_ptr<DrawingSurface> surface =
            makeSurface(canvas, area, box.drawingFont());
        surface->cls();
        chartState.chartFont = surface->font();
        const ChartFrame frame = computeFrame();
        const bool onScale =
            setDrawBoxScale(*surface, frame, chartState.heightDeg, chartState.widthDeg);
        computePrintScale();
        // A range without a size to show (from a damaged settings file) leaves
        // the window blank rather than draw the chart on some other scale.
        if (onScale)
            drawChart(*surface, frame, false);
        box.setDrawingFont(surface->font());
    }
    box.setImage(canvas);
    drawing = false;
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
    QString writtenTo;
    bool failed = false;
    {
        DrawingButtonsLock lock(bar);
        QPrinter& paper = printer();
        PrintTarget target(paper);
        const std::shared_ptr<DrawingSurface> surface = makeSurface(paper, QFont());
        if (!surfaceReady(*surface)) {
            failed = true;
        } else {
            chartState.chartFont = surface->font();
            computePrintScale();
            const ChartFrame frame = computeFrame();
            const bool onScale = setPrinterScale(*surface, frame);
            const Hourglass hourglass(bar);
            chartState.chartFont.setPointSize(6);
            surface->setFont(chartState.chartFont);
            // As on the screen, a range without a size to show gives a blank page.
            if (onScale)
                drawChart(*surface, frame, true);
            surface->endDoc();
            writtenTo = target.fallbackFile();
        }
    }
    if (failed)
        dialogs().message(&bar, QStringLiteral("The chart could not be printed."),
                          QStringLiteral("Print"));
    else if (!writtenTo.isEmpty())
        dialogs().message(&bar,
                          QStringLiteral("No printer is installed. The chart was written to "
                                         "the file\n%1")
                              .arg(QDir::toNativeSeparators(writtenTo)),
                          QStringLiteral("Print"));
}

QString fallbackPdfPath()
{
    const QDir here = QDir::current();
    QString path = here.absoluteFilePath(QStringLiteral("kartovo-chart.pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = here.absoluteFilePath(QStringLiteral("kartovo-chart-%1.pdf").arg(n));
    return path;
}

namespace chartcommands_testing {

void setSurfaceMaker(SurfaceMaker maker)
{
    surfaceMaker = std::move(maker);
}

} // namespace chartcommands_testing
