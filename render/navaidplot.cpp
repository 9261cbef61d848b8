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

// The box a label printed from a leader's end covers: every line starts at
// the end's x, the first line's top at its y, unless the bottom edge lifts
// the whole label onto it. `height` is the label's TextHeight, negative as
// chart y grows upward.
QRectF labelBox(double xe, double ye, double width, double height, const ChartFrame& frame)
{
    const double top = ye + height < frame.yBottom ? frame.yBottom - height : ye;
    return QRectF(xe, top + height, width, -height).normalized();
}

// The box of a symbol: the circle's radius is measured along x, so along y
// it covers as many device pixels.
QRectF symbolBox(QPointF centre, double radius, double yPerX)
{
    const double rx = std::abs(radius);
    const double ry = rx * yPerX;
    return QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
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

QFont drawNavaidList(DrawingSurface& surface, const NavaidSource& picked, const ChartFrame& frame,
                     const ChartView& view, double symbolRadius, double leaderLength,
                     double leaderAngle, std::int16_t fontSize, LabelPlacer* placer,
                     std::vector<DrawnSymbol>* drawn, int kind)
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
    // The leaders' ends from the symbol, the kind's own first; the same for
    // every navaid of the list.
    std::array<QPointF, LEADER_PLACES> ends;
    ends[0] = QPointF(leaderLength * std::cos(leaderAngle), leaderLength * std::sin(leaderAngle));
    if (placer) {
        const std::array<Leader, LEADER_PLACES> places =
            leaderPlaces(leaderAngle, leaderLength, LEADER_STEP_MM * view.printScale);
        for (int k = 1; k < LEADER_PLACES; ++k)
            ends[k] = QPointF(places[k].length * std::cos(places[k].angle),
                              places[k].length * std::sin(places[k].angle));
    }
    for (int i = 0; i < count; ++i) {
        // Nothing at all of a navaid outside the frame, even where its
        // leader or label would reach into it.
        const std::optional<QPointF> at = chartPosition(picked, i, view, frame);
        if (!at)
            continue;
        const double x = at->x(), y = at->y();
        const QString label = picked.label(i);
        const double h = surface.textHeight(label);

        // The kind's own leader, or the first place free of everything
        // drawn so far; where none is free, the own leader all the same.
        QPointF end = ends[0];
        if (placer) {
            const double w = surface.textWidth(label);
            QRectF box = labelBox(x + end.x(), y + end.y(), w, h, frame);
            if (!placer->isFree(box)) {
                for (int k = 1; k < LEADER_PLACES; ++k) {
                    const QRectF candidate =
                        labelBox(x + ends[k].x(), y + ends[k].y(), w, h, frame);
                    if (placer->isFree(candidate)) {
                        end = ends[k];
                        box = candidate;
                        break;
                    }
                }
            }
            placer->occupy(box);
        }

        surface.circle(x, y, symbolRadius);
        if (drawn)
            drawn->push_back({*at, kind, i});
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

QFont drawNavaids(DrawingSurface& surface, const ChartFrame& frame, const ChartView& view,
                  std::span<const NavaidKindDrawing> kinds, const LabelSpacing& spacing,
                  std::vector<DrawnSymbol>* drawn)
{
    const double radius = view.printScale * 1;
    std::optional<LabelPlacer> placer;
    if (spacing.keepApart) {
        // Labels keep off the edge values and off every symbol, also those
        // of navaids whose turn comes later.
        placer.emplace(frame);
        for (const QRectF& value : spacing.valueBoxes)
            placer->occupy(value);
        const double yPerX = yUnitsPerXUnit(surface);
        for (const NavaidKindDrawing& kind : kinds) {
            if (!kind.format.draw)
                continue;
            for (int i = 0, n = kind.picked.count(); i < n; ++i)
                if (const std::optional<QPointF> at = chartPosition(kind.picked, i, view, frame))
                    placer->occupy(symbolBox(*at, radius, yPerX));
        }
    }

    QFont font = view.font;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const NavaidKindDrawing& kind = kinds[k];
        if (!kind.format.draw)
            continue;
        const double length = view.printScale * leadingNumber(kind.format.lineLength);
        const double angle = leadingNumber(kind.format.lineAngle) * DEG_TO_RAD;
        font = drawNavaidList(surface, kind.picked, frame, view, radius, length, angle,
                              labelFontSize(kind.format.fontSize), placer ? &*placer : nullptr,
                              drawn, int(k));
    }
    return font;
}
