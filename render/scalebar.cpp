#include "render/scalebar.h"

#include "numtext/numtext.h"
#include "render/drawingsurface.h"

#include <algorithm>
#include <cmath>

#include <QLocale>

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

// The round bars' places, page millimetres from the printable area's corner.
constexpr double ROUND_LEFT = 10;
constexpr double NM_BAR_Y = 10;
constexpr double KM_BAR_Y = 14;
constexpr double TICK = 1;       // half a main tick's length
constexpr double TEXT_GAP = 0.5; // between a tick's end and its label
// Small enough that "100" fits between ticks 5 mm apart.
constexpr int ROUND_BAR_FONT_POINTS = 7;

double kmPerMm(const DrawingSurface& surface, const ChartView& view)
{
    return CHART_KM_PER_DEGREE * view.heightDeg / surface.scaleHeight();
}

QString distanceText(double value)
{
    return QString::number(value, 'g', 12);
}

} // namespace

RoundBar roundBar(double unitsPerMm, double maxMm)
{
    const double most = unitsPerMm * maxMm;
    if (!(most > 0) || !std::isfinite(most))
        return {};
    const double power = std::pow(10.0, std::floor(std::log10(most)));
    for (const double step : {5.0, 2.0, 1.0}) {
        const double length = step * power;
        // A little slack against a power of ten just missed in floating point.
        if (length <= most * (1 + 1e-9)) {
            const double divisions = step == 2 ? 4 : 5;
            return {length, length / unitsPerMm, length / divisions};
        }
    }
    return {};
}

QFont drawRoundScaleBar(DrawingSurface& surface, const ChartView& view, bool withRatio)
{
    const ScaleMode mode = surface.scaleMode();
    const double fontSize = surface.fontSize();
    surface.setScaleMode(ScaleMode::Millimetre);
    QFont font = view.font;
    font.setPointSize(ROUND_BAR_FONT_POINTS);
    surface.setFont(font);

    const double km = kmPerMm(surface, view);
    const RoundBar nm = roundBar(km * 1000 / METRES_PER_NM);
    const RoundBar kilometres = roundBar(km);
    const double textHeight = surface.textHeight(u"0");
    // One bar: the line, a tick at every division (the ends longer), and a
    // label at every tick, above the bar or below it; the unit after the
    // last label.
    const auto bar = [&](const RoundBar& b, double y, bool labelsAbove, const QString& unit) {
        if (!(b.length > 0))
            return;
        surface.setDrawWidth(5);
        surface.line(ROUND_LEFT, y, ROUND_LEFT + b.lengthMm, y);
        const int divisions = static_cast<int>(std::lround(b.length / b.division));
        for (int k = 0; k <= divisions; ++k) {
            const double x = ROUND_LEFT + b.lengthMm * k / divisions;
            const double half = k == 0 || k == divisions ? TICK : TICK / 2;
            surface.line(x, y - half, x, y + half);
        }
        surface.setDrawWidth(1);
        const double textY = labelsAbove ? y - TICK - TEXT_GAP - textHeight : y + TICK + TEXT_GAP;
        for (int k = 0; k <= divisions; ++k) {
            const QString text = distanceText(b.division * k);
            const double x = ROUND_LEFT + b.lengthMm * k / divisions;
            surface.setCurrentX(x - surface.textWidth(text) / 2);
            surface.setCurrentY(textY);
            surface.print(text, false);
            if (k == divisions)
                surface.print(u' ' + unit, true);
        }
    };
    bar(nm, NM_BAR_Y, true, QStringLiteral("NM"));
    bar(kilometres, KM_BAR_Y, false, QStringLiteral("km"));

    // The ratio beside the bars, level with the nautical-mile bar.
    if (withRatio) {
        const double right = ROUND_LEFT + std::max(nm.lengthMm, kilometres.lengthMm);
        surface.setCurrentX(right + 10);
        surface.setCurrentY(NM_BAR_Y - textHeight / 2);
        surface.print(scaleRatioText(km * 1e6), true);
    }

    surface.setScaleMode(mode);
    surface.setFontSize(fontSize);
    return font;
}

QRectF scaleBarBox(DrawingSurface& surface, const ChartView& view, bool round, bool withRatio)
{
    const ScaleMode mode = surface.scaleMode();
    const QFont before = surface.font();
    surface.setScaleMode(ScaleMode::Millimetre);
    QFont font = view.font;
    font.setPointSize(round ? ROUND_BAR_FONT_POINTS : 9);
    surface.setFont(font);
    QRectF mm;
    if (round) {
        // From the labels above the top bar to those below the lower one,
        // and across to the end of the ratio.
        const double perMm = kmPerMm(surface, view);
        const RoundBar nm = roundBar(perMm * 1000 / METRES_PER_NM);
        const RoundBar kilometres = roundBar(perMm);
        const double textHeight = surface.textHeight(u"0");
        const double right = ROUND_LEFT + std::max(nm.lengthMm, kilometres.lengthMm);
        const double ratio = withRatio ? surface.textWidth(scaleRatioText(perMm * 1e6)) : 0;
        const double unit =
            std::max(surface.textWidth(u"00000 NM"), surface.textWidth(u"00000 km"));
        mm = QRectF(QPointF(ROUND_LEFT - unit / 2, NM_BAR_Y - TICK - TEXT_GAP - textHeight),
                    QPointF(std::max(withRatio ? right + 10 + ratio : right, right + unit),
                            KM_BAR_Y + TICK + TEXT_GAP + textHeight));
    } else {
        const double km = kilometresPer10Mm(surface, view);
        const double width =
            std::max({10.0, surface.textWidth(scaleBarText(km) + QStringLiteral(" km")),
                      surface.textWidth(scaleBarText(km / KM_PER_NM) + QStringLiteral(" NM"))});
        mm = QRectF(QPointF(10, 5), QPointF(10 + width, 12 + surface.textHeight(u"NM")));
    }
    // Millimetres to device units, then to the user scale.
    const QPointF deviceTopLeft(surface.deviceX(mm.left()), surface.deviceY(mm.top()));
    const QPointF deviceBottomRight(surface.deviceX(mm.right()), surface.deviceY(mm.bottom()));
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
