#pragma once
// The chart's scale on paper: one earth for the chart's own geometry, a degree
// of arc 111.1 km and a nautical mile 1852 m, so that range rings, the scale
// ratio and a scale bar agree with one another on the page.

#include <QString>

inline constexpr double CHART_KM_PER_DEGREE = 111.1;
inline constexpr double CHART_KM_PER_NM = 1.852;
// The nautical mile, in metres, for every distance the program gives in NM.
inline constexpr double METRES_PER_NM = 1852;

// The scale denominator of a chart heightDeg high on a page pageHeightMm high:
// the ground distance of the height over the page height.
double scaleDenominator(double heightDeg, double pageHeightMm);

// The range height that puts the chart on that scale on a page that high.
double heightForScale(double denominator, double pageHeightMm);

// "1 : 4 010 000": the denominator to three significant digits, in groups of
// three digits.
QString scaleRatioText(double denominator);

// A distance in nautical miles as chart units (degrees of arc).
double nmToChartUnits(double nm);
