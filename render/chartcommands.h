#pragma once
// The Display and Print commands: the whole chart on the Draw Box window or on
// the printer page. Both draw the same way: frame, graticule with its edge
// values, navaids; the printed page may also carry the scale bar.

#include "render/chartsettings.h"

#include <QFont>
#include <functional>
#include <memory>

class DrawingSurface;
class MagneticModel;
class QPaintDevice;
class QWidget;
class drawbox;

// Display (Click of "Display"): with the five drawing buttons disabled, shows
// the Draw Box and activates it, which draws the chart before the buttons get
// their states back.
void displayCommand();

// The drawing of an activated Draw Box: set-up for the page, one pass over
// pending window events, then graticule and navaids. The hourglass shows on
// the Draw Box and on the main bar meanwhile.
void displayChart(drawbox& box);

// The same drawing for a Draw Box the user has just resized: at the window's
// new size, which it keeps, without a pass over pending events.
void redrawChart(drawbox& box);

// Print (Click of "Print"): the chart on the printer chosen in "Printer
// setup", with its paper and orientation. Where the machine has no printer,
// the page is written to a PDF file in the current directory; where a file
// was chosen as the output, to that file, or to the next free number beside
// it when an earlier page is there. A message says where the page was
// written, or that it was not printed, naming the file or printer and the
// reason; a page that could not be written whole leaves no file behind.
void printChart();

// "Save chart as..." of the Draw Box's context menu: the save dialog asks for
// a name, and the chart is written as Print would draw it on the printer's
// page, by the name's ending: a PDF file (.pdf), an SVG drawing of paths and
// texts (.svg) or a PNG picture of the page at 300 dpi (.png). The name the
// user confirmed is taken as it is: a file there already is replaced, whole
// or not at all, as Print writes its files. A message says what was written,
// or why nothing was.
void saveChartCommand(QWidget& parent);

// The printable area of the page as the printer reports it now, for the
// chart model of a drawing (its print scale is the range's height over this
// height); a printer that reports no page gives the page last measured.
PageMetrics printedPage();

// How long a degree of arc of the chart's range is in the Draw Box, in
// pixels: at the window's size while it is shown (or has a size of the
// user's), else at the size a Display opens it at; 0 for a range without a
// size.
double drawBoxDegreePixels(const ChartSettings& chart);

// The Draw Box was resized, shown or closed: the draw-settings window's note
// on the fitted grid follows it.
void drawBoxSizeChanged();

// The chart model as the windows hold it now: the draw-settings window is
// loaded first, so that what the settings load left for it is in the model.
const ChartSettings& currentChartSettings();

// The World Magnetic Model shipped with the program (wmm2025.cof in the data
// folder), read at its first use; nullptr when it cannot be read.
const MagneticModel* shippedMagneticModel();

// The file a Print without printer writes: kartovo-chart.pdf in the current
// directory, or the first of kartovo-chart-2.pdf, -3, ... that does not exist.
// A file chosen in "Printer setup" is numbered the same way.
QString fallbackPdfPath();

namespace chartcommands_testing {
// Makes the surfaces the commands draw on (the Draw Box image; the printer,
// or the PDF file that takes its page, both a QPagedPaintDevice), so a test
// can keep what was drawn; nullptr brings back the painting surfaces. `area`
// is the part of the device drawn on: the chart's place in the Draw Box
// image, the whole printable area of the page.
using SurfaceMaker = std::function<std::shared_ptr<DrawingSurface>(
    QPaintDevice& device, const QRect& area, const QFont& font)>;
void setSurfaceMaker(SurfaceMaker maker);
// Reads the base map from `path` instead of the data folder's file (empty:
// the data folder's again); a failure is told again once.
void setBaseMapFile(const QString& path);
} // namespace chartcommands_testing
