#include "render/navaidcells.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t LOOSE = NavaidCells::ROWS * NavaidCells::COLUMNS;
constexpr std::size_t CELLS = LOOSE + 1;
constexpr double PER_DEGREE = 1 / NavaidCells::CELL_DEGREES;

// The cell of (lat, lon), in degrees; LOOSE when it has none. A point's row
// and column are those of the ranges that hold it in cellSpan: both come
// from the same rounded products, which keep their order.
std::uint32_t cellOf(double lat, double lon)
{
    const double row = (lat - NavaidCells::FIRST_LATITUDE) * PER_DEGREE;
    const double column = (lon - NavaidCells::FIRST_LONGITUDE) * PER_DEGREE;
    // NaN fails every comparison and stays loose.
    const bool held =
        std::abs(lat) < NavaidCells::LOOSE_LATITUDE && column >= 0 && column < NavaidCells::COLUMNS;
    if (!held)
        return LOOSE;
    // Both are positive here: the conversion cuts them down to the cell.
    return std::uint32_t(row) * NavaidCells::COLUMNS
           + std::min(std::uint32_t(column), std::uint32_t(NavaidCells::COLUMNS - 1));
}

// The first and last cell, within [0, cells), that meet degrees `low` to
// `high` counted from `first`; none when first > last.
std::pair<int, int> cellSpan(double low, double high, double first, int cells)
{
    if (!(low <= high))
        return {1, 0};
    // Clamped before the conversion, so that infinities and far values give
    // the ends.
    const double from = std::clamp(std::floor((low - first) * PER_DEGREE), -1.0, double(cells));
    const double to = std::clamp(std::floor((high - first) * PER_DEGREE), -1.0, double(cells));
    return {std::max(int(from), 0), std::min(int(to), cells - 1)};
}

} // namespace

NavaidCells::NavaidCells(std::span<const double> lats, std::span<const double> lons)
    : m_count(int(std::min(lats.size(), lons.size())))
{
    const std::size_t n = std::size_t(m_count);
    std::vector<std::uint32_t> cell(n);
    // Counting sort: the entries of each cell in their order. m_first[c + 2]
    // counts cell c first; summed up, m_first[c + 1] is where cell c starts
    // and, once its entries are placed, where it ends.
    m_first.assign(CELLS + 2, 0);
    for (std::size_t i = 0; i < n; ++i)
        cell[i] = cellOf(lats[i], lons[i]);
    for (std::size_t i = 0; i < n; ++i)
        ++m_first[cell[i] + 2];
    for (std::size_t c = 2; c < m_first.size(); ++c)
        m_first[c] += m_first[c - 1];
    m_entries.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        m_entries[m_first[cell[i] + 1]++] = int(i);
    m_first.pop_back();
}

bool NavaidCells::gather(DegreeRange lats, std::span<const DegreeRange> lons, std::size_t limit,
                         std::vector<int>& found) const
{
    // The columns met, as runs of neighbours.
    std::array<bool, COLUMNS> met{};
    for (const DegreeRange& range : lons) {
        const auto [first, last] = cellSpan(range.low, range.high, FIRST_LONGITUDE, COLUMNS);
        for (int c = first; c <= last; ++c)
            met[std::size_t(c)] = true;
    }
    std::vector<std::pair<int, int>> runs;
    for (int c = 0; c < COLUMNS; ++c) {
        if (!met[std::size_t(c)])
            continue;
        if (!runs.empty() && runs.back().second == c - 1)
            runs.back().second = c;
        else
            runs.emplace_back(c, c);
    }
    const auto [firstRow, lastRow] = cellSpan(lats.low, lats.high, FIRST_LATITUDE, ROWS);

    // The entries of a run of cells in one row lie side by side.
    std::size_t total = m_first[LOOSE + 1] - m_first[LOOSE];
    for (int row = firstRow; row <= lastRow; ++row)
        for (const auto& [first, last] : runs)
            total += m_first[std::size_t(row * COLUMNS + last + 1)]
                     - m_first[std::size_t(row * COLUMNS + first)];
    if (total > limit)
        return false;
    found.clear();
    found.reserve(total);
    const auto take = [&](std::size_t from, std::size_t to) {
        found.insert(found.end(), m_entries.begin() + std::ptrdiff_t(m_first[from]),
                     m_entries.begin() + std::ptrdiff_t(m_first[to]));
    };
    for (int row = firstRow; row <= lastRow; ++row)
        for (const auto& [first, last] : runs)
            take(std::size_t(row * COLUMNS + first), std::size_t(row * COLUMNS + last + 1));
    take(LOOSE, LOOSE + 1);
    std::sort(found.begin(), found.end());
    return true;
}

const NavaidCells& NavaidCellCache::cells(std::span<const double> lats,
                                          std::span<const double> lons, Mark mark)
{
    const std::size_t count = std::min(lats.size(), lons.size());
    if (!m_cells || m_mark != mark || std::size_t(m_cells->count()) != count) {
        // The old cells go before the new ones are made.
        m_cells.reset();
        m_cells.emplace(lats, lons);
        m_mark = mark;
    }
    return *m_cells;
}

void NavaidCellCache::release()
{
    m_cells.reset();
}
