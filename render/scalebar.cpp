#include "render/scalebar.h"

#include "numtext/numtext.h"
#include "render/drawingsurface.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SIGNIFICANT_DIGITS = 2;

QString withDecimals(double distance, int decimals)
{
    return patternText(distance, QStringLiteral("0.") + QString(decimals, u'0'));
}

} // namespace

QString scaleBarText(double distance)
{
    const QString oneDecimal = patternText(distance, u"####0.0");
    if (!(distance > 0) || !std::isfinite(distance) || oneDecimal != QLatin1String("0.0"))
        return oneDecimal;
    // The first significant digit is the one at 10^-(decimals - 1) ...
    const int decimals =
        SIGNIFICANT_DIGITS - 1 - static_cast<int>(std::floor(std::log10(distance)));
    QString text = withDecimals(distance, decimals);
    // ... unless rounding carried it one place up ("0.0100"): one decimal less.
    if (text.toDouble() >= std::pow(10.0, SIGNIFICANT_DIGITS - decimals))
        text = withDecimals(distance, decimals - 1);
    return text;
}

namespace {

double kilometresPer10Mm(const DrawingSurface& surface, const ChartView& view)
{
    // At 111.1 km a degree; the surface is in millimetres.
    return 1111 * view.heightDeg / surface.scaleHeight();
}

} // namespace

QRectF scaleBarBox(DrawingSurface& surface, const ChartView& view)
{
    const ScaleMode mode = surface.scaleMode();
    const QFont before = surface.font();
    surface.setScaleMode(ScaleMode::Millimetre);
    QFont font = view.font;
    font.setPointSize(9);
    surface.setFont(font);
    const double km = kilometresPer10Mm(surface, view);
    const double width =
        std::max({10.0, surface.textWidth(scaleBarText(km) + QStringLiteral(" km")),
                  surface.textWidth(scaleBarText(km / KM_PER_NM) + QStringLiteral(" NM"))});
    const double bottom = 12 + surface.textHeight(u"NM");
    // Millimetres to device units, then to the user scale.
    const QPointF deviceTopLeft(surface.deviceX(10), surface.deviceY(5));
    const QPointF deviceBottomRight(surface.deviceX(10 + width), surface.deviceY(bottom));
    surface.setScaleMode(mode);
    surface.setFont(before);
    const double perX = surface.deviceLengthX(1);
    const double perY = surface.deviceY(1) - surface.deviceY(0);
    if (!(perX != 0) || !(perY != 0))
        return {};
    const auto user = [&](QPointF device) {
        return QPointF(surface.scaleLeft() + device.x() / perX,
                       surface.scaleTop() + device.y() / perY);
    };
    return QRectF(user(deviceTopLeft), user(deviceBottomRight)).normalized();
}

QFont drawScaleBar(DrawingSurface& surface, const ChartView& view)
{
    const ScaleMode mode = surface.scaleMode();
    const double fontSize = surface.fontSize();
    surface.setScaleMode(ScaleMode::Millimetre);

    QFont font = view.font;
    font.setPointSize(9);
    surface.setFont(font);

    surface.setDrawWidth(5);
    surface.line(10, 10, 20, 10);
    surface.line(10, 9, 10, 11);
    surface.line(20, 9, 20, 11);
    surface.setDrawWidth(1);

    // Kilometres covered by 10 mm of the page.
    const double km = kilometresPer10Mm(surface, view);

    surface.setCurrentX(10);
    surface.setCurrentY(5);
    surface.print(scaleBarText(km), false);
    surface.print(u" km", true);
    surface.setCurrentX(10);
    surface.setCurrentY(12);
    surface.print(scaleBarText(km / KM_PER_NM), false);
    surface.print(u" NM", true);

    surface.setScaleMode(mode);
    surface.setFontSize(fontSize);
    return font;
}
