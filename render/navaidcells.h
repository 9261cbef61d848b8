#pragma once
// A list of navaid positions sorted into cells of latitude and longitude, so
// that a chart of a small part of the world looks only at the entries near
// it, however many lie elsewhere.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Degrees from `low` to `high`, both included.
struct DegreeRange
{
    double low;
    double high;
};

class NavaidCells
{
public:
    // Cells of CELL_DEGREES by CELL_DEGREES: rows for the latitudes less
    // than LOOSE_LATITUDE from the equator, columns for the longitudes from
    // -360 up to 720 as they stand (not brought within a turn). Every other
    // entry (nearer a pole, beyond a pole or those longitudes, NaN) is loose:
    // every gathering holds it. Two degrees keep the table of the cells
    // (48,600 of them) within a core's cache while they are made, and still
    // hold little more than a small chart's box.
    static constexpr double CELL_DEGREES = 2;
    static constexpr double LOOSE_LATITUDE = 89.9999;
    static constexpr int ROWS = 90;
    static constexpr int COLUMNS = 540;
    static constexpr double FIRST_LATITUDE = -90;
    static constexpr double FIRST_LONGITUDE = -360;

    // The entries whose latitude is lats[i] and longitude lons[i], for i up
    // to the shorter of the two.
    NavaidCells(std::span<const double> lats, std::span<const double> lons);

    int count() const { return m_count; }

    // Sets `found` to the entries, ascending, of every cell that meets the
    // latitudes `lats` and one of the longitude ranges, with every loose
    // entry. When that would be more than `limit` entries, gives false and
    // leaves `found` as it was.
    bool gather(DegreeRange lats, std::span<const DegreeRange> lons, std::size_t limit,
                std::vector<int>& found) const;

private:
    int m_count = 0;
    // Cell c holds m_entries[m_first[c]] up to m_entries[m_first[c + 1]],
    // row by row, column by column, the loose entries last.
    std::vector<std::uint32_t> m_first;
    std::vector<int> m_entries;
};

// The cells of one list's positions, kept while the list stays as it is.
class NavaidCellCache
{
public:
    using Mark = std::array<std::uint64_t, 2>;

    // The cells of lats and lons, which `mark` stands for: the ones kept
    // when they were made for the same mark and as many entries, otherwise
    // made again.
    const NavaidCells& cells(std::span<const double> lats, std::span<const double> lons, Mark mark);
    // Lets the cells go.
    void release();

private:
    Mark m_mark{};
    std::optional<NavaidCells> m_cells;
};
