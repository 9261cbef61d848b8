#include "render/isogonic.h"

#include "render/magneticmodel.h"
#include "render/unproject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

// Cells of the tracing grid along the frame's longer side: fine enough that a
// line turns little within a cell; each point on a cell edge is then brought
// onto the line by the model itself.
constexpr int CELLS_ALONG_LONGER_SIDE = 32;
constexpr double POINT_TOLERANCE_DEG = 1e-4;

const double NaN = std::numeric_limits<double>::quiet_NaN();

struct Grid
{
    int nx = 0, ny = 0; // nodes
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
    std::vector<double> variation; // by node, NaN off the earth

    QPointF node(int i, int j) const { return {x0 + i * dx, y0 + j * dy}; }
    double at(int i, int j) const { return variation[std::size_t(j) * nx + i]; }
};

// An edge of the grid: from node (i, j) to (i + 1, j) or to (i, j + 1).
long long edgeId(const Grid& grid, int i, int j, bool vertical)
{
    return (static_cast<long long>(j) * grid.nx + i) * 2 + (vertical ? 1 : 0);
}

class Tracer
{
public:
    Tracer(const MagneticModel& model, double year, double originLat, double originLon)
        : m_model(model)
        , m_year(year)
        , m_originLat(originLat)
        , m_originLon(originLon)
    {}

    double variationAt(QPointF chart) const
    {
        const std::optional<GeoPoint> point =
            unprojectPoint(m_originLat, m_originLon, chart.x(), chart.y());
        if (!point)
            return NaN;
        return m_model.declination(point->lat, point->lon, 0, m_year);
    }

    // The point of the edge from a to b where the variation is `level`, the
    // variation at the ends being va and vb on either side of it.
    QPointF crossing(QPointF a, QPointF b, double va, double vb, double level) const
    {
        // Regula falsi, Illinois variant, from the bracket the grid gives.
        double ta = 0, tb = 1, fa = va - level, fb = vb - level;
        double t = fa / (fa - fb);
        int side = 0;
        for (int k = 0; k < 12; ++k) {
            t = (ta * fb - tb * fa) / (fb - fa);
            const double f = variationAt(a + (b - a) * t) - level;
            if (!std::isfinite(f) || std::abs(f) < POINT_TOLERANCE_DEG)
                break;
            if ((f < 0) == (fa < 0)) {
                ta = t;
                fa = f;
                if (side == -1)
                    fb /= 2;
                side = -1;
            } else {
                tb = t;
                fb = f;
                if (side == 1)
                    fa /= 2;
                side = 1;
            }
        }
        return a + (b - a) * t;
    }

private:
    const MagneticModel& m_model;
    double m_year, m_originLat, m_originLon;
};

// Two node values a line of variation may run between: both on the earth, and
// not either side of the turn from 180 east to 180 west near a magnetic pole.
bool traceable(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b) && std::abs(a - b) < 90;
}

bool above(double value, double level)
{
    return value >= level;
}

// The pieces of one level's line, each joining two edges of a cell.
struct Segment
{
    long long from, to;
};

std::vector<IsogonicLine> traceLevel(const Grid& grid, const Tracer& tracer, double level)
{
    std::unordered_map<long long, QPointF> points;
    std::vector<Segment> segments;
    auto edgePoint = [&](int i, int j, bool vertical) -> long long {
        const long long id = edgeId(grid, i, j, vertical);
        if (!points.count(id)) {
            const int i2 = vertical ? i : i + 1, j2 = vertical ? j + 1 : j;
            points[id] = tracer.crossing(grid.node(i, j), grid.node(i2, j2), grid.at(i, j),
                                         grid.at(i2, j2), level);
        }
        return id;
    };

    for (int j = 0; j + 1 < grid.ny; ++j)
        for (int i = 0; i + 1 < grid.nx; ++i) {
            const double v00 = grid.at(i, j), v10 = grid.at(i + 1, j), v11 = grid.at(i + 1, j + 1),
                         v01 = grid.at(i, j + 1);
            if (!traceable(v00, v10) || !traceable(v10, v11) || !traceable(v11, v01)
                || !traceable(v01, v00))
                continue;
            // The cell's edges in turn: bottom, right, top, left.
            long long crossed[4];
            int count = 0;
            if (above(v00, level) != above(v10, level))
                crossed[count++] = edgePoint(i, j, false);
            if (above(v10, level) != above(v11, level))
                crossed[count++] = edgePoint(i + 1, j, true);
            if (above(v01, level) != above(v11, level))
                crossed[count++] = edgePoint(i, j + 1, false);
            if (above(v00, level) != above(v01, level))
                crossed[count++] = edgePoint(i, j, true);
            if (count == 2) {
                segments.push_back({crossed[0], crossed[1]});
            } else if (count == 4) {
                // A saddle: the centre's side decides which corners the
                // line keeps apart.
                const double centre = (v00 + v10 + v11 + v01) / 4;
                if (above(centre, level) == above(v00, level)) {
                    segments.push_back({crossed[0], crossed[1]});
                    segments.push_back({crossed[2], crossed[3]});
                } else {
                    segments.push_back({crossed[0], crossed[3]});
                    segments.push_back({crossed[1], crossed[2]});
                }
            }
        }

    // Join the pieces into lines at the edges they share: open lines from
    // their ends first, then the closed ones.
    std::unordered_multimap<long long, std::size_t> byEdge;
    for (std::size_t k = 0; k < segments.size(); ++k) {
        byEdge.emplace(segments[k].from, k);
        byEdge.emplace(segments[k].to, k);
    }
    std::vector<bool> used(segments.size(), false);
    auto follow = [&](long long start, std::size_t first) {
        IsogonicLine line;
        line.variationDeg = level;
        line.chart.push_back(points[start]);
        long long at = start;
        std::size_t k = first;
        while (!used[k]) {
            used[k] = true;
            at = segments[k].from == at ? segments[k].to : segments[k].from;
            line.chart.push_back(points[at]);
            const auto [begin, end] = byEdge.equal_range(at);
            for (auto it = begin; it != end; ++it)
                if (!used[it->second]) {
                    k = it->second;
                    break;
                }
        }
        return line;
    };
    std::vector<IsogonicLine> lines;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t k = 0; k < segments.size(); ++k) {
            if (used[k])
                continue;
            const long long end = segments[k].from;
            if (pass == 0 && byEdge.count(end) != 1 && byEdge.count(segments[k].to) != 1)
                continue;
            const long long start = byEdge.count(end) == 1 || pass == 1 ? end : segments[k].to;
            lines.push_back(follow(start, k));
        }
    return lines;
}

} // namespace

double isogonicInterval(double heightDeg)
{
    if (heightDeg <= 20)
        return 1;
    if (heightDeg <= 60)
        return 2;
    return 5;
}

std::vector<IsogonicLine> traceIsogonicLines(const MagneticModel& model, double decimalYear,
                                             double originLat, double originLon,
                                             const ChartFrame& frame, double intervalDeg)
{
    const double width = frame.xRight - frame.xLeft;
    const double height = frame.yTop - frame.yBottom;
    if (!(width > 0) || !(height > 0) || !(intervalDeg > 0))
        return {};
    const Tracer tracer(model, decimalYear, originLat, originLon);
    Grid grid;
    const double cell = std::max(width, height) / CELLS_ALONG_LONGER_SIDE;
    grid.nx = std::max(2, int(std::ceil(width / cell)) + 1);
    grid.ny = std::max(2, int(std::ceil(height / cell)) + 1);
    grid.x0 = frame.xLeft;
    grid.y0 = frame.yBottom;
    grid.dx = width / (grid.nx - 1);
    grid.dy = height / (grid.ny - 1);
    grid.variation.resize(std::size_t(grid.nx) * grid.ny);
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (int j = 0; j < grid.ny; ++j)
        for (int i = 0; i < grid.nx; ++i) {
            const double v = tracer.variationAt(grid.node(i, j));
            grid.variation[std::size_t(j) * grid.nx + i] = v;
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
    std::vector<IsogonicLine> lines;
    if (!(low <= high))
        return lines;
    for (double level = std::ceil(low / intervalDeg) * intervalDeg; level <= high;
         level += intervalDeg) {
        std::vector<IsogonicLine> traced = traceLevel(grid, tracer, level);
        for (IsogonicLine& line : traced)
            if (line.chart.size() >= 2)
                lines.push_back(std::move(line));
    }
    return lines;
}

QString variationText(double variationDeg, int decimals)
{
    const double magnitude = std::abs(variationDeg);
    QString number = QString::number(magnitude, 'f', decimals);
    if (number.toDouble() == 0)
        return QString::number(0.0, 'f', decimals) + u'°';
    return number + u'°' + (variationDeg > 0 ? u'E' : u'W');
}
