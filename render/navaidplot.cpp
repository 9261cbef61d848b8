#include "render/navaidplot.h"

#include "navmath/projectpoint.h"
#include "numtext/numtext.h"
#include "render/drawingsurface.h"

#include <algorithm>
#include <cmath>

namespace {

std::int16_t keptFontSize(std::int16_t points)
{
    return std::clamp(points, LABEL_FONT_MIN_POINTS, LABEL_FONT_MAX_POINTS);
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
                     double leaderAngle, std::int16_t fontSize)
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
    const double leaderX = leaderLength * std::cos(leaderAngle);
    const double leaderY = leaderLength * std::sin(leaderAngle);
    for (int i = 0; i < count; ++i) {
        const double lat = leadingNumber(picked.latText(i));
        const double lon = leadingNumber(picked.lonText(i));
        double x = 0, y = 0, dist = 0;
        projectPoint(view.originLat, view.originLon, lat, lon, x, y, dist);
        // Nothing at all of a navaid outside the frame, even where its
        // leader or label would reach into it.
        if (!isInFrame(x, y, frame))
            continue;
        const QString label = picked.label(i);
        const double h = surface.textHeight(label);

        surface.circle(x, y, symbolRadius);
        surface.line(x, y, x + leaderX, y + leaderY);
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
                  std::span<const NavaidKindDrawing> kinds)
{
    QFont font = view.font;
    for (const NavaidKindDrawing& kind : kinds) {
        if (!kind.format.draw)
            continue;
        const double radius = view.printScale * 1;
        const double length = view.printScale * leadingNumber(kind.format.lineLength);
        const double angle = leadingNumber(kind.format.lineAngle) * DEG_TO_RAD;
        font = drawNavaidList(surface, kind.picked, frame, view, radius, length, angle,
                              labelFontSize(kind.format.fontSize));
    }
    return font;
}
