#include "render/labelplacer.h"

#include "navmath/projectpoint.h"

#include <algorithm>
#include <cmath>

namespace {

// The frame's longer side is divided into this many cells: small enough that
// a cell holds a few labels on a crowded chart, few enough to set up at once.
constexpr int GRID_CELLS = 64;

bool finite(const QRectF& box)
{
    return std::isfinite(box.left()) && std::isfinite(box.right()) && std::isfinite(box.top())
           && std::isfinite(box.bottom());
}

} // namespace

std::array<Leader, LEADER_PLACES> leaderPlaces(double angle, double length, double step)
{
    constexpr double TURN_DEG = 360.0 / LEADER_DIRECTIONS;
    std::array<Leader, LEADER_PLACES> places;
    for (int ring = 0; ring < LEADER_RINGS; ++ring) {
        for (int k = 0; k < LEADER_DIRECTIONS; ++k) {
            // Turns 0, +1, -1, +2, -2, ... from the own direction; the last
            // is the opposite direction.
            const int turn = k % 2 ? (k + 1) / 2 : -(k / 2);
            places[ring * LEADER_DIRECTIONS + k] = {angle + turn * TURN_DEG * DEG_TO_RAD,
                                                    length + ring * step};
        }
    }
    return places;
}

LabelPlacer::LabelPlacer(const ChartFrame& frame)
    : m_area(
        QRectF(frame.xLeft, frame.yBottom, frame.xRight - frame.xLeft, frame.yTop - frame.yBottom)
            .normalized())
{
    const double longer = std::max(m_area.width(), m_area.height());
    if (std::isfinite(longer) && longer > 0 && finite(m_area)) {
        m_cellSize = longer / GRID_CELLS;
        m_columns =
            std::clamp(static_cast<int>(std::ceil(m_area.width() / m_cellSize)), 1, GRID_CELLS);
        m_rows =
            std::clamp(static_cast<int>(std::ceil(m_area.height() / m_cellSize)), 1, GRID_CELLS);
        m_tx = m_area.width() * 1e-9;
        m_ty = m_area.height() * 1e-9;
    }
    m_cells.resize(static_cast<std::size_t>(m_columns) * m_rows);
}

int LabelPlacer::column(double x) const
{
    const double c = std::floor((x - m_area.left()) / m_cellSize);
    return static_cast<int>(std::clamp(c, 0.0, double(m_columns - 1)));
}

int LabelPlacer::row(double y) const
{
    const double r = std::floor((y - m_area.top()) / m_cellSize);
    return static_cast<int>(std::clamp(r, 0.0, double(m_rows - 1)));
}

// Cells are clamped to the grid, so two boxes that overlap anywhere, inside
// the frame or beyond it, always share a cell.
LabelPlacer::CellRange LabelPlacer::cellsOf(const QRectF& box) const
{
    return {column(box.left()), column(box.right()), row(box.top()), row(box.bottom())};
}

void LabelPlacer::occupy(const QRectF& box)
{
    if (!finite(box))
        return;
    const int index = static_cast<int>(m_boxes.size());
    m_boxes.push_back({box.left(), box.top(), box.right(), box.bottom()});
    const CellRange cells = cellsOf(box);
    for (int r = cells.row0; r <= cells.row1; ++r)
        for (int c = cells.column0; c <= cells.column1; ++c)
            m_cells[static_cast<std::size_t>(r) * m_columns + c].push_back(index);
}

bool LabelPlacer::isFree(const QRectF& box) const
{
    if (!finite(box))
        return false;
    const Edges b{box.left(), box.top(), box.right(), box.bottom()};
    const bool inFrame = b.left >= m_area.left() - m_tx && b.right <= m_area.right() + m_tx
                         && b.top >= m_area.top() - m_ty && b.bottom <= m_area.bottom() + m_ty;
    if (!inFrame)
        return false;
    const CellRange cells = cellsOf(box);
    for (int r = cells.row0; r <= cells.row1; ++r) {
        for (int c = cells.column0; c <= cells.column1; ++c) {
            for (const int index : m_cells[static_cast<std::size_t>(r) * m_columns + c]) {
                const Edges& other = m_boxes[index];
                if (b.left < other.right - m_tx && other.left < b.right - m_tx
                    && b.top < other.bottom - m_ty && other.top < b.bottom - m_ty)
                    return false;
            }
        }
    }
    return true;
}
