#include "render/navaidplot.h"

#include "navmath/projectpoint.h"
#include "numtext/numtext.h"
#include "render/drawingsurface.h"
#include "render/labelplacer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

navaidplot_testing::CellUse cellUse = navaidplot_testing::CellUse::WherePaying;
// Below this many entries a look at each costs next to nothing.
constexpr int CELLS_FROM = 4096;
// The cells pay while the frame's hold at most this part of the list:
// gathering and sorting an entry costs several looks.
constexpr int CELLS_PAY_PART = 8;

std::int16_t keptFontSize(std::int16_t points)
{
    return std::clamp(points, LABEL_FONT_MIN_POINTS, LABEL_FONT_MAX_POINTS);
}

constexpr double TRUE_PI = 3.14159265358979323846;
constexpr double TRUE_HALF_PI = TRUE_PI / 2;
// What the box below gives away beyond the sphere's geometry, in radians: the
// projection's rounded constants (PROJ_PI, PROJ_HALF_PI) move a point by
// less than 1.5e-6 radians, its rounding by far less.
constexpr double BOX_MARGIN = 1e-5;
// A box in latitude and longitude around the chart's origin that holds every
// point the projection can put in the frame: the sphere's points within the
// frame's farthest corner of the origin, and a margin. A navaid outside it
// costs a comparison or two; one inside goes through the projection, which
// alone decides, so the chart draws what it drew when every navaid was
// projected. Where the box could not be told safely (an origin or a frame out
// of range, a cap that reaches around the sphere) it holds everything.
class FrameBox
{
public:
    FrameBox(const ChartView& view, const ChartFrame& frame)
        : m_originLat(view.originLat * DEG_TO_RAD)
        , m_originLon(view.originLon * DEG_TO_RAD)
    {
        if (!(std::abs(m_originLat) <= TRUE_HALF_PI) || !std::isfinite(m_originLon))
            return;
        double farthest = 0;
        for (const double x : {frame.xLeft, frame.xRight})
            for (const double y : {frame.yBottom, frame.yTop})
                farthest = std::max(farthest, std::hypot(x, y));
        // The projection gives a point at arc gamma from the origin the
        // distance RAD_TO_DEG * gamma.
        m_reach = farthest / RAD_TO_DEG + BOX_MARGIN;
        if (!(m_reach < TRUE_PI))
            return;
        m_everywhere = false;
        // Away from the poles a cap of arc r about latitude p0 spans
        // asin(sin r / cos p0) of longitude either side.
        if (std::abs(m_originLat) + m_reach < TRUE_HALF_PI) {
            const double spread = std::sin(m_reach) / std::cos(m_originLat);
            if (spread < 1) {
                m_lonBounded = true;
                m_lonReach = std::asin(spread) + BOX_MARGIN;
            }
        }
    }

    // False only when (lat, lon), in degrees, lies outside the frame.
    // Without a branch, so that a long list is looked at quickly.
    bool mayHold(double lat, double lon) const
    {
        // As the projection takes them.
        const double p = lat * DEG_TO_RAD;
        // Beyond a pole the point is another: the projection decides.
        const bool beyondPole = !(std::abs(p) <= TRUE_HALF_PI);
        const bool latitudeIn = !(std::abs(p - m_originLat) > m_reach);
        // The longitude difference brought within half a turn; beyond one
        // and a half turns, the projection decides.
        const double d = std::abs(lon * DEG_TO_RAD - m_originLon);
        const bool longitudeIn = !m_lonBounded | !(d <= 3 * TRUE_PI)
                                 | (std::min(d, std::abs(d - 2 * TRUE_PI)) <= m_lonReach);
        return m_everywhere | beyondPole | (latitudeIn & longitudeIn);
    }

    // Latitudes and longitudes, in degrees as the entries give them, that
    // hold every entry mayHold lets through, but those it leaves to the
    // projection (beyond a pole, NaN, longitudes a turn and a half or more
    // off): the box's edges taken back through DEG_TO_RAD and widened by
    // CELL_SLACK, which is far beyond the rounding of either side. Gives the
    // number of longitude ranges set, 0 when the box cannot be told so.
    std::size_t cellRanges(DegreeRange& lats, std::array<DegreeRange, 5>& lons) const
    {
        constexpr double CELL_SLACK = 0.01;
        constexpr double INF = std::numeric_limits<double>::infinity();
        const double origin = m_originLon / DEG_TO_RAD;
        if (m_everywhere || !(std::abs(origin) <= MAX_CELL_ORIGIN))
            return 0;
        lats = {(m_originLat - m_reach) / DEG_TO_RAD - CELL_SLACK,
                (m_originLat + m_reach) / DEG_TO_RAD + CELL_SLACK};
        if (!m_lonBounded) {
            lons[0] = {-INF, INF};
            return 1;
        }
        const double turn = 2 * TRUE_PI / DEG_TO_RAD;
        const double spread = m_lonReach / DEG_TO_RAD + CELL_SLACK;
        // Near the origin, a turn either side of it, and beyond a turn and a
        // half, where the projection decides.
        lons[0] = {origin - spread, origin + spread};
        lons[1] = {origin + turn - spread, origin + turn + spread};
        lons[2] = {origin - turn - spread, origin - turn + spread};
        lons[3] = {-INF, origin - 1.5 * turn + CELL_SLACK};
        lons[4] = {origin + 1.5 * turn - CELL_SLACK, INF};
        return 5;
    }

private:
    // Beyond this the origin's longitude is not worth the cells: its
    // rounding would need a wider slack.
    static constexpr double MAX_CELL_ORIGIN = 1e4;

    double m_originLat; // radians, as the projection takes it
    double m_originLon;
    bool m_everywhere = true;
    double m_reach = 0; // arc from the origin, radians
    bool m_lonBounded = false;
    double m_lonReach = 0; // longitude either side of the origin, radians
};

// The picked entries' coordinates as the drawing reads them.
class Positions
{
public:
    Positions(const NavaidSource& picked, const ChartView& view, const ChartFrame& frame)
        : m_picked(picked)
        , m_lats(picked.latitudes())
        , m_lons(picked.longitudes())
        , m_count(int(
              std::min({std::size_t(std::max(picked.count(), 0)), m_lats.size(), m_lons.size()})))
        , m_box(view, frame)
        , m_view(view)
        , m_frame(frame)
    {}

    int count() const { return m_count; }

    // Calls found(i, position) for each entry i in the frame, in order.
    // Where the source keeps cells and the box is small, only the entries
    // of the cells the box meets are looked at, in order. Otherwise the box
    // is tried a block of entries at a time, without a branch and reading
    // the coordinates in their order, so that the few entries near the frame
    // are all that costs more.
    template <class Found>
    void forEachInFrame(Found&& found) const
    {
        std::vector<int> gathered;
        if (gatherNear(gathered)) {
            for (const int i : gathered)
                if (m_box.mayHold(m_lats[std::size_t(i)], m_lons[std::size_t(i)]))
                    if (const std::optional<QPointF> position = at(i))
                        found(i, *position);
            return;
        }
        constexpr int BLOCK = 256;
        std::array<bool, BLOCK> inBox;
        std::array<int, BLOCK> near;
        for (int base = 0; base < m_count; base += BLOCK) {
            const int n = std::min(BLOCK, m_count - base);
            const double* const lats = m_lats.data() + base;
            const double* const lons = m_lons.data() + base;
            for (int j = 0; j < n; ++j)
                inBox[std::size_t(j)] = m_box.mayHold(lats[j], lons[j]);
            int nearCount = 0;
            for (int j = 0; j < n; ++j) {
                near[std::size_t(nearCount)] = j;
                nearCount += int(inBox[std::size_t(j)]);
            }
            for (int k = 0; k < nearCount; ++k) {
                const int i = base + near[std::size_t(k)];
                if (const std::optional<QPointF> position = at(i))
                    found(i, *position);
            }
        }
    }

private:
    // Sets `near` to the entries, ascending, of the source's cells that the
    // box meets, where those cells are worth reading.
    bool gatherNear(std::vector<int>& near) const
    {
        using navaidplot_testing::CellUse;
        const bool always = cellUse == CellUse::Always;
        if (cellUse == CellUse::Never || (m_count < CELLS_FROM && !always))
            return false;
        DegreeRange lats{};
        std::array<DegreeRange, 5> lons{};
        const std::size_t ranges = m_box.cellRanges(lats, lons);
        if (ranges == 0)
            return false;
        // Where the box covers much of the sphere, its cells would hold too
        // many of the entries spread over it to pay: they are not even made.
        if (!always && sphereShare(lats, lons[0]) > 1.0 / CELLS_PAY_PART)
            return false;
        const NavaidCells* const cells = m_picked.cells();
        // Cells of other positions than these are no use.
        if (!cells || cells->count() != m_count)
            return false;
        const std::size_t limit =
            always ? std::size_t(m_count) : std::size_t(m_count / CELLS_PAY_PART);
        return cells->gather(lats, std::span(lons).first(ranges), limit, near);
    }

    // The part of the sphere's surface within the latitudes `lats` and the
    // longitudes `lons` (all of them where unbounded).
    static double sphereShare(DegreeRange lats, DegreeRange lons)
    {
        const auto sine = [](double deg) {
            return std::sin(std::clamp(deg, -90.0, 90.0) * (TRUE_PI / 180));
        };
        const double band = (sine(lats.high) - sine(lats.low)) / 2;
        return band * std::min(1.0, (lons.high - lons.low) / 360);
    }

    // Where entry i stands on the chart, or nothing when it lies outside the
    // frame.
    std::optional<QPointF> at(int i) const
    {
        const double lat = m_lats[std::size_t(i)];
        const double lon = m_lons[std::size_t(i)];
        double x = 0, y = 0, dist = 0;
        projectPoint(m_view.originLat, m_view.originLon, lat, lon, x, y, dist);
        if (!isInFrame(x, y, m_frame))
            return std::nullopt;
        return QPointF(x, y);
    }

    const NavaidSource& m_picked;
    std::span<const double> m_lats;
    std::span<const double> m_lons;
    int m_count;
    FrameBox m_box;
    const ChartView& m_view;
    const ChartFrame& m_frame;
};

double yUnitsPerXUnit(const DrawingSurface& surface)
{
    const double perX = std::abs(surface.deviceLengthX(1));
    const double perY = std::abs(surface.deviceY(1) - surface.deviceY(0));
    const double ratio = perX / perY;
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1;
}

} // namespace

QString labelAsDrawn(const QString& label)
{
    const QChar ellipsis(0x2026);
    const qsizetype n = label.size();
    QString drawn;
    qsizetype at = 0;
    for (int lines = 0;; ++lines) {
        qsizetype end = at;
        while (end < n && label[end] != u'\r' && label[end] != u'\n')
            ++end;
        if (lines == LABEL_MAX_LINES) {
            // More lines than are drawn: the last one drawn says so.
            drawn += ellipsis;
            return drawn;
        }
        if (lines > 0)
            drawn += QStringLiteral("\r\n");
        if (end - at > LABEL_MAX_LINE_CHARS) {
            drawn += QStringView(label).mid(at, LABEL_MAX_LINE_CHARS);
            drawn += ellipsis;
        } else {
            drawn += QStringView(label).mid(at, end - at);
        }
        if (end == n)
            return drawn;
        // CR LF is one break; CR or LF alone each one too.
        at = end + (label[end] == u'\r' && end + 1 < n && label[end + 1] == u'\n' ? 2 : 1);
    }
}

std::int16_t labelFontSize(const QString& fieldText)
{
    const double value = leadingNumber(fieldText);
    const std::optional<std::int16_t> size = toInt16(value);
    if (!size)
        return value > 0 ? LABEL_FONT_MAX_POINTS : LABEL_FONT_MIN_POINTS;
    return keptFontSize(*size);
}

void drawNavaidSymbol(DrawingSurface& surface, NavaidSymbol symbol, double x, double y,
                      double radius, double yPerX)
{
    const double r = std::abs(radius);
    // A dot: a small filled circle, a sixth of the symbol's radius.
    const auto dot = [&](double cx, double cy) {
        surface.setFillStyle(FillStyle::Solid);
        surface.circle(cx, cy, r / 6);
        surface.setFillStyle(FillStyle::Transparent);
    };
    switch (symbol) {
    case NavaidSymbol::Circle:
        surface.circle(x, y, radius);
        return;
    case NavaidSymbol::Vor: {
        // Corners on the circle, two of them on the horizontal.
        constexpr double STEP = 60 * DEG_TO_RAD;
        for (int k = 0; k < 6; ++k)
            surface.line(x + r * std::cos(k * STEP), y + r * yPerX * std::sin(k * STEP),
                         x + r * std::cos((k + 1) * STEP),
                         y + r * yPerX * std::sin((k + 1) * STEP));
        dot(x, y);
        return;
    }
    case NavaidSymbol::Ndb: {
        constexpr int DOTS = 12;
        constexpr double STEP = 360.0 / DOTS * DEG_TO_RAD;
        for (int k = 0; k < DOTS; ++k)
            dot(x + r * std::cos(k * STEP), y + r * yPerX * std::sin(k * STEP));
        dot(x, y);
        return;
    }
    }
}

QStringView firstLabelLine(QStringView label)
{
    for (qsizetype i = 0; i < label.size(); ++i)
        if (label[i] == u'\r' || label[i] == u'\n')
            return label.first(i);
    return label;
}

QFont drawNavaidList(DrawingSurface& surface, const NavaidSource& picked, const ChartFrame& frame,
                     const ChartView& view, double symbolRadius, double leaderLength,
                     double leaderAngle, std::int16_t fontSize, std::span<const LabelChoice> places,
                     NavaidSymbol symbol, std::vector<DrawnSymbol>* drawn, int kind)
{
    // Only the size changes; typeface and style stay the surface's own.
    QFont font = view.font;
    font.setPointSize(keptFontSize(fontSize));
    surface.setFont(font);
    surface.setFontTransparent(true);
    surface.setFillStyle(FillStyle::Transparent);

    const Positions positions(picked, view, frame);
    if (positions.count() <= 0)
        return font;
    const QPointF own(leaderLength * std::cos(leaderAngle), leaderLength * std::sin(leaderAngle));
    std::size_t placed = 0;
    // Nothing at all of a navaid outside the frame, even where its leader or
    // label would reach into it.
    positions.forEachInFrame([&](int i, QPointF at) {
        const double x = at.x(), y = at.y();
        QString label = labelAsDrawn(picked.label(i));
        QPointF end = own;
        QPointF offset;
        if (placed < places.size()) {
            const LabelChoice& place = places[placed];
            end = place.end;
            offset = place.offset;
            if (place.shortened)
                label = firstLabelLine(label).toString();
        }
        ++placed;
        const double h = surface.textHeight(label);

        if (symbol == NavaidSymbol::Circle)
            surface.circle(x, y, symbolRadius);
        else
            drawNavaidSymbol(surface, symbol, x, y, symbolRadius, yUnitsPerXUnit(surface));
        if (drawn)
            drawn->push_back({at, kind, i});
        // The leader starts at the centre, whatever the symbol.
        surface.line(x, y, x + end.x(), y + end.y());
        // Where the label's lines start: the leader's end, or beside it
        // where the placer put the label beyond the end.
        const double xe = surface.currentX() + offset.x();
        const double ye = surface.currentY() + offset.y();
        if (!offset.isNull()) {
            surface.setCurrentX(xe);
            surface.setCurrentY(ye);
        }

        // That point becomes x = 0, where every line of the label starts,
        // one under the other.
        const double s = surface.scaleLeft();
        surface.setScaleLeft(s - xe);
        // Only the bottom edge holds the label in: its lower edge on it.
        if (ye + h < frame.yBottom)
            surface.setCurrentY(frame.yBottom - h);
        surface.print(label, true);
        surface.setScaleLeft(s);
    });
    return font;
}

namespace {

// How one ticked kind draws: its sizes in chart units and its leaders.
struct KindLayout
{
    double length;
    double angle;
    std::int16_t fontSize;
    std::array<QPointF, LEADER_PLACES> ends;
};

KindLayout kindLayout(const NavaidFormat& format, const ChartView& view)
{
    KindLayout layout{view.printScale * leadingNumber(format.lineLength),
                      leadingNumber(format.lineAngle) * DEG_TO_RAD,
                      labelFontSize(format.fontSize),
                      {}};
    const std::array<Leader, LEADER_PLACES> places =
        leaderPlaces(layout.angle, layout.length, LEADER_STEP_MM * view.printScale);
    // The kind's own end exactly as drawn without places.
    layout.ends[0] =
        QPointF(layout.length * std::cos(layout.angle), layout.length * std::sin(layout.angle));
    for (int k = 1; k < LEADER_PLACES; ++k)
        layout.ends[k] = QPointF(places[k].length * std::cos(places[k].angle),
                                 places[k].length * std::sin(places[k].angle));
    return layout;
}

} // namespace

QFont drawNavaids(DrawingSurface& surface, const ChartFrame& frame, const ChartView& view,
                  std::span<const NavaidKindDrawing> kinds, const LabelSpacing& spacing,
                  std::vector<DrawnSymbol>* drawn)
{
    const double radius = view.printScale * 1;
    std::vector<KindLayout> layouts;
    for (const NavaidKindDrawing& kind : kinds)
        layouts.push_back(kindLayout(kind.format, view));

    // With the labels kept apart, every label of every kind is measured in
    // its kind's font and placed before anything is drawn.
    std::vector<LabelChoice> choices;
    std::vector<std::size_t> firstOfKind(kinds.size() + 1, 0);
    if (spacing.keepApart) {
        std::vector<LabelRequest> requests;
        std::vector<QPointF> symbols;
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            firstOfKind[k] = requests.size();
            const NavaidKindDrawing& kind = kinds[k];
            if (!kind.format.draw)
                continue;
            QFont font = view.font;
            font.setPointSize(keptFontSize(layouts[k].fontSize));
            surface.setFont(font);
            Positions(kind.picked, view, frame).forEachInFrame([&](int i, QPointF at) {
                // Measured as drawn: cut to a sane size.
                const QString label = labelAsDrawn(kind.picked.label(i));
                const QStringView first = firstLabelLine(label);
                LabelRequest request;
                request.anchor = at;
                request.width = surface.textWidth(label);
                request.height = surface.textHeight(label);
                request.canShorten = first.size() < label.size();
                request.shortWidth = request.canShorten ? surface.textWidth(first) : request.width;
                request.shortHeight =
                    request.canShorten ? surface.textHeight(first) : request.height;
                request.ends = &layouts[k].ends;
                requests.push_back(request);
                symbols.push_back(at);
            });
        }
        firstOfKind[kinds.size()] = requests.size();
        std::vector<QRectF> boxes(spacing.valueBoxes.begin(), spacing.valueBoxes.end());
        if (!spacing.scaleBar.isNull())
            boxes.push_back(spacing.scaleBar.normalized());
        LabelObstacles obstacles;
        obstacles.symbols = symbols;
        obstacles.symbolRadius = radius;
        obstacles.yPerX = yUnitsPerXUnit(surface);
        obstacles.mm = view.printScale;
        obstacles.boxes = boxes;
        choices = placeLabels(requests, obstacles, frame);
        // Nothing is drawn yet: the surface's font is set again by each kind.
        surface.setFont(view.font);
    }

    QFont font = view.font;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const NavaidKindDrawing& kind = kinds[k];
        if (!kind.format.draw)
            continue;
        std::span<const LabelChoice> places;
        if (!choices.empty())
            places = std::span<const LabelChoice>(choices).subspan(
                firstOfKind[k], firstOfKind[k + 1] - firstOfKind[k]);
        font = drawNavaidList(surface, kind.picked, frame, view, radius, layouts[k].length,
                              layouts[k].angle, layouts[k].fontSize, places, kind.symbol, drawn,
                              static_cast<int>(k));
    }
    return font;
}

void navaidplot_testing::setCellUse(CellUse use)
{
    cellUse = use;
}
