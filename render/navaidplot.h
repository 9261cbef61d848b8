#pragma once
// The picked navaids on a chart: every picked airport, VOR and NDB whose
// projected position lies in the frame gets a circle, a straight leader line
// and its label at the leader's end.

#include "render/chartframe.h"
#include "render/chartview.h"
#include "render/labelplacer.h"
#include "render/navaidcells.h"

#include <QRectF>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

class DrawingSurface;

// The picked entries of one kind, read entry by entry from index 0.
class NavaidSource
{
public:
    virtual ~NavaidSource() = default;
    virtual int count() const = 0;
    // Label lines joined by CR LF.
    virtual QString label(int i) const = 0;
    // Entry i's latitude is latitudes()[i]: what leadingNumber reads from
    // its text, degrees north positive. The drawing reads no coordinate text.
    virtual std::span<const double> latitudes() const = 0;
    // Degrees east, the same way; a west longitude stored as 360 minus it.
    virtual std::span<const double> longitudes() const = 0;
    // The entries sorted into cells by those positions, so that a chart of a
    // small part of the world looks only at the entries near it; valid while
    // the positions stay as they are. nullptr where the source keeps none:
    // every entry is looked at. Asked for only when a drawing would use it.
    virtual const NavaidCells* cells() const { return nullptr; }
};

// How one kind is drawn: the check box and the three fields of its row in the
// draw-settings window, as their texts stand.
struct NavaidFormat
{
    bool draw = true;
    QString lineLength = QStringLiteral("5"); // millimetres of the page
    QString lineAngle = QStringLiteral("30"); // degrees counter-clockwise from east
    QString fontSize = QStringLiteral("6");   // points
};

// The symbol a navaid is drawn with, each of the circle's size: the circle
// (every kind, and airports with aeronautical symbols), a hexagon with a
// centre dot (a VOR), a circle of dots with a centre dot (an NDB).
enum class NavaidSymbol
{
    Circle,
    Vor,
    Ndb
};

// A navaid symbol as a drawing placed it: chart position, the index of its
// kind among the kinds drawn, and its index in the kind's picked list.
struct DrawnSymbol
{
    QPointF chart;
    int kind = 0;
    int entry = 0;
};

struct NavaidKindDrawing
{
    const NavaidSource& picked;
    NavaidFormat format;
    NavaidSymbol symbol = NavaidSymbol::Circle;
};

// Draws one symbol centred on (x, y), `radius` chart units along x and as
// many device pixels along y (yPerX chart units of y for one of x). Leaves
// the line style solid and FillStyle transparent.
void drawNavaidSymbol(DrawingSurface& surface, NavaidSymbol symbol, double x, double y,
                      double radius, double yPerX);

// Label font sizes are kept within these: the platform's font metrics break
// down far beyond the largest (on a 1200 dpi printer from about 1,500 points).
inline constexpr std::int16_t LABEL_FONT_MIN_POINTS = 1;
inline constexpr std::int16_t LABEL_FONT_MAX_POINTS = 1000;

// The font size a field's text gives: its number rounded half to even (6.5
// gives 6, 7.5 gives 8), kept within the limits above. An empty field gives
// the smallest size.
std::int16_t labelFontSize(const QString& fieldText);

// A label as it is drawn: up to LABEL_MAX_LINES lines (line breaks CR LF, CR
// or LF), each up to LABEL_MAX_LINE_CHARS characters; what is cut off is
// marked by an ellipsis at the end of the line. The lines are joined by CR LF.
// A label within these bounds comes back as it is. The entry keeps its whole
// text; only what is drawn is bounded, so that a huge label cannot hold up
// drawing.
inline constexpr int LABEL_MAX_LINES = 8;
inline constexpr int LABEL_MAX_LINE_CHARS = 200;
QString labelAsDrawn(const QString& label);

// Whether labels keep apart ("Keep labels apart"), and what they keep off
// besides one another and the symbols: the boxes of the edge values written
// and of the scale bar (a null box when there is none), in the surface's
// current coordinates.
struct LabelSpacing
{
    bool keepApart = false;
    std::span<const QRectF> valueBoxes;
    QRectF scaleBar;
};

// Draws the entries of one kind, projected about the view's origin: the
// symbol radius and the leader length in chart units, the leader angle in
// radians, the label font in points (kept within the limits above). Makes the
// view's font at that size the surface's font and returns it; leaves
// FontTransparent true and FillStyle transparent.
// Without places every label goes to the end of the kind's own leader. With
// them, the n-th navaid drawn (in the frame) takes the n-th place: its leader
// goes to that end, and a place that cuts the label prints its first line
// only.
// With `drawn`, each symbol drawn is added to it with `kind`.
QFont drawNavaidList(DrawingSurface& surface, const NavaidSource& picked, const ChartFrame& frame,
                     const ChartView& view, double symbolRadius, double leaderLength,
                     double leaderAngle, std::int16_t fontSize,
                     std::span<const LabelChoice> places = {},
                     NavaidSymbol symbol = NavaidSymbol::Circle,
                     std::vector<DrawnSymbol>* drawn = nullptr, int kind = 0);

// Draws the kinds in the order given (airports, VORs, NDBs), each whose box is
// ticked, with the view's printScale turning page millimetres into chart
// units. Returns the font the surface was left with: the view's font at the
// label size of the last kind ticked (even with an empty list), or the view's
// font as it came when no kind is ticked.
// With keepApart, placeLabels chooses the places of the labels of all kinds
// together, keeping off one another, the symbols of every navaid drawn, the
// value boxes and the scale bar; the further leaders are LEADER_STEP_MM of
// the page longer each.
// With `drawn`, every symbol drawn is added to it.
QFont drawNavaids(DrawingSurface& surface, const ChartFrame& frame, const ChartView& view,
                  std::span<const NavaidKindDrawing> kinds, const LabelSpacing& spacing = {},
                  std::vector<DrawnSymbol>* drawn = nullptr);

// The first line of a label (the text before its first line break).
QStringView firstLabelLine(QStringView label);

namespace navaidplot_testing {
// When the drawing reads a source's cells: where they pay (the default),
// always where the chart allows (even for a short list, and however many
// entries the frame's cells hold), or never.
enum class CellUse
{
    WherePaying,
    Always,
    Never,
};
void setCellUse(CellUse use);
} // namespace navaidplot_testing
