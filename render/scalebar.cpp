#include "render/scalebar.h"

#include "numtext/numtext.h"
#include "render/drawingsurface.h"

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

    // Kilometres covered by 10 mm of the page, at 111.1 km a degree.
    const double pageHeightMm = surface.scaleHeight();
    const double km = 1111 * view.heightDeg / pageHeightMm;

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
