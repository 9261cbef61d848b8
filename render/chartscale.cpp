/*
 * Converts between range height, scale denominator and nautical miles, and writes the scale as
 * text.
 */
#include "render/chartscale.h"

#include <algorithm>
#include <cmath>

double scaleDenominator(double heightDeg, double pageHeightMm)
{
    // 1e6 is millimetres per kilometre: 10 degrees on 277 mm gives about 4 010 830.
    return heightDeg * CHART_KM_PER_DEGREE * 1e6 / pageHeightMm;
}

double heightForScale(double denominator, double pageHeightMm)
{
    return denominator * pageHeightMm / (CHART_KM_PER_DEGREE * 1e6);
}

QString scaleRatioText(double denominator)
{
    if (!(denominator >= 1) || !std::isfinite(denominator))
        return QString();
    // Seven digits make the unit 10 000, so 4 010 830 becomes 4 010 000.
    const int digits = int(std::floor(std::log10(denominator))) + 1;
    const double unit = std::pow(10.0, std::max(0, digits - 3));
    const long long rounded = std::llround(std::round(denominator / unit) * unit);
    QString number = QString::number(rounded);
    // Working from the right leaves the positions still to come unshifted.
    for (qsizetype at = number.size() - 3; at > 0; at -= 3)
        number.insert(at, u' ');
    return QStringLiteral("1 : ") + number;
}

double nmToChartUnits(double nm)
{
    return nm * CHART_KM_PER_NM / CHART_KM_PER_DEGREE;
}
