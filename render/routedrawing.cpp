/*
 * Draws the planning layers by turning curves into chains of points in chart coordinates, which
 * drawChain() cuts at the frame and sends to the surface segment by segment. Route legs are
 * sampled along the geodesic and halved until flat enough, rings get a chord count computed from
 * their radius, and isogonic lines come from a cache of one traced set, the only state kept
 * between calls. Leg labels are first measured and placed, then printed into the same boxes, so
 * both steps must use the same font size. Functions that change the surface's font, draw style or
 * width put them back before returning.
 */
#include "render/routedrawing.h"

#include "navmath/projectpoint.h"
#include "render/chartscale.h"
#include "render/chartsettings.h"
#include "render/drawingsurface.h"
#include "render/graticule.h"
#include "render/isogonic.h"
#include "render/labelplacer.h"
#include "render/magneticmodel.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

namespace {

// A chord is halved at most this often: a leg of 10,000 NM on a chart of a
// few miles still ends.
constexpr int MAX_HALVINGS = 16;
// Every leg starts as this many chords, so that a curve that crosses its own
// chord at the middle is not taken for a straight line.
constexpr int FIRST_CHORDS = 8;
// Label gap from its leg and the step outwards for a label kept apart, page mm.
constexpr double LABEL_GAP_MM = 1.5;
constexpr double LABEL_STEP_MM = 2.5;
// Steps 0 to 3, which gives gaps of 1.5, 4, 6.5 and 9 mm.
constexpr int LABEL_STEPS = 4;

struct Projected
{
    QPointF point;
    bool near = false; // on the near side: short of the far-side limit
};

Projected project(double originLat, double originLon, double lat, double lon)
{
    double x = 0, y = 0, dist = 0;
    projectPoint(originLat, originLon, lat, lon, x, y, dist);
    return {{x, y}, dist < FAR_SIDE_DEG};
}

// Distance of `p` from the straight line through `a` and `b`: the cross product divided by the
// chord's length. For a = (0, 0), b = (4, 0), p = (1, 3) it is |4 * 3 - 0 * 1| / 4 = 3. A chord of
// no length has no direction, so the distance to `a` is taken.
double distanceToChord(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length = std::hypot(ab.x(), ab.y());
    if (length == 0)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    return std::abs(ab.x() * (p.y() - a.y()) - ab.y() * (p.x() - a.x())) / length;
}

// One leg as a curve over a fraction from 0 to 1. The geodesic is solved once in the constructor;
// at() then only steps along it and projects the point.
class GeodesicProjector
{
public:
    GeodesicProjector(double originLat, double originLon, GeoPoint from, GeoPoint to)
        : m_originLat(originLat)
        , m_originLon(originLon)
        , m_line(GeographicLib::Geodesic::WGS84().InverseLine(from.lat, from.lon, to.lat, to.lon))
    {}

    Projected at(double fraction) const
    {
        double lat = 0, lon = 0;
        // The fraction is one of ground distance, so 0.5 is the midpoint on the earth, not
        // necessarily the middle of the drawn curve.
        m_line.Position(fraction * m_line.Distance(), lat, lon);
        return project(m_originLat, m_originLon, lat, lon);
    }

private:
    double m_originLat, m_originLon;
    GeographicLib::GeodesicLine m_line;
};

// Appends the points after `p0` up to and including `p1`. The start is left to the caller, so
// neighbouring pieces share a point without storing it twice. `farSide` is only ever set, never
// reset, and so gathers the result over the whole leg.
void refine(const GeodesicProjector& curve, double t0, Projected p0, double t1, Projected p1,
            double tolerance, int depth, std::vector<QPointF>& out, bool& farSide)
{
    const double tm = (t0 + t1) / 2;
    const Projected pm = curve.at(tm);
    if (!pm.near)
        farSide = true;
    // Each halving cuts the deviation of a smooth curve to about a quarter: with a tolerance of
    // 0.1 mm, 1.6 mm becomes 0.4, then 0.1, and the splitting stops. The depth limit caps one
    // starting chord at 2^16 = 65536 pieces.
    if (depth < MAX_HALVINGS && distanceToChord(pm.point, p0.point, p1.point) > tolerance) {
        // First half before second, so that the points in `out` follow the leg from start to end.
        refine(curve, t0, p0, tm, pm, tolerance, depth + 1, out, farSide);
        refine(curve, tm, pm, t1, p1, tolerance, depth + 1, out, farSide);
        return;
    }
    out.push_back(p1.point);
}

// A chain of no points or a single one draws nothing, so an empty result of projectedGeodesic()
// needs no test by the caller.
void drawChain(DrawingSurface& surface, const ChartFrame& frame, const std::vector<QPointF>& chain)
{
    for (std::size_t i = 1; i < chain.size(); ++i) {
        // Copies, so that cutting a segment at the frame leaves the chain's points, which the next
        // segment uses too, as they are.
        QPointF a = chain[i - 1], b = chain[i];
        if (clipToFrame(a, b, frame))
            surface.line(a.x(), a.y(), b.x(), b.y());
    }
}

// The box of `text` with its top-left corner at `topLeft`, normalized.
QRectF textBox(const DrawingSurface& surface, const QString& text, QPointF topLeft)
{
    // Normalizing makes width and height positive whichever way the scale runs, so top() is the
    // smaller y and bottom() the larger. In chart coordinates, where y grows upward, bottom() is
    // thus the upper edge on the page.
    return QRectF(topLeft, QSizeF(surface.textWidth(text), surface.textHeight(text))).normalized();
}

void printAt(DrawingSurface& surface, const QString& text, const QRectF& box)
{
    // The text position is the top-left corner: the larger y where y grows
    // upward.
    surface.setCurrentX(surface.scaleWidth() < 0 ? box.right() : box.left());
    surface.setCurrentY(surface.scaleHeight() < 0 ? box.bottom() : box.top());
    surface.print(text, false);
}

// Cache of the traced isogonic lines: one chart at a time, the last drawn.
struct IsogonicKey
{
    // Compared by address, not by content. The stored pointer is never followed: tracing uses the
    // model of the caller's key.
    const MagneticModel* model = nullptr;
    double year = 0, originLat = 0, originLon = 0, interval = 0;
    ChartFrame frame;
    // Exact comparison is meant for values that come unchanged from the same chart. A field added
    // to the key must be added here too, or lines traced for another value would be reused.
    bool operator==(const IsogonicKey& o) const
    {
        return model == o.model && year == o.year && originLat == o.originLat
               && originLon == o.originLon && interval == o.interval
               && frame.xRight == o.frame.xRight && frame.yTop == o.frame.yTop
               && frame.xLeft == o.frame.xLeft && frame.yBottom == o.frame.yBottom;
    }
};

// The returned reference holds until a call with a different key refills the vector. With room for
// one chart only, two charts drawn by turns are traced afresh each time.
const std::vector<IsogonicLine>& isogonicLinesOf(const IsogonicKey& key)
{
    static std::mutex guard;
    static std::optional<IsogonicKey> cachedKey;
    static std::vector<IsogonicLine> cached;
    const std::lock_guard<std::mutex> lock(guard);
    if (!cachedKey || !(*cachedKey == key)) {
        cached = traceIsogonicLines(*key.model, key.year, key.originLat, key.originLon, key.frame,
                                    key.interval);
        // Stored after the tracing: if that throws, the old key still stands beside the old lines.
        cachedKey = key;
    }
    return cached;
}

} // namespace

double chartDecimalYear(const ChartSettings& chart)
{
    // Not a number marks the missing date; callers test the year with isfinite() before they rely
    // on it.
    if (!chart.chartDate.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    return decimalYear(chart.chartDate.year(), chart.chartDate.month(), chart.chartDate.day());
}

std::vector<RouteLeg> chartRouteLegs(const ChartSettings& chart, const MagneticModel* model)
{
    const double year = chartDecimalYear(chart);
    // Without a date the model is withheld, and the legs come without magnetic courses.
    return routeLegs(chart.route, std::isfinite(year) ? model : nullptr, year);
}

bool hasMagneticCourses(const ChartSettings& chart, const MagneticModel* model)
{
    // Must stay the same condition as in chartRouteLegs(), since callers use it to decide whether
    // to show the legs' magnetic courses.
    return model && std::isfinite(chartDecimalYear(chart));
}

std::vector<QPointF> projectedGeodesic(double originLat, double originLon, GeoPoint from,
                                       GeoPoint to, double tolerance)
{
    const GeodesicProjector curve(originLat, originLon, from, to);
    std::vector<QPointF> points;
    Projected previous = curve.at(0);
    bool farSide = !previous.near;
    // refine() adds only end points, so the leg's first point is put in here.
    points.push_back(previous.point);
    for (int i = 1; i <= FIRST_CHORDS; ++i) {
        const double t = double(i) / FIRST_CHORDS;
        const Projected next = curve.at(t);
        farSide = farSide || !next.near;
        // The depth starts at 0 for each of the eight chords. Even a straight leg has its far-side
        // test made at 17 points: the start, eight chord ends and eight middles.
        refine(curve, double(i - 1) / FIRST_CHORDS, previous, t, next, tolerance, 0, points,
               farSide);
        previous = next;
    }
    // Near the far side the projection tears the curve apart: not drawn.
    if (farSide)
        return {};
    return points;
}

void drawRouteLegs(DrawingSurface& surface, const ChartFrame& frame, const ChartSettings& chart)
{
    const int width = surface.drawWidth();
    const DrawStyle style = surface.drawStyle();
    surface.setDrawStyle(DrawStyle::Solid);
    surface.setDrawWidth(ROUTE_DRAW_WIDTH);
    // Page millimetres times chart units per millimetre: the tolerance in the units of the
    // projected points.
    const double tolerance = CURVE_TOLERANCE_MM * chart.printScale();
    for (std::size_t i = 1; i < chart.route.size(); ++i) {
        const GeoPoint from = chart.route[i - 1].point(), to = chart.route[i].point();
        // A leg without a usable geodesic is left out; the legs after it are still drawn.
        if (!geodesicLeg(from, to))
            continue;
        drawChain(surface, frame,
                  projectedGeodesic(chart.originLat, chart.originLon, from, to, tolerance));
    }
    surface.setDrawWidth(width);
    surface.setDrawStyle(style);
}

std::vector<LegLabel> placeLegLabels(DrawingSurface& surface, const ChartFrame& frame,
                                     const ChartSettings& chart, const std::vector<RouteLeg>& legs,
                                     bool withMagnetic, bool keepApart,
                                     std::span<const QRectF> occupied)
{
    const QFont font = surface.font();
    // Set before anything is measured, because the boxes depend on the font size.
    surface.setFontSize(PLANNING_FONT_POINTS);
    std::optional<LabelPlacer> placer;
    // Without `keepApart` there is no placer, and `occupied` has no effect.
    if (keepApart) {
        placer.emplace(frame);
        for (const QRectF& box : occupied)
            placer->occupy(box);
    }
    const double mm = chart.printScale();
    std::vector<LegLabel> labels;
    // leg.from indexes chart.route, so the legs must have been computed from this same route.
    for (const RouteLeg& leg : legs) {
        if (!leg.geodesic)
            continue;
        const GeodesicProjector curve(chart.originLat, chart.originLon,
                                      chart.route[leg.from].point(),
                                      chart.route[leg.from + 1].point());
        const Projected middle = curve.at(0.5);
        // The chord over the middle 2 % of the leg stands in for its direction there.
        const Projected before = curve.at(0.49), after = curve.at(0.51);
        // A leg whose middle lies outside the frame gets no label, even if another part of it is
        // visible.
        if (!middle.near || !isInFrame(middle.point.x(), middle.point.y(), frame))
            continue;
        QPointF along = after.point - before.point;
        const double length = std::hypot(along.x(), along.y());
        // Dividing by a zero length would give no direction, so the leg is treated as eastbound.
        along = length > 0 ? along / length : QPointF(1, 0);
        // The side above the leg first (left of an eastbound leg).
        QPointF normal(-along.y(), along.x());
        // Turns the normal upward, or to the right when it is level. Eastbound (1, 0) gives (0,
        // 1); westbound gives (0, -1), which is flipped to (0, 1); northbound gives (-1, 0),
        // flipped to (1, 0). A leg and its reverse thus have the same preferred side.
        if (normal.y() < 0 || (normal.y() == 0 && normal.x() < 0))
            normal = -normal;

        const QString text = legLabelText(leg, withMagnetic);
        const QRectF size = textBox(surface, text, QPointF(0, 0));
        const auto placed = [&](int step, double side) {
            const double gap = (LABEL_GAP_MM + LABEL_STEP_MM * step) * mm;
            // The box's centre so far out that its nearest corner keeps the gap.
            const double reach =
                std::abs(normal.x()) * size.width() / 2 + std::abs(normal.y()) * size.height() / 2;
            // With the normal (0, 1), a box 20 wide and 4 high and a gap of 1.5, the reach is 2
            // and the centre lies 3.5 out, so the box's near edge is 1.5 from the leg.
            const QPointF centre = middle.point + normal * side * (gap + reach);
            return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2,
                          size.width(), size.height());
        };
        // Also the fallback when no candidate is free: the label then overlaps something rather
        // than being dropped.
        QRectF box = placed(0, 1);
        if (placer) {
            bool found = false;
            // Both sides are tried at one distance before going farther out, eight places in all.
            // The break leaves only the inner loop; `found` ends the outer one.
            for (int step = 0; step < LABEL_STEPS && !found; ++step)
                for (const double side : {1.0, -1.0}) {
                    const QRectF candidate = placed(step, side);
                    if (placer->isFree(candidate)) {
                        box = candidate;
                        found = true;
                        break;
                    }
                }
            // Marked even when the fallback was taken, so later labels keep clear of it.
            placer->occupy(box);
        }
        // Skipped legs leave no entry, so an index into the labels is not an index into the legs.
        labels.push_back({text, box});
    }
    surface.setFont(font);
    return labels;
}

void printLegLabels(DrawingSurface& surface, const std::vector<LegLabel>& labels)
{
    const QFont font = surface.font();
    // The size the boxes were measured with in placeLegLabels().
    surface.setFontSize(PLANNING_FONT_POINTS);
    for (const LegLabel& label : labels)
        printAt(surface, label.text, label.box);
    surface.setFont(font);
}

std::vector<QRectF> drawLegLabels(DrawingSurface& surface, const ChartFrame& frame,
                                  const ChartSettings& chart, const std::vector<RouteLeg>& legs,
                                  bool withMagnetic, bool keepApart,
                                  std::span<const QRectF> occupied)
{
    const std::vector<LegLabel> labels =
        placeLegLabels(surface, frame, chart, legs, withMagnetic, keepApart, occupied);
    printLegLabels(surface, labels);
    std::vector<QRectF> boxes;
    for (const LegLabel& label : labels)
        boxes.push_back(label.box);
    return boxes;
}

void drawRangeRings(DrawingSurface& surface, const ChartFrame& frame, const ChartSettings& chart)
{
    // Written as !(x > 0) so that not-a-number is turned away along with zero and negative values;
    // isfinite() stops infinity.
    if (!(chart.ringsEveryNm > 0) || !std::isfinite(chart.ringsEveryNm))
        return;
    const double step = nmToChartUnits(chart.ringsEveryNm);
    // The farthest corner of the frame from the origin.
    const double reach = std::hypot(std::max(std::abs(frame.xLeft), std::abs(frame.xRight)),
                                    std::max(std::abs(frame.yTop), std::abs(frame.yBottom)));
    // A ring of less than a tenth of a millimetre, or thousands of rings,
    // would only blacken the chart.
    if (step < CURVE_TOLERANCE_MM * chart.printScale() || reach / step > 1000)
        return;
    const double tolerance = CURVE_TOLERANCE_MM * chart.printScale();
    const QFont font = surface.font();
    surface.setFontSize(PLANNING_FONT_POINTS);
    const DrawStyle style = surface.drawStyle();
    surface.setDrawStyle(DrawStyle::Solid);
    for (int k = 1; k * step <= reach && k * step < FAR_SIDE_DEG; ++k) {
        const double r = k * step;
        // Chords whose sagitta r (1 - cos(a / 2)) stays within the tolerance.
        const double half = std::acos(std::max(-1.0, 1 - tolerance / r));
        // `half` is half a chord's angle, so pi / half chords close the circle. With tolerance / r
        // = 0.001, acos(0.999) is about 0.0447 and 71 chords are needed. At least 16 keep the
        // smallest rings round.
        const int chords = std::clamp(int(std::ceil(M_PI / half)), 16, 100000);
        std::vector<QPointF> chain;
        chain.reserve(chords + 1);
        // Runs to i = chords inclusive, repeating the first point so that the ring closes.
        for (int i = 0; i <= chords; ++i) {
            const double a = 2 * M_PI * i / chords;
            // Sine for x and cosine for y: the ring starts at its top and runs clockwise.
            chain.emplace_back(r * std::sin(a), r * std::cos(a));
        }
        drawChain(surface, frame, chain);
        // A ring whose top is outside the frame is drawn without a label.
        if (isInFrame(0, r, frame)) {
            // Computed from the interval as entered, not back from chart units, so the second ring
            // at 2.5 NM reads exactly "5 NM".
            const QString text = QStringLiteral("%1 NM").arg(k * chart.ringsEveryNm, 0, 'g', 6);
            const QRectF size = textBox(surface, text, QPointF(0, 0));
            // Centred on the ring's top, just below it.
            const QRectF box(-size.width() / 2, r - size.height(), size.width(), size.height());
            printAt(surface, text, box);
        }
    }
    surface.setDrawStyle(style);
    surface.setFont(font);
}

void drawIsogonicLines(DrawingSurface& surface, const ChartFrame& frame, const ChartSettings& chart,
                       const MagneticModel& model)
{
    const double year = chartDecimalYear(chart);
    if (!std::isfinite(year))
        return;
    // The values must follow the order of the key's fields. The interval depends on the chart's
    // height, so zooming can call for a new tracing.
    const IsogonicKey key{
        &model, year, chart.originLat, chart.originLon, isogonicInterval(chart.heightDeg), frame};
    const std::vector<IsogonicLine>& lines = isogonicLinesOf(key);
    const QFont font = surface.font();
    surface.setFontSize(PLANNING_FONT_POINTS);
    const DrawStyle style = surface.drawStyle();
    surface.setDrawStyle(DrawStyle::Dash);
    for (const IsogonicLine& line : lines) {
        drawChain(surface, frame, line.chart);
        // An empty line has no middle point to index.
        if (line.chart.empty())
            continue;
        // The middle by number of points, not by length along the line.
        const QPointF middle = line.chart[line.chart.size() / 2];
        const QString text = variationText(line.variationDeg, 0);
        const QRectF size = textBox(surface, text, QPointF(0, 0));
        QRectF box(middle.x() + 0.5 * chart.printScale(), middle.y() - size.height() / 2,
                   size.width(), size.height());
        // Kept inside the frame.
        box.moveLeft(std::clamp(box.left(), frame.xLeft, frame.xRight - box.width()));
        // Here top() is the smaller y, so it may range from yBottom up to yTop less the box's
        // height.
        box.moveTop(std::clamp(box.top(), frame.yBottom, frame.yTop - box.height()));
        printAt(surface, text, box);
    }
    surface.setDrawStyle(style);
    surface.setFont(font);
}
