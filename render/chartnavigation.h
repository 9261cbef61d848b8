#pragma once
// Moving about the chart with the mouse and the keys: zoom in steps of the
// range, new origins that keep a point of the earth where the user sees it,
// and finding the navaid symbol under the pointer. Plain functions and values;
// the Draw Box calls them.

#include "render/chartframe.h"
#include "render/geopoint.h"

#include <QPointF>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

// A notch of the wheel makes the range this much smaller or larger.
inline constexpr double ZOOM_STEP = 1.25;
// The range height a zoom keeps within, degrees.
inline constexpr double ZOOM_MIN_HEIGHT = 0.01;
inline constexpr double ZOOM_MAX_HEIGHT = 360;

// A zoom held as a whole number of notches from a base height, so that as
// many notches out as in bring the base back to the last bit.
struct Zoom
{
    double baseHeight = 10;
    int notches = 0; // positive: in, the range smaller

    double height() const;
    // Adds notches, as far as the height stays within the limits above.
    Zoom stepped(int more) const;
};

// Where a chart lies on the device: the chart's area (device pixels) showing
// the frame (chart coordinates, the origin at 0, 0), drawn about an origin.
struct ChartPlacement
{
    QRectF area;
    ChartFrame frame;
    double originLat = 0;
    double originLon = 0;

    bool valid() const { return area.width() > 0 && area.height() > 0; }
    // Chart coordinates of a device point, and back.
    QPointF toChart(QPointF device) const;
    QPointF toDevice(QPointF chart) const;
    // The same placement with another frame, the area kept.
    ChartPlacement withFrame(const ChartFrame& other) const;
};

// The origin about which `point` projects to `chart`: the earth turned under
// the chart so that the point lies there. Found from `start` by moving the
// origin by what is still missing, until the point lies within a billionth
// of a degree of its place; nothing when it does not get there (the point at
// the far side of the earth).
std::optional<GeoPoint> originPlacing(GeoPoint start, GeoPoint point, QPointF chart);

// The new origin after the chart was dragged by `deviceOffset`: the point that
// now lies at the origin's place. Nothing where that is off the earth.
std::optional<GeoPoint> originAfterDrag(const ChartPlacement& placement, QPointF deviceOffset);

// The new origin after a zoom to `zoomed` (the frame of the new range) that
// keeps the point of the earth under `pointer` (device) where it is; nothing
// where no origin does (the pointer off the earth, or on the origin itself:
// then the zoom is about the origin).
std::optional<GeoPoint> originKeepingPointer(const ChartPlacement& placement,
                                             const ChartFrame& zoomed, QPointF pointer);

// "35°33.1'N 139°46.8'E": degrees and minutes to a tenth; a longitude east of
// 180 is written west.
QString degreesMinutesText(double lat, double lon);

// The navaid symbols of the last drawing by their device positions, for
// finding the one under the pointer: a grid of buckets, so a query looks at
// the few symbols near it only.
class SymbolIndex
{
public:
    struct Symbol
    {
        QPointF device;
        int kind = 0;  // 0 airport, 1 VOR, 2 NDB
        int entry = 0; // index in the kind's picked list
    };

    SymbolIndex() = default;
    // `cell`: the bucket size, device pixels; the search radius should not
    // be larger.
    SymbolIndex(std::vector<Symbol> symbols, double cell);

    // The symbol nearest to `device` within `radius`; of two at the same
    // distance the one drawn last (drawn on top).
    std::optional<Symbol> nearest(QPointF device, double radius) const;
    std::size_t size() const { return m_symbols.size(); }

private:
    std::vector<Symbol> m_symbols;
    std::vector<int> m_order; // symbol indexes by bucket
    std::vector<int> m_start; // first of each bucket in m_order, and one past the last
    double m_cell = 1;
    double m_x0 = 0, m_y0 = 0;
    int m_columns = 0, m_rows = 0;
};

struct DrawnSymbol;

// The index of a drawing's symbols, in the device positions of its placement,
// buckets as large as the radius a query will search.
SymbolIndex symbolIndex(const ChartPlacement& placement, const std::vector<DrawnSymbol>& drawn,
                        double radius);
