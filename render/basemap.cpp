#include "render/basemap.h"

#include "navmath/projectpoint.h"
#include "render/chartframe.h"
#include "render/drawingsurface.h"
#include "render/graticule.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double COARSE_ABOVE_DEG = 45;
constexpr double MEDIUM_ABOVE_DEG = 15;

double angularDistance(double lat1, double lon1, double lat2, double lon2)
{
    double x = 0, y = 0, dist = 0;
    projectPoint(lat1, lon1, lat2, lon2, x, y, dist);
    return dist;
}

double tileCentreLat(int row)
{
    return -90 + (row + 0.5) * BaseMapTiling::tileDeg;
}

double tileCentreLon(int column)
{
    return -180 + (column + 0.5) * BaseMapTiling::tileDeg;
}

// The greatest distance from a tile's centre to a point of the tile, by row:
// the corners, and the middle of the edge towards the pole, which is the
// farthest point of a tile at the pole.
const std::array<double, BaseMapTiling::rows>& tileRadii()
{
    static const std::array<double, BaseMapTiling::rows> radii = [] {
        std::array<double, BaseMapTiling::rows> r{};
        const double half = BaseMapTiling::tileDeg / 2.0;
        for (int row = 0; row < BaseMapTiling::rows; ++row) {
            const double lat = tileCentreLat(row);
            double widest = 0;
            for (double dLat : {-half, half}) {
                for (double dLon : {-half, 0.0, half})
                    widest = std::max(widest, angularDistance(lat, 0, lat + dLat, dLon));
            }
            r[row] = widest;
        }
        return r;
    }();
    return radii;
}

// The box of latitude and longitude that holds every point within `reach`
// degrees of (lat, lon), widened by `margin`: the pieces outside it are
// passed over without projecting a point. Longitudes may run beyond 180
// either way.
class CapBounds
{
public:
    CapBounds(double lat, double lon, double reach, double margin)
    {
        const double r = reach + margin;
        if (!(r < 180))
            return;
        m_all = false;
        m_latLow = lat - r;
        m_latHigh = lat + r;
        const double s = std::sin(r * DEG_TO_RAD_EXACT);
        const double c = std::cos(lat * DEG_TO_RAD_EXACT);
        // A cap over a pole takes in every longitude: cos(lat) <= sin(r)
        // exactly when the cap reaches 90 degrees north or south.
        if (s >= c)
            return;
        m_allLon = false;
        const double half = std::asin(s / c) / DEG_TO_RAD_EXACT;
        m_lonLow = lon - half;
        m_lonHigh = lon + half;
    }

    bool meets(const BaseMapLevel::Piece& piece) const
    {
        if (m_all)
            return true;
        if (degreesOf(piece.high.lat) < m_latLow || degreesOf(piece.low.lat) > m_latHigh)
            return false;
        if (m_allLon)
            return true;
        const double low = degreesOf(piece.low.lon), high = degreesOf(piece.high.lon);
        for (const double turn : {-360.0, 0.0, 360.0}) {
            if (low + turn <= m_lonHigh && high + turn >= m_lonLow)
                return true;
        }
        return false;
    }

private:
    static constexpr double DEG_TO_RAD_EXACT = 3.14159265358979323846 / 180;
    bool m_all = true;
    bool m_allLon = true;
    double m_latLow = -90, m_latHigh = 90, m_lonLow = -180, m_lonHigh = 180;
};

// The farthest any point of the frame lies from the origin: chart units are
// degrees of arc from it, so the farthest corner's distance.
double frameReach(const ChartFrame& frame)
{
    double reach = 0;
    for (double x : {frame.xLeft, frame.xRight}) {
        for (double y : {frame.yBottom, frame.yTop})
            reach = std::max(reach, std::hypot(x, y));
    }
    return reach;
}

class PieceDrawer
{
public:
    PieceDrawer(DrawingSurface& surface, const ChartFrame& frame, double originLat,
                double originLon)
        : m_surface(surface)
        , m_frame(frame)
        , m_originLat(originLat)
        , m_originLon(originLon)
    {}

    // A piece that starts where the one before ended goes on in the same
    // polyline.
    void draw(std::span<const BaseMapPoint> points)
    {
        bool havePrevious = false;
        QPointF previous;
        for (const BaseMapPoint& g : points) {
            double x = 0, y = 0, dist = 0;
            projectPoint(m_originLat, m_originLon, degreesOf(g.lat), degreesOf(g.lon), x, y, dist);
            // Near the antipode the projection tears: the line stops there.
            if (!(dist < FAR_SIDE_DEG) || !std::isfinite(x) || !std::isfinite(y)) {
                flush();
                havePrevious = false;
                continue;
            }
            const QPointF here(x, y);
            if (havePrevious)
                segment(previous, here);
            previous = here;
            havePrevious = true;
        }
    }

    void flush()
    {
        if (m_run.size() >= 2)
            m_surface.polyline(m_run);
        m_run.clear();
    }

private:
    void segment(QPointF a, QPointF b)
    {
        QPointF from = a, to = b;
        if (!clipToFrame(from, to, m_frame)) {
            flush();
            return;
        }
        // A line that left the frame comes back in somewhere else: a new
        // piece, never a chord along the outside.
        if (m_run.empty() || m_run.back() != from) {
            flush();
            m_run.push_back(from);
        }
        m_run.push_back(to);
    }

    DrawingSurface& m_surface;
    const ChartFrame& m_frame;
    double m_originLat;
    double m_originLon;
    std::vector<QPointF> m_run;
};

} // namespace

BaseMapResolution baseMapResolution(const ChartFrame& frame)
{
    const double across = std::max(frame.xRight - frame.xLeft, frame.yTop - frame.yBottom);
    if (across > COARSE_ABOVE_DEG)
        return BaseMapResolution::Coarse;
    if (across > MEDIUM_ABOVE_DEG)
        return BaseMapResolution::Medium;
    return BaseMapResolution::Fine;
}

std::vector<int> baseMapTiles(const ChartFrame& frame, double originLat, double originLon,
                              double marginDeg)
{
    const double reach = frameReach(frame);
    std::vector<int> tiles;
    tiles.reserve(BaseMapTiling::count);
    const std::array<double, BaseMapTiling::rows>& radii = tileRadii();
    for (int row = 0; row < BaseMapTiling::rows; ++row) {
        for (int column = 0; column < BaseMapTiling::columns; ++column) {
            const double d =
                angularDistance(originLat, originLon, tileCentreLat(row), tileCentreLon(column));
            if (!(reach < 180) || d - radii[row] - marginDeg <= reach)
                tiles.push_back(row * BaseMapTiling::columns + column);
        }
    }
    return tiles;
}

void drawBaseMap(DrawingSurface& surface, const ChartFrame& frame, double originLat,
                 double originLon, const BaseMapData& data)
{
    const BaseMapResolution resolution = baseMapResolution(frame);
    const BaseMapLevel& level = data.level(resolution);
    // A piece reaches at most one segment beyond its tile, at most a step
    // each way: a step and a half, with room to spare.
    const double margin = 1.5 * baseMapStepDeg(resolution);
    const std::vector<int> tiles = baseMapTiles(frame, originLat, originLon, margin);
    const CapBounds near(originLat, originLon, frameReach(frame), margin);
    const DrawStyle style = surface.drawStyle();
    const int width = surface.drawWidth();
    const QColor colour = surface.foreColor();
    surface.setDrawWidth(1);

    PieceDrawer drawer(surface, frame, originLat, originLon);
    // Shores first, then the borders over them.
    for (const bool borders : {false, true}) {
        surface.setDrawStyle(borders ? DrawStyle::Dash : DrawStyle::Solid);
        surface.setForeColor(QColor::fromRgb(borders ? BASE_MAP_BORDER_RGB : BASE_MAP_SHORE_RGB));
        for (int tile : tiles) {
            for (const BaseMapLevel::Piece& piece : level.tilePieces(tile)) {
                if ((piece.kind == ShoreKind::Border) == borders && near.meets(piece))
                    drawer.draw(level.piecePoints(piece));
            }
        }
        drawer.flush();
    }
    surface.setForeColor(colour);
    surface.setDrawStyle(style);
    surface.setDrawWidth(width);
}
