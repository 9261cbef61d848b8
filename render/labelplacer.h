#pragma once
// Labels that keep apart. A label tries a fixed list of leaders around its
// symbol, in order, and takes the first whose box lies in the frame and
// overlaps nothing already on the chart: no other label, no symbol, no edge
// value. The placer answers that question from a grid over the frame, looking
// only at the boxes in the cells a box covers, so that a chart of ten
// thousand navaids is placed in one pass without comparing every pair.
//
// Boxes are rectangles in chart coordinates (x east, y north), normalized so
// that left() <= right() and top() <= bottom() (top() is thus the lower y).

#include "render/chartframe.h"

#include <QRectF>
#include <array>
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

// The leaders a label tries, in order: the kind's own (angle, length), then
// the other directions at that length, nearest the own direction first and
// counter-clockwise before clockwise (+22.5, -22.5, +45, -45, ... degrees,
// the opposite direction last), then the same directions in the same order
// at length + step, length + 2 step and length + 3 step.
std::array<Leader, LEADER_PLACES> leaderPlaces(double angle, double length, double step);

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
};
