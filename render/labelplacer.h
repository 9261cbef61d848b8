#pragma once
// Labels that keep apart. Every label has a fixed list of leaders around its
// symbol (leaderPlaces); at each leader's end the label lies beyond the end
// (labelOffset) or on the end's other side vertically, with the full label
// or, for a label of several lines, with its first line alone. placeLabels
// chooses one place per label so that, in this order of weight, as few
// labels as possible lie over one another, over a symbol, over an edge value
// or over the scale bar; as few leaders as possible cross another leader or
// pass within half a millimetre of another symbol; as few labels as possible
// are cut to their first line; and leaders stay short and near the kind's
// own direction.
//
// It starts from the first free place of each label, cheapest first, then
// improves by simulated annealing over the labels in conflict (cut ones
// among them) with a fixed seed, goes on with a descent in which each such
// label takes its best place, trades places with the one label in its way or
// has a few labels make room for it, and ends with every label taking its
// best place once more: the same chart gives the same places every time.
// Every label gets a place; a place inside the frame whenever its label has
// one.
//
// Boxes are rectangles in chart coordinates (x east, y north), normalized so
// that left() <= right() and top() <= bottom() (top() is thus the lower y).

#include "render/chartframe.h"

#include <QPointF>
#include <QRectF>
#include <array>
#include <limits>
#include <span>
#include <vector>

// A leader from the centre of a symbol: its direction in radians
// counter-clockwise from east and its length in chart units.
struct Leader
{
    double angle = 0;
    double length = 0;
};

inline constexpr int LEADER_DIRECTIONS = 16; // 22.5 degrees apart
inline constexpr int LEADER_RINGS = 4;       // the kind's length and three longer ones
inline constexpr double LEADER_STEP_MM = 5;  // page millimetres from one ring to the next
inline constexpr int LEADER_PLACES = LEADER_DIRECTIONS * LEADER_RINGS;
// A leader passing this close to another symbol (page millimetres from its
// circle) reads as belonging to it.
inline constexpr double LEADER_SYMBOL_CLEARANCE_MM = 0.5;

// The leaders a label tries, in order: the kind's own (angle, length), then
// the other directions at that length, nearest the own direction first and
// counter-clockwise before clockwise (+22.5, -22.5, +45, -45, ... degrees,
// the opposite direction last), then the same directions in the same order
// at length + step, length + 2 step and length + 3 step.
std::array<Leader, LEADER_PLACES> leaderPlaces(double angle, double length, double step);

// A grid over the frame of the boxes labels keep off: what is occupied, and
// whether (or how often) a box overlaps it. It looks only at the boxes in the
// cells a box covers, so that a chart of ten thousand navaids is answered
// without comparing every pair.
class LabelPlacer
{
public:
    explicit LabelPlacer(const ChartFrame& frame);

    // Something on the chart that labels keep off from now on. A box with a
    // coordinate that is not a finite number is left out.
    void occupy(const QRectF& box);

    // True when the box lies in the frame (its edges on the frame's edges
    // count as inside) and overlaps no box occupied; boxes that only share
    // an edge do not overlap.
    bool isFree(const QRectF& box) const;

    // How many boxes occupied the box overlaps, counting up to `most`; 0 for
    // a box that is not a finite number.
    int overlaps(const QRectF& box, int most = std::numeric_limits<int>::max()) const;

    // Whether the box lies in the frame, edges on its edges counting inside.
    bool inFrame(const QRectF& box) const;

private:
    struct CellRange
    {
        int column0, column1, row0, row1;
    };
    CellRange cellsOf(const QRectF& box) const;
    int column(double x) const;
    int row(double y) const;

    // A box as its four edges, read often.
    struct Edges
    {
        double left, top, right, bottom;
    };

    QRectF m_area;
    double m_cellSize = 1;
    int m_columns = 1;
    int m_rows = 1;
    // Tolerances for boxes that share an edge in exact arithmetic but not
    // quite in floating point.
    double m_tx = 0;
    double m_ty = 0;
    std::vector<Edges> m_boxes;
    // Per cell, the boxes that reach into it; boxes beyond the frame count
    // in the border cells.
    std::vector<std::vector<int>> m_cells;
    // The box a query last counted, so that a box in several cells counts
    // once.
    mutable std::vector<unsigned> m_seen;
    mutable unsigned m_query = 0;
};

// One label to place: its symbol's centre, the extents of the whole label and
// of its first line (TextWidth, and TextHeight, negative as chart y grows
// upward), and the ends of the leaders it may take, relative to the centre.
struct LabelRequest
{
    QPointF anchor;
    double width = 0;
    double height = 0;
    // A label of one line cannot be cut: the same extents as above.
    bool canShorten = false;
    double shortWidth = 0;
    double shortHeight = 0;
    // LEADER_PLACES ends, the kind's own first (from leaderPlaces), shared
    // by the labels of one kind.
    const std::array<QPointF, LEADER_PLACES>* ends = nullptr;
};

// Where a label goes: the leader's end relative to the symbol's centre, and
// whether only its first line is printed; box is the label's box there.
// offset is where the label's lines start (the first line's top left)
// relative to the leader's end: (0, 0) for a label hanging from the end to
// the right, as the kind draws it; the label's width to the left for a leader
// pointing west, the label's height up for one pointing steeply up, so that
// the label lies beyond the leader's end, away from its symbol.
struct LabelChoice
{
    QPointF end;
    bool shortened = false;
    QRectF box;
    QPointF offset;
};

// The offset above for a label of the given extents (height negative) at a
// leader's end relative to its symbol's centre; `own` for the kind's own
// leader, which keeps the kind's way; `flipped` puts the label on the end's
// other side vertically (standing on it instead of hanging from it, or the
// other way round).
QPointF labelOffset(QPointF end, double width, double height, bool own, bool flipped = false);

// What every label keeps off besides the other labels: the symbols (radius in
// chart units along x; yPerX chart units of y for one of x on the surface) of
// all navaids drawn, the edge values and the scale bar. mm is a page
// millimetre in chart units along x.
struct LabelObstacles
{
    std::span<const QPointF> symbols;
    double symbolRadius = 0;
    double yPerX = 1;
    double mm = 0;
    std::span<const QRectF> boxes;
};

// The box of a label whose lines start at `start` (the first line's top
// left: a leader's end and the offset above): every line starts at its x,
// the first line's top at its y, unless the bottom edge lifts the whole
// label onto it.
QRectF labelBox(QPointF start, double width, double height, const ChartFrame& frame);

// The box of a symbol: the circle's radius is measured along x, so along y it
// covers as many device pixels.
QRectF symbolBox(QPointF centre, double radius, double yPerX);

// Chooses a place for every label, in the order given.
std::vector<LabelChoice> placeLabels(std::span<const LabelRequest> labels,
                                     const LabelObstacles& obstacles, const ChartFrame& frame);

// Whether two segments cross: each runs from one side of the other's line to
// its other side. Leaders from one point, or touching at an end, do not.
bool segmentsCross(QPointF a0, QPointF a1, QPointF b0, QPointF b1);
