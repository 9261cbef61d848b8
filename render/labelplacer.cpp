#include "render/labelplacer.h"

#include "navmath/projectpoint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

bool LabelPlacer::inFrame(const QRectF& box) const
{
    return box.left() >= m_area.left() - m_tx && box.right() <= m_area.right() + m_tx
           && box.top() >= m_area.top() - m_ty && box.bottom() <= m_area.bottom() + m_ty;
}

bool LabelPlacer::isFree(const QRectF& box) const
{
    return finite(box) && inFrame(box) && overlaps(box) == 0;
}

int LabelPlacer::overlaps(const QRectF& box, int most) const
{
    if (!finite(box))
        return 0;
    if (m_seen.size() < m_boxes.size())
        m_seen.resize(m_boxes.size(), 0);
    if (++m_query == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_query = 1;
    }
    const Edges b{box.left(), box.top(), box.right(), box.bottom()};
    int count = 0;
    const CellRange cells = cellsOf(box);
    for (int r = cells.row0; r <= cells.row1; ++r) {
        for (int c = cells.column0; c <= cells.column1; ++c) {
            for (const int index : m_cells[static_cast<std::size_t>(r) * m_columns + c]) {
                if (m_seen[index] == m_query)
                    continue;
                m_seen[index] = m_query;
                const Edges& other = m_boxes[index];
                if (b.left < other.right - m_tx && other.left < b.right - m_tx
                    && b.top < other.bottom - m_ty && other.top < b.bottom - m_ty
                    && ++count >= most)
                    return count;
            }
        }
    }
    return count;
}

QPointF labelOffset(QPointF end, double width, double height, bool own, bool flipped)
{
    // Leaders straight up or down, and those just off them, keep the label
    // to the right; steeper than 30 degrees up (3 y^2 > x^2), the label
    // stands on the end.
    const double x2 = end.x() * end.x(), y2 = end.y() * end.y();
    const bool west = !own && end.x() < 0 && x2 > 1e-12 * y2;
    const bool up = !own && end.y() > 0 && 3 * y2 > (1 + 1e-5) * x2;
    return {west ? -std::abs(width) : 0, up != flipped ? std::abs(height) : 0};
}

QRectF labelBox(QPointF start, double width, double height, const ChartFrame& frame)
{
    const double top = start.y() + height < frame.yBottom ? frame.yBottom - height : start.y();
    return QRectF(start.x(), top + height, width, -height).normalized();
}

QRectF symbolBox(QPointF centre, double radius, double yPerX)
{
    const double rx = std::abs(radius);
    const double ry = rx * yPerX;
    return QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
}

bool segmentsCross(QPointF a0, QPointF a1, QPointF b0, QPointF b1)
{
    const auto side = [](QPointF p, QPointF q, QPointF r) {
        const double cross = (q.x() - p.x()) * (r.y() - p.y()) - (q.y() - p.y()) * (r.x() - p.x());
        return (cross > 0) - (cross < 0);
    };
    return side(a0, a1, b0) * side(a0, a1, b1) < 0 && side(b0, b1, a0) * side(b0, b1, a1) < 0;
}

namespace {

// What each kind of fault costs. The weights keep the order of the faults:
// one label over another thing outweighs any number of crossings a label can
// cause, a crossing any cut, a cut any leader's length and turn.
constexpr double OUTSIDE_COST = 1e7;
constexpr double OVERLAP_COST = 1e5;
constexpr double CROSSING_COST = 1e3;
constexpr double SHORTENED_COST = 100;
constexpr double RING_COST = 5;   // per ring beyond the kind's own length
constexpr double TURN_COST = 0.5; // per 22.5 degrees from the kind's own direction
constexpr double FLIP_COST = 1;   // the label on the end's other side vertically
// A place over this many labels is as bad as one over more: on a chart with
// far more labels than room, counting stops there.
constexpr int MOST_OVERLAPS = 6;
// Labels looked at for one place at most: where a chart has far more labels
// than room, a place near hundreds of them is judged by the first.
constexpr int MOST_VISITS = 64;
// Below this a label has no fault but its leader's length and turn.
constexpr double FAULT_COST = SHORTENED_COST - 1;

// The annealing: its temperature falls from twice the cost of a crossing (a
// label may take a crossing for a while, hardly ever an overlap: two labels
// trade places in the descent instead) to below that of a turn, in STAGES
// steps of a few moves per label in conflict.
constexpr double START_TEMPERATURE = 2 * CROSSING_COST;
constexpr double END_TEMPERATURE = 0.2;
constexpr int STAGES = 32;
constexpr int MOVES_PER_CONFLICT = 6;
constexpr int DESCENT_SWEEPS = 10;
// Places counted by the annealing and by the descent at most, per label and
// for every chart.
constexpr long FIRST_SCANS_PER_LABEL = 2;
constexpr int FIRST_TRIES_LATE = 8;
constexpr long FIRST_SCANS = 4000;
constexpr long ANNEAL_SCANS_PER_LABEL = 2;
constexpr long ANNEAL_SCANS = 60000;
constexpr long DESCENT_SCANS_PER_LABEL = 2;
constexpr long DESCENT_SCANS = 6000;
// The descent's search for room, which prints cut labels whole again, is
// the dearest: a chart of up to ROOM_LABELS labels adds ROOM_SCANS to the
// descent's budget, which the search shares with the rest of the descent, a
// larger one less by the cube of its size (and the annealing less by the
// square).
constexpr long ROOM_SCANS = 300000;
constexpr long ROOM_LABELS = 250;
constexpr int SETTLE_SWEEPS = 2;
constexpr long SETTLE_SCANS_PER_LABEL = 2;
constexpr long SETTLE_SCANS = 6000;
// Labels that make room for another at once, at most.
constexpr std::size_t MOST_MOVED = 3;
constexpr std::uint64_t SEED = 0x6b61727476316f; // the same chart every time

// A generator whose numbers are the same with every standard library.
class Random
{
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {}
    std::uint64_t next()
    {
        // splitmix64
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    double unit() { return (next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::uint64_t m_state;
};

// A candidate is a place of leaderPlaces with the whole label or its first
// line, the label beyond the end or, flipped, on the end's other side
// vertically.
constexpr int CANDIDATES = 4 * LEADER_PLACES;
bool isCut(int candidate)
{
    return candidate / LEADER_PLACES % 2 == 1;
}
bool isFlipped(int candidate)
{
    return candidate >= 2 * LEADER_PLACES;
}

// What a candidate costs by its leader's length and turn and the label's
// side of the end.
double leaderPreference(int candidate)
{
    const int place = candidate % LEADER_PLACES;
    const int ring = place / LEADER_DIRECTIONS;
    const int turn = (place % LEADER_DIRECTIONS + 1) / 2;
    return ring * RING_COST + turn * TURN_COST + (isFlipped(candidate) ? FLIP_COST : 0);
}

// The same with the cut.
double preference(int candidate)
{
    return leaderPreference(candidate) + (isCut(candidate) ? SHORTENED_COST : 0);
}

// The candidates in the order labels try them, cheapest first: the kind's
// own place, the cut ones last.
const std::array<std::int16_t, CANDIDATES>& candidateOrder()
{
    static const std::array<std::int16_t, CANDIDATES> order = [] {
        std::array<std::int16_t, CANDIDATES> candidates;
        for (int c = 0; c < CANDIDATES; ++c)
            candidates[c] = static_cast<std::int16_t>(c);
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](int a, int b) { return preference(a) < preference(b); });
        return candidates;
    }();
    return order;
}

double squaredDistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return QPointF::dotProduct(d, d);
}

// The places of all labels and what they cost, kept up to date as labels
// move.
class Placement
{
public:
    Placement(std::span<const LabelRequest> labels, const LabelObstacles& obstacles,
              const ChartFrame& frame)
        : m_labels(labels)
        , m_obstacles(obstacles)
        , m_frame(frame)
        , m_boxes(frame)
        , m_area(QRectF(frame.xLeft, frame.yBottom, frame.xRight - frame.xLeft,
                        frame.yTop - frame.yBottom)
                     .normalized())
    {
        const std::size_t n = labels.size();
        m_chosen.assign(n, -1);
        m_current.resize(n);
        m_leader.resize(n);
        m_seen.assign(n, 0);
        m_staticCost.resize(n);
        m_valid.resize(n);
        for (const QPointF& symbol : obstacles.symbols)
            m_boxes.occupy(symbolBox(symbol, obstacles.symbolRadius, obstacles.yPerX));
        for (const QRectF& box : obstacles.boxes)
            m_boxes.occupy(box);
        const double clearance =
            std::abs(obstacles.symbolRadius) + LEADER_SYMBOL_CLEARANCE_MM * std::abs(obstacles.mm);
        m_clearance2 = clearance * clearance;
        setUpGrid();
        for (std::size_t i = 0; i < n; ++i)
            setUpCandidates(static_cast<int>(i));
    }

    void place()
    {
        for (int i = 0, n = count(); i < n; ++i)
            placeFirstFree(i);
        anneal();
        descend();
        settle();
    }

    std::vector<LabelChoice> choices() const
    {
        std::vector<LabelChoice> result;
        result.reserve(m_chosen.size());
        for (int i = 0, n = count(); i < n; ++i) {
            const Geometry& g = m_current[i];
            result.push_back(
                {g.end - m_labels[i].anchor, isCut(m_valid[i][m_chosen[i]]), g.box, g.offset});
        }
        return result;
    }

private:
    struct Geometry
    {
        QRectF box;
        QPointF end; // on the chart
        QPointF offset;
    };

    int count() const { return static_cast<int>(m_labels.size()); }

    Geometry geometry(int i, int candidate) const
    {
        const LabelRequest& label = m_labels[i];
        const bool cut = isCut(candidate);
        const int place = candidate % LEADER_PLACES;
        const QPointF leader = (*label.ends)[place];
        const QPointF end = label.anchor + leader;
        const double width = cut ? label.shortWidth : label.width;
        const double height = cut ? label.shortHeight : label.height;
        const QPointF offset = labelOffset(leader, width, height, place == 0, isFlipped(candidate));
        return {labelBox(end + offset, width, height, m_frame), end, offset};
    }

    // The candidates worth trying: those whose box lies in the frame, or
    // every one where none does. A one-line label has no cut places.
    void setUpCandidates(int i)
    {
        const LabelRequest& label = m_labels[i];
        std::vector<std::int16_t>& valid = m_valid[i];
        // Far enough from the frame's edges, every place lies inside.
        double reachX = 0, reachY = 0;
        for (const QPointF& end : *label.ends) {
            reachX = std::max(reachX, std::abs(end.x()));
            reachY = std::max(reachY, std::abs(end.y()));
        }
        reachX += std::abs(label.width) + std::abs(label.shortWidth);
        reachY += std::abs(label.height) + std::abs(label.shortHeight);
        const bool allInside = m_boxes.inFrame(
            QRectF(label.anchor.x() - reachX, label.anchor.y() - reachY, 2 * reachX, 2 * reachY));
        for (const std::int16_t c : candidateOrder())
            if ((label.canShorten || !isCut(c))
                && (allInside || m_boxes.inFrame(geometry(i, c).box)))
                valid.push_back(c);
        if (valid.empty())
            for (const std::int16_t c : candidateOrder())
                if (label.canShorten || !isCut(c))
                    valid.push_back(c);
        m_staticCost[i].assign(valid.size(), std::numeric_limits<float>::quiet_NaN());
    }

    // What a place costs whatever the other labels do: lying outside, over a
    // symbol, a value or the scale bar, its leader near another symbol, and
    // the place's own length, turn and cut.
    double staticCost(int i, int k)
    {
        float& cached = m_staticCost[i][k];
        if (!std::isnan(cached))
            return cached;
        // Counted as a place looked at: on a crowded chart, most of the
        // work.
        ++m_scans;
        const int candidate = m_valid[i][k];
        const Geometry g = geometry(i, candidate);
        const QPointF anchor = m_labels[i].anchor;
        double cost = preference(candidate);
        if (!m_boxes.inFrame(g.box))
            cost += OUTSIDE_COST;
        cost += OVERLAP_COST * m_boxes.overlaps(g.box, MOST_OVERLAPS);
        cost += CROSSING_COST * symbolsNear(anchor, g.end);
        cached = static_cast<float>(cost);
        return cost;
    }

    // Other symbols the leader from anchor to end passes within the
    // clearance of; symbols that close to the anchor itself are passed by
    // every leader alike and do not count.
    int symbolsNear(QPointF anchor, QPointF end) const
    {
        if (m_obstacles.symbols.empty())
            return 0;
        const double yScale = m_obstacles.yPerX > 0 ? 1 / m_obstacles.yPerX : 1;
        const auto flat = [yScale](QPointF p) { return QPointF(p.x(), p.y() * yScale); };
        const QPointF a = flat(anchor), b = flat(end);
        const double reach = std::sqrt(m_clearance2);
        int near = 0;
        forSymbolsNear(a, b, reach, [&](int s) {
            const QPointF p = m_flatSymbols[s];
            const QPointF d = p - a;
            if (QPointF::dotProduct(d, d) < m_clearance2)
                return true; // by the anchor
            if (squaredDistanceToSegment(p, a, b) < m_clearance2)
                ++near;
            return near < MOST_OVERLAPS;
        });
        return near;
    }

    // Symbols in the cells of the symbol grid that lie within `reach` of
    // the segment from a to b (all flattened: y over yPerX).
    template <typename F>
    void forSymbolsNear(QPointF a, QPointF b, double reach, F&& visit) const
    {
        const double size = m_symbolCellSize;
        const auto cellOf = [&](double v, double origin, int cells) {
            const double c = std::floor((v - origin) / size);
            return static_cast<int>(std::clamp(std::isnan(c) ? 0.0 : c, 0.0, double(cells - 1)));
        };
        const double x0 = std::min(a.x(), b.x()) - reach, x1 = std::max(a.x(), b.x()) + reach;
        const double y0 = std::min(a.y(), b.y()) - reach, y1 = std::max(a.y(), b.y()) + reach;
        const int c0 = cellOf(x0, m_symbolOrigin.x(), m_symbolColumns);
        const int c1 = cellOf(x1, m_symbolOrigin.x(), m_symbolColumns);
        const int r0 = cellOf(y0, m_symbolOrigin.y(), m_symbolRows);
        const int r1 = cellOf(y1, m_symbolOrigin.y(), m_symbolRows);
        // A cell whose centre lies farther from the segment than half its
        // diagonal and the reach holds no symbol near it.
        const double keep = size * 0.7072 + reach;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const std::vector<int>& cell =
                    m_symbolCells[static_cast<std::size_t>(r) * m_symbolColumns + c];
                if (cell.empty())
                    continue;
                const QPointF centre(m_symbolOrigin.x() + (c + 0.5) * size,
                                     m_symbolOrigin.y() + (r + 0.5) * size);
                if (squaredDistanceToSegment(centre, a, b) > keep * keep)
                    continue;
                for (const int s : cell)
                    if (!visit(s))
                        return;
            }
        }
    }

    // Calls visit(j) once for every label j other than i registered in a
    // cell of `grid` that `area` covers; visit returns false to stop.
    template <typename F>
    void forLabelsIn(const std::vector<std::vector<int>>& grid, const QRectF& area, int i,
                     F&& visit)
    {
        if (++m_query == 0) {
            std::fill(m_seen.begin(), m_seen.end(), 0);
            m_query = 1;
        }
        if (i >= 0)
            m_seen[i] = m_query;
        int visits = 0;
        const CellRange cells = cellsOf(area);
        for (int r = cells.row0; r <= cells.row1; ++r) {
            for (int c = cells.column0; c <= cells.column1; ++c) {
                for (const int j : grid[static_cast<std::size_t>(r) * m_columns + c]) {
                    if (m_seen[j] == m_query)
                        continue;
                    m_seen[j] = m_query;
                    if (!visit(j) || ++visits >= MOST_VISITS)
                        return;
                }
            }
        }
    }

    static bool touch(const QRectF& a, const QRectF& b)
    {
        return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom()
               && b.top() <= a.bottom();
    }

    // The conflicts of label i at g with the other labels where they are:
    // label over label, leader across leader. Counting stops once the cost
    // passes `limit`: the place is then not worth taking.
    double conflicts(int i, const Geometry& g,
                     double limit = std::numeric_limits<double>::infinity())
    {
        ++m_scans;
        const QPointF anchor = m_labels[i].anchor;
        double cost = 0;
        int overlaps = 0;
        forLabelsIn(m_boxCells, g.box, i, [&](int j) {
            if (overlap(g.box, m_current[j].box)) {
                cost += OVERLAP_COST;
                ++overlaps;
            }
            return cost <= limit && overlaps < MOST_OVERLAPS;
        });
        if (cost > limit || overlaps >= MOST_OVERLAPS)
            return cost;
        const QRectF leader = QRectF(anchor, g.end).normalized();
        forLabelsIn(m_leaderCells, leader, i, [&](int j) {
            if (touch(leader, m_leader[j])
                && segmentsCross(anchor, g.end, m_labels[j].anchor, m_current[j].end))
                cost += CROSSING_COST;
            return cost <= limit;
        });
        return cost;
    }

    bool overlap(const QRectF& a, const QRectF& b) const
    {
        return a.left() < b.right() - m_tx && b.left() < a.right() - m_tx
               && a.top() < b.bottom() - m_ty && b.top() < a.bottom() - m_ty;
    }

    // What label i costs where it stands.
    double costNow(int i) { return staticCost(i, m_chosen[i]) + conflicts(i, m_current[i]); }

    void put(int i, int k)
    {
        if (m_chosen[i] >= 0) {
            unregister(m_boxCells, m_current[i].box, i);
            unregister(m_leaderCells, m_leader[i], i);
        }
        m_chosen[i] = k;
        m_current[i] = geometry(i, m_valid[i][k]);
        m_leader[i] = QRectF(m_labels[i].anchor, m_current[i].end).normalized();
        enter(m_boxCells, m_current[i].box, i);
        enter(m_leaderCells, m_leader[i], i);
    }

    void enter(std::vector<std::vector<int>>& grid, const QRectF& area, int i)
    {
        const CellRange cells = cellsOf(area);
        for (int r = cells.row0; r <= cells.row1; ++r)
            for (int c = cells.column0; c <= cells.column1; ++c)
                grid[static_cast<std::size_t>(r) * m_columns + c].push_back(i);
    }

    void unregister(std::vector<std::vector<int>>& grid, const QRectF& area, int i)
    {
        const CellRange cells = cellsOf(area);
        for (int r = cells.row0; r <= cells.row1; ++r) {
            for (int c = cells.column0; c <= cells.column1; ++c) {
                std::vector<int>& cell = grid[static_cast<std::size_t>(r) * m_columns + c];
                const auto at = std::find(cell.begin(), cell.end(), i);
                if (at != cell.end()) {
                    *at = cell.back();
                    cell.pop_back();
                }
            }
        }
    }

    // The first place, in the order tried, that costs nothing but its
    // length, turn and cut, given the labels placed before; where none does,
    // the cheapest.
    void placeFirstFree(int i)
    {
        int best = 0;
        double bestCost = std::numeric_limits<double>::infinity();
        // Once the first labels have tried many places in vain, the others
        // try the cheapest few only: the annealing and the descent see to
        // them.
        const int tries = m_scans < FIRST_SCANS_PER_LABEL * count() + FIRST_SCANS
                              ? static_cast<int>(m_valid[i].size())
                              : std::min<int>(FIRST_TRIES_LATE, m_valid[i].size());
        for (int k = 0; k < tries && preference(m_valid[i][k]) < bestCost; ++k) {
            const double own = staticCost(i, k);
            if (own >= bestCost)
                continue;
            const double cost = own + conflicts(i, geometry(i, m_valid[i][k]), bestCost - own);
            if (cost < bestCost) {
                bestCost = cost;
                best = k;
                if (cost - preference(m_valid[i][k]) < 1)
                    break;
            }
        }
        put(i, best);
    }

    // Labels with a fault beyond their leader's length and turn: cut ones
    // too, so that they are printed whole again where room is made.
    std::vector<int> inConflict()
    {
        std::vector<int> labels;
        for (int i = 0, n = count(); i < n; ++i)
            if (costNow(i) - leaderPreference(m_valid[i][m_chosen[i]]) > FAULT_COST)
                labels.push_back(i);
        return labels;
    }

    // A label whose box lies near label i's: one that may have to make
    // room for it.
    int neighbourOf(int i, Random& random)
    {
        const QRectF& box = m_current[i].box;
        const QRectF around = box.adjusted(-box.width(), -box.height(), box.width(), box.height());
        const CellRange cells = cellsOf(around);
        const int columns = cells.column1 - cells.column0 + 1;
        const int rows = cells.row1 - cells.row0 + 1;
        const int cell = random.below(columns * rows);
        const std::vector<int>& in =
            m_boxCells[static_cast<std::size_t>(cells.row0 + cell / columns) * m_columns
                       + cells.column0 + cell % columns];
        return in.empty() ? i : in[random.below(static_cast<int>(in.size()))];
    }

    void anneal()
    {
        std::vector<int> conflicted = inConflict();
        if (conflicted.empty())
            return;
        Random random(SEED);
        double total = 0;
        std::vector<int> best = m_chosen;
        double bestTotal = 0;
        const double cooling = std::pow(END_TEMPERATURE / START_TEMPERATURE, 1.0 / (STAGES - 1));
        // Charts of a few hundred labels anneal longer; larger ones, far
        // more than the page has room for, would take too long to draw.
        const double share = std::min(1.0, double(ROOM_LABELS) / std::max(count(), 1));
        const long budget =
            m_scans + ANNEAL_SCANS_PER_LABEL * count()
            + std::max(static_cast<long>(ANNEAL_SCANS * share * share), ANNEAL_SCANS / 8);
        double temperature = START_TEMPERATURE;
        for (int stage = 0; stage < STAGES && !conflicted.empty(); ++stage) {
            // Each stage gets its share of the budget: two counts a move.
            const int moves = static_cast<int>(
                std::min<long>(MOVES_PER_CONFLICT * static_cast<long>(conflicted.size()),
                               (budget - m_scans) / (2 * (STAGES - stage)) + 1));
            for (int m = 0; m < moves && m_scans < budget; ++m) {
                int i = conflicted[random.below(static_cast<int>(conflicted.size()))];
                if (random.below(2))
                    i = neighbourOf(i, random);
                const int places = static_cast<int>(m_valid[i].size());
                if (places < 2)
                    continue;
                int k = random.below(places - 1);
                k += k >= m_chosen[i];
                // Metropolis: a move that costs more is taken with the
                // probability exp(-delta / temperature), that is when delta
                // stays below the threshold drawn.
                const double own = staticCost(i, k);
                const double before = costNow(i);
                const double threshold = -temperature * std::log(1 - random.unit());
                if (own - before >= threshold)
                    continue;
                const double after =
                    own + conflicts(i, geometry(i, m_valid[i][k]), before + threshold - own);
                const double delta = after - before;
                if (delta < threshold) {
                    put(i, k);
                    total += delta;
                }
            }
            if (total < bestTotal) {
                bestTotal = total;
                best = m_chosen;
            }
            temperature *= cooling;
            if (m_scans >= budget)
                break;
            // The labels in conflict are looked for again now and then: a
            // label stays in the list a while after its conflict is gone.
            if (stage % 8 == 7)
                conflicted = inConflict();
        }
        if (total > bestTotal)
            for (int i = 0, n = count(); i < n; ++i)
                if (m_chosen[i] != best[i])
                    put(i, best[i]);
    }

    // The best place of label i given the others where they are, and what
    // it costs.
    std::pair<int, double> bestPlace(int i, int except = -1)
    {
        int best = m_chosen[i];
        double bestCost = best == except ? std::numeric_limits<double>::infinity() : costNow(i);
        for (int k = 0, n = static_cast<int>(m_valid[i].size()); k < n; ++k) {
            // The places are in the order of their own cost: none further
            // on can cost less.
            if (preference(m_valid[i][k]) >= bestCost)
                break;
            const double own = staticCost(i, k);
            if (k == m_chosen[i] || k == except || own >= bestCost)
                continue;
            const double cost = own + conflicts(i, geometry(i, m_valid[i][k]), bestCost - own);
            if (cost < bestCost - 1e-9) {
                bestCost = cost;
                best = k;
            }
        }
        return {best, bestCost};
    }

    // What labels i and j cost together, their conflict with each other
    // counted once.
    double pairCost(int i, int j)
    {
        const double between = conflictBetween(i, j);
        return costNow(i) + costNow(j) - between;
    }

    double conflictBetween(int i, int j) const
    {
        const Geometry& a = m_current[i];
        const Geometry& b = m_current[j];
        return (overlap(a.box, b.box) ? OVERLAP_COST : 0)
               + (segmentsCross(m_labels[i].anchor, a.end, m_labels[j].anchor, b.end)
                      ? CROSSING_COST
                      : 0);
    }

    // Label i moves to a place where it runs into one label only, which
    // takes its best place given that: two labels that trade places, or
    // one that makes room for the other. Kept where the two cost less
    // together.
    bool tradePlaces(int i, long budget)
    {
        const int from = m_chosen[i];
        for (int k = 0, n = static_cast<int>(m_valid[i].size()); k < n && m_scans < budget; ++k) {
            if (k == from || staticCost(i, k) - preference(m_valid[i][k]) > FAULT_COST)
                continue;
            put(i, k);
            ++m_scans;
            // The one label whose box or leader label i's place runs into.
            const std::vector<int> inWay = inTheWay(i, 1);
            const int j = inWay.size() == 1 ? inWay[0] : -1;
            if (j < 0) {
                put(i, from);
                continue;
            }
            put(i, from);
            const double before = pairCost(i, j);
            const int jFrom = m_chosen[j];
            put(i, k);
            const int jBest = bestPlace(j, jFrom).first;
            if (jBest != jFrom) {
                put(j, jBest);
                if (pairCost(i, j) < before - 1e-9)
                    return true;
                put(j, jFrom);
            }
            put(i, from);
        }
        return false;
    }

    // What the labels of `moved` cost together, each conflict among them
    // counted once: what the chart's cost changes by when they move.
    double setCost(std::span<const int> moved)
    {
        double cost = 0;
        for (std::size_t a = 0; a < moved.size(); ++a) {
            cost += costNow(moved[a]);
            for (std::size_t b = 0; b < a; ++b)
                cost -= conflictBetween(moved[a], moved[b]);
        }
        return cost;
    }

    // The labels whose box or leader label i's place runs into, up to
    // `most` + 1 of them.
    std::vector<int> inTheWay(int i, std::size_t most)
    {
        const Geometry& g = m_current[i];
        const QPointF anchor = m_labels[i].anchor;
        std::vector<int> found;
        const auto note = [&](int j) {
            if (std::find(found.begin(), found.end(), j) == found.end())
                found.push_back(j);
            return found.size() <= most;
        };
        forLabelsIn(m_boxCells, g.box, i,
                    [&](int j) { return !overlap(g.box, m_current[j].box) || note(j); });
        if (found.size() > most)
            return found;
        forLabelsIn(m_leaderCells, m_leader[i], i, [&](int j) {
            return !touch(m_leader[i], m_leader[j])
                   || !segmentsCross(anchor, g.end, m_labels[j].anchor, m_current[j].end)
                   || note(j);
        });
        return found;
    }

    // Label i, with a fault, moves to a place free of symbols, values and
    // the scale bar where it runs into a few labels only, and these take
    // their best places given that. Kept where they all cost less together:
    // a label that makes room for a cut one to be printed whole, or two
    // that both move off a leader they cross.
    bool makeRoom(int i, long budget)
    {
        const int from = m_chosen[i];
        const double now = staticCost(i, from);
        for (int k = 0, n = static_cast<int>(m_valid[i].size()); k < n && m_scans < budget; ++k) {
            const double own = staticCost(i, k);
            if (k == from || own >= now || own - preference(m_valid[i][k]) > FAULT_COST)
                continue;
            put(i, k);
            ++m_scans;
            std::vector<int> moved = inTheWay(i, MOST_MOVED);
            if (moved.empty() || moved.size() > MOST_MOVED) {
                put(i, from);
                continue;
            }
            std::vector<int> places;
            for (const int j : moved)
                places.push_back(m_chosen[j]);
            moved.push_back(i);
            put(i, from);
            const double before = setCost(moved);
            put(i, k);
            for (std::size_t m = 0; m + 1 < moved.size(); ++m)
                put(moved[m], bestPlace(moved[m]).first);
            if (setCost(moved) < before - 1e-9)
                return true;
            for (std::size_t m = 0; m + 1 < moved.size(); ++m)
                put(moved[m], places[m]);
            put(i, from);
        }
        return false;
    }

    // Each label in conflict takes its best place given the others, or
    // trades places with the one label in its way, until none improves.
    void descend()
    {
        const double share = std::min(1.0, double(ROOM_LABELS) / std::max(count(), 1));
        const long budget = m_scans + DESCENT_SCANS + DESCENT_SCANS_PER_LABEL * count()
                            + static_cast<long>(ROOM_SCANS * share * share * share);
        for (int sweep = 0; sweep < DESCENT_SWEEPS && m_scans < budget; ++sweep) {
            bool improved = false;
            for (const int i : inConflict()) {
                if (m_scans >= budget)
                    break;
                const int best = bestPlace(i).first;
                if (best != m_chosen[i]) {
                    put(i, best);
                    improved = true;
                } else if (tradePlaces(i, budget)) {
                    improved = true;
                } else if (makeRoom(i, budget)) {
                    improved = true;
                }
            }
            if (!improved)
                break;
        }
    }

    // Every label takes its best place given the others, or trades places
    // with the one label in its way: labels without a fault move back nearer
    // their kind's own place where the ones around them leave room.
    void settle()
    {
        const long budget = m_scans + SETTLE_SCANS + SETTLE_SCANS_PER_LABEL * count();
        for (int sweep = 0; sweep < SETTLE_SWEEPS && m_scans < budget; ++sweep) {
            bool moved = false;
            for (int i = 0, n = count(); i < n && m_scans < budget; ++i) {
                const int best = bestPlace(i).first;
                if (best != m_chosen[i]) {
                    put(i, best);
                    moved = true;
                } else if (preference(m_valid[i][best]) > 0 && tradePlaces(i, budget)) {
                    moved = true;
                }
            }
            if (!moved)
                break;
        }
    }

    struct CellRange
    {
        int column0, column1, row0, row1;
    };

    // Cells about as wide as a label, so that a label's reach covers a few.
    void setUpGrid()
    {
        double widths = 0;
        for (const LabelRequest& label : m_labels)
            widths += std::abs(label.width);
        const double longer = std::max(m_area.width(), m_area.height());
        double cell = m_labels.empty() ? longer : widths / m_labels.size();
        if (!(std::isfinite(longer) && longer > 0)) {
            m_cellSize = 1;
        } else {
            if (!(cell > 0) || !std::isfinite(cell))
                cell = longer / 64;
            m_cellSize = std::clamp(cell, longer / 256, longer / 4);
            m_columns =
                std::clamp(static_cast<int>(std::ceil(m_area.width() / m_cellSize)), 1, 256);
            m_rows = std::clamp(static_cast<int>(std::ceil(m_area.height() / m_cellSize)), 1, 256);
            m_tx = m_area.width() * 1e-9;
            m_ty = m_area.height() * 1e-9;
        }
        m_boxCells.resize(static_cast<std::size_t>(m_columns) * m_rows);
        m_leaderCells.resize(m_boxCells.size());
        // Symbols in a grid of their own, flattened, with cells a few
        // clearances wide: a leader looks only at the cells along it.
        const double yScale = m_obstacles.yPerX > 0 ? 1 / m_obstacles.yPerX : 1;
        const QRectF flatArea(m_area.left(), m_area.top() * yScale, m_area.width(),
                              m_area.height() * yScale);
        const double flatLonger = std::max(flatArea.width(), flatArea.height());
        m_symbolOrigin = flatArea.topLeft();
        m_symbolCellSize = std::max(3 * std::sqrt(m_clearance2), flatLonger / 512);
        if (!(m_symbolCellSize > 0) || !std::isfinite(m_symbolCellSize)
            || !std::isfinite(flatLonger)) {
            m_symbolCellSize = 1;
        } else {
            m_symbolColumns = std::clamp(
                static_cast<int>(std::ceil(flatArea.width() / m_symbolCellSize)), 1, 512);
            m_symbolRows = std::clamp(
                static_cast<int>(std::ceil(flatArea.height() / m_symbolCellSize)), 1, 512);
        }
        m_symbolCells.resize(static_cast<std::size_t>(m_symbolColumns) * m_symbolRows);
        const auto cellOf = [this](double v, double origin, int cells) {
            const double c = std::floor((v - origin) / m_symbolCellSize);
            return static_cast<int>(std::clamp(c, 0.0, double(cells - 1)));
        };
        for (int s = 0, n = static_cast<int>(m_obstacles.symbols.size()); s < n; ++s) {
            const QPointF p(m_obstacles.symbols[s].x(), m_obstacles.symbols[s].y() * yScale);
            m_flatSymbols.push_back(p);
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                continue;
            m_symbolCells[static_cast<std::size_t>(cellOf(p.y(), m_symbolOrigin.y(), m_symbolRows))
                              * m_symbolColumns
                          + cellOf(p.x(), m_symbolOrigin.x(), m_symbolColumns)]
                .push_back(s);
        }
    }

    int column(double x) const
    {
        const double c = std::floor((x - m_area.left()) / m_cellSize);
        return static_cast<int>(std::clamp(std::isnan(c) ? 0.0 : c, 0.0, double(m_columns - 1)));
    }
    int row(double y) const
    {
        const double r = std::floor((y - m_area.top()) / m_cellSize);
        return static_cast<int>(std::clamp(std::isnan(r) ? 0.0 : r, 0.0, double(m_rows - 1)));
    }
    CellRange cellsOf(const QRectF& box) const
    {
        return {column(box.left()), column(box.right()), row(box.top()), row(box.bottom())};
    }

    std::span<const LabelRequest> m_labels;
    const LabelObstacles& m_obstacles;
    const ChartFrame& m_frame;
    LabelPlacer m_boxes;
    QRectF m_area;
    double m_cellSize = 1;
    int m_columns = 1;
    int m_rows = 1;
    double m_tx = 0, m_ty = 0;
    double m_clearance2 = 0;
    // Per cell, the labels whose boxes and whose leaders reach into it.
    std::vector<std::vector<int>> m_boxCells;
    std::vector<std::vector<int>> m_leaderCells;
    std::vector<std::vector<int>> m_symbolCells;
    std::vector<QPointF> m_flatSymbols;
    QPointF m_symbolOrigin;
    double m_symbolCellSize = 1;
    int m_symbolColumns = 1;
    int m_symbolRows = 1;
    std::vector<std::vector<std::int16_t>> m_valid;
    std::vector<std::vector<float>> m_staticCost;
    std::vector<int> m_chosen; // index into m_valid
    std::vector<Geometry> m_current;
    std::vector<QRectF> m_leader;
    std::vector<unsigned> m_seen;
    unsigned m_query = 0;
    // Places whose conflicts were counted: the annealing and the descent
    // stop at a budget, so that a chart with far more labels than room
    // still draws at once.
    long m_scans = 0;
};

} // namespace

std::vector<LabelChoice> placeLabels(std::span<const LabelRequest> labels,
                                     const LabelObstacles& obstacles, const ChartFrame& frame)
{
    for (const LabelRequest& label : labels)
        if (!label.ends)
            return {};
    Placement placement(labels, obstacles, frame);
    placement.place();
    return placement.choices();
}
