/*
 * The calculations behind the chart's gestures, with no state kept between calls. A ChartPlacement
 * maps linearly between device pixels and chart coordinates; unprojectPoint and projectPoint link
 * chart coordinates to the earth. The origin functions combine the two: a pixel becomes a chart
 * point, then a point of the earth, then the origin that puts this point where it is wanted.
 * SymbolIndex is built once from the device positions of a drawing and then answers pointer
 * queries.
 */
#include "render/chartnavigation.h"

#include "navmath/projectpoint.h"
#include "render/navaidplot.h"
#include "render/unproject.h"

#include <algorithm>
#include <cmath>
#include <limits>

double Zoom::height() const
{
    // Worked out afresh from the base each time, so rounding does not pile up: base 10 gives 6.4
    // after two notches in, and exactly 10 at notch 0.
    return baseHeight * std::pow(ZOOM_STEP, -notches);
}

Zoom Zoom::stepped(int more) const
{
    Zoom next = *this;
    const int step = more > 0 ? 1 : -1;
    // One notch at a time, so a large step ends at the last height within the limits: from 300,
    // one notch out would be 375, and the zoom stays at 300.
    for (int k = 0; k != more; k += step) {
        Zoom trial = next;
        trial.notches += step;
        const double h = trial.height();
        if (h < ZOOM_MIN_HEIGHT || h > ZOOM_MAX_HEIGHT)
            break;
        next = trial;
    }
    return next;
}

QPointF ChartPlacement::toChart(QPointF device) const
{
    // The area must have a size, as valid() checks. Points outside it are extrapolated, not
    // clamped.
    const double fx = (device.x() - area.left()) / area.width();
    const double fy = (device.y() - area.top()) / area.height();
    // Device y runs down and chart y north, hence the subtraction: a quarter of the way down a
    // frame from 10 to -10 is y = 5.
    return {frame.xLeft + fx * (frame.xRight - frame.xLeft),
            frame.yTop - fy * (frame.yTop - frame.yBottom)};
}

QPointF ChartPlacement::toDevice(QPointF chart) const
{
    // The inverse of toChart; here the frame must have a width and a height, since both are
    // divisors.
    const double fx = (chart.x() - frame.xLeft) / (frame.xRight - frame.xLeft);
    const double fy = (frame.yTop - chart.y()) / (frame.yTop - frame.yBottom);
    return {area.left() + fx * area.width(), area.top() + fy * area.height()};
}

ChartPlacement ChartPlacement::withFrame(const ChartFrame& other) const
{
    ChartPlacement placement = *this;
    placement.frame = other;
    return placement;
}

std::optional<GeoPoint> originPlacing(GeoPoint start, GeoPoint point, QPointF chart)
{
    constexpr double TOLERANCE_DEG = 1e-9;
    // Bounds the search where the steps do not close in on the place.
    constexpr int MOST_STEPS = 60;
    GeoPoint origin = start;
    for (int step = 0; step < MOST_STEPS; ++step) {
        double x = 0, y = 0, dist = 0;
        projectPoint(origin.lat, origin.lon, point.lat, point.lon, x, y, dist);
        // A point at x = 3 that belongs at x = 2 misses by 1, so the origin moves about 1 unit
        // east and the point's x drops to about 2.
        const double missX = x - chart.x(), missY = y - chart.y();
        if (std::hypot(missX, missY) < TOLERANCE_DEG)
            return origin;
        // Moving the origin to where the miss points moves the point back by
        // about as much: exactly so at the origin, less so further out.
        const std::optional<GeoPoint> moved = unprojectPoint(origin.lat, origin.lon, missX, missY);
        if (!moved)
            return std::nullopt;
        origin = *moved;
    }
    return std::nullopt;
}

std::optional<GeoPoint> originAfterDrag(const ChartPlacement& placement, QPointF deviceOffset)
{
    // The content moved with the pointer: at the origin's place now lies the
    // point that was the offset away from it.
    const QPointF originDevice = placement.toDevice({0, 0});
    // Subtracted because a drag 30 pixels to the right brings in the point that lay 30 pixels left
    // of the origin.
    const QPointF chart = placement.toChart(originDevice - deviceOffset);
    return unprojectPoint(placement.originLat, placement.originLon, chart.x(), chart.y());
}

std::optional<GeoPoint> originKeepingPointer(const ChartPlacement& placement,
                                             const ChartFrame& zoomed, QPointF pointer)
{
    // The same pixel read in the old frame and in the new one. With a centred origin and a range
    // going from 10 to 8, a point 2.5 north must end up at 2.
    const QPointF before = placement.toChart(pointer);
    const QPointF after = placement.withFrame(zoomed).toChart(pointer);
    // On the origin itself there is no offset to keep, and a zoom about the origin already holds
    // that point still.
    if (std::hypot(before.x(), before.y()) == 0)
        return std::nullopt;
    const std::optional<GeoPoint> point =
        unprojectPoint(placement.originLat, placement.originLon, before.x(), before.y());
    if (!point)
        return std::nullopt;
    // The first guess: the origin moved as far as the point must move on
    // the chart.
    const std::optional<GeoPoint> start = unprojectPoint(
        placement.originLat, placement.originLon, before.x() - after.x(), before.y() - after.y());
    if (!start)
        return std::nullopt;
    // The guess is exact only near the origin; originPlacing removes the remaining miss.
    return originPlacing(*start, *point, after);
}

namespace {

// Degrees and minutes to a tenth, the minutes rounded so that 59.96 becomes
// the next degree.
QString degreesMinutes(double value, QChar hemisphere)
{
    // Counting in tenths of a minute, 600 to a degree, lets the carry happen before the split:
    // 35.9995 gives 21599.7, rounded to 21600, which is 36°00.0'.
    long long tenths = std::llround(std::abs(value) * 600);
    const long long degrees = tenths / 600;
    tenths -= degrees * 600;
    return QStringLiteral("%1°%2.%3'%4")
        .arg(degrees)
        .arg(tenths / 10, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10)
        .arg(hemisphere);
}

} // namespace

QString degreesMinutesText(double lat, double lon)
{
    // fmod keeps the sign, so -20 becomes 340 after the addition and is written as 20 west.
    double east = std::fmod(lon, 360.0);
    if (east < 0)
        east += 360;
    // Exactly 180 stays east.
    const bool west = east > 180;
    const QString latitude = degreesMinutes(lat, lat < 0 ? u'S' : u'N');
    const QString longitude = degreesMinutes(west ? 360 - east : east, west ? u'W' : u'E');
    return latitude + u' ' + longitude;
}

SymbolIndex::SymbolIndex(std::vector<Symbol> symbols, double cell)
    : m_symbols(std::move(symbols))
    , m_cell(cell > 0 ? cell : 1)
{
    // The grid keeps its zero columns and rows; nearest tests for this case before using them.
    if (m_symbols.empty())
        return;
    double x1 = std::numeric_limits<double>::infinity(), y1 = x1, x2 = -x1, y2 = -x1;
    for (const Symbol& s : m_symbols) {
        x1 = std::min(x1, s.device.x());
        y1 = std::min(y1, s.device.y());
        x2 = std::max(x2, s.device.x());
        y2 = std::max(y2, s.device.y());
    }
    m_x0 = x1;
    m_y0 = y1;
    // A drawing is a window or a page in size: the grid stays small.
    m_columns = std::clamp(int((x2 - x1) / m_cell) + 1, 1, 4096);
    m_rows = std::clamp(int((y2 - y1) / m_cell) + 1, 1, 4096);
    // Row by row from the smallest x and y; the clamp keeps every bucket number inside m_start.
    auto bucket = [&](const Symbol& s) {
        const int c = std::clamp(int((s.device.x() - m_x0) / m_cell), 0, m_columns - 1);
        const int r = std::clamp(int((s.device.y() - m_y0) / m_cell), 0, m_rows - 1);
        return r * m_columns + c;
    };
    // Counts are stored one place further on, so that the running sum turns them into starts:
    // buckets of 2, 0 and 3 symbols give 0, 2, 2, 5, and the last bucket holds positions 2 to 4 of
    // m_order.
    m_start.assign(std::size_t(m_columns) * m_rows + 1, 0);
    for (const Symbol& s : m_symbols)
        ++m_start[bucket(s) + 1];
    for (std::size_t b = 1; b < m_start.size(); ++b)
        m_start[b] += m_start[b - 1];
    m_order.resize(m_symbols.size());
    // Write positions are a copy, because m_start must keep the starts for nearest. Within a
    // bucket the symbols stay in drawing order.
    std::vector<int> fill(m_start.begin(), m_start.end() - 1);
    for (int i = 0; i < int(m_symbols.size()); ++i)
        m_order[fill[bucket(m_symbols[i])]++] = i;
}

std::optional<SymbolIndex::Symbol> SymbolIndex::nearest(QPointF device, double radius) const
{
    if (m_symbols.empty())
        return std::nullopt;
    // Only buckets touched by the square around the pointer are visited, at most 3 by 3 when the
    // radius is no larger than a cell. Beside the grid the range comes out empty and the loops do
    // not run.
    const int c1 = std::max(0, int(std::floor((device.x() - radius - m_x0) / m_cell)));
    const int c2 = std::min(m_columns - 1, int(std::floor((device.x() + radius - m_x0) / m_cell)));
    const int r1 = std::max(0, int(std::floor((device.y() - radius - m_y0) / m_cell)));
    const int r2 = std::min(m_rows - 1, int(std::floor((device.y() + radius - m_y0) / m_cell)));
    int best = -1;
    double bestDistance = radius;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            const int b = r * m_columns + c;
            for (int k = m_start[b]; k < m_start[b + 1]; ++k) {
                const int i = m_order[k];
                const QPointF d = m_symbols[i].device - device;
                const double distance = std::hypot(d.x(), d.y());
                // With best at -1 a symbol exactly at the radius still counts; on a tie the higher
                // index, drawn later, wins.
                if (distance < bestDistance || (distance == bestDistance && i > best)) {
                    best = i;
                    bestDistance = distance;
                }
            }
        }
    if (best < 0)
        return std::nullopt;
    return m_symbols[best];
}

SymbolIndex symbolIndex(const ChartPlacement& placement, const std::vector<DrawnSymbol>& drawn,
                        double radius)
{
    std::vector<SymbolIndex::Symbol> symbols;
    symbols.reserve(drawn.size());
    // The drawing order is kept, since nearest settles ties by index.
    for (const DrawnSymbol& s : drawn)
        symbols.push_back({placement.toDevice(s.chart), s.kind, s.entry});
    // pointingRadius can be 0, so a bucket is at least one pixel wide.
    return SymbolIndex(std::move(symbols), std::max(radius, 1.0));
}
