#include "render/navaidplot.h"

#include "navmath/projectpoint.h"
#include "numtext/numtext.h"
#include "render/drawingsurface.h"
#include "render/labelplacer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

std::int16_t keptFontSize(std::int16_t points)
{
    return std::clamp(points, LABEL_FONT_MIN_POINTS, LABEL_FONT_MAX_POINTS);
}

// Where entry i stands on the chart, or nothing when it lies outside the
// frame.
std::optional<QPointF> chartPosition(const NavaidSource& picked, int i, const ChartView& view,
                                     const ChartFrame& frame)
{
    const double lat = leadingNumber(picked.latText(i));
    const double lon = leadingNumber(picked.lonText(i));
    double x = 0, y = 0, dist = 0;
    projectPoint(view.originLat, view.originLon, lat, lon, x, y, dist);
    if (!isInFrame(x, y, frame))
        return std::nullopt;
    return QPointF(x, y);
}

double yUnitsPerXUnit(const DrawingSurface& surface)
{
    const double perX = std::abs(surface.deviceLengthX(1));
    const double perY = std::abs(surface.deviceY(1) - surface.deviceY(0));
    const double ratio = perX / perY;
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1;
}

} // namespace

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

    const int count = picked.count();
    if (count <= 0)
        return font;
    const QPointF own(leaderLength * std::cos(leaderAngle), leaderLength * std::sin(leaderAngle));
    std::size_t placed = 0;
    for (int i = 0; i < count; ++i) {
        // Nothing at all of a navaid outside the frame, even where its
        // leader or label would reach into it.
        const std::optional<QPointF> at = chartPosition(picked, i, view, frame);
        if (!at)
            continue;
        const double x = at->x(), y = at->y();
        QString label = picked.label(i);
        QPointF end = own;
        if (placed < places.size()) {
            const LabelChoice& place = places[placed];
            end = place.end;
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
            drawn->push_back({*at, kind, i});
        // The leader starts at the centre, whatever the symbol.
        surface.line(x, y, x + end.x(), y + end.y());
        const double xe = surface.currentX();
        const double ye = surface.currentY();

        // The leader's end becomes x = 0, where every line of the label
        // starts, one under the other.
        const double s = surface.scaleLeft();
        surface.setScaleLeft(s - xe);
        // Only the bottom edge holds the label in: its lower edge on it.
        if (ye + h < frame.yBottom)
            surface.setCurrentY(frame.yBottom - h);
        surface.print(label, true);
        surface.setScaleLeft(s);
    }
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
            for (int i = 0, n = kind.picked.count(); i < n; ++i) {
                const std::optional<QPointF> at = chartPosition(kind.picked, i, view, frame);
                if (!at)
                    continue;
                const QString label = kind.picked.label(i);
                const QStringView first = firstLabelLine(label);
                LabelRequest request;
                request.anchor = *at;
                request.width = surface.textWidth(label);
                request.height = surface.textHeight(label);
                request.canShorten = first.size() < label.size();
                request.shortWidth = request.canShorten ? surface.textWidth(first) : request.width;
                request.shortHeight =
                    request.canShorten ? surface.textHeight(first) : request.height;
                request.ends = &layouts[k].ends;
                requests.push_back(request);
                symbols.push_back(*at);
            }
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
