/*
 * Turns a list of waypoints into legs and formats them as text. routeLegs() computes the geodesic
 * and the variation of each leg; the distance sum and the text functions then work from those legs
 * alone. A leg without a geodesic has no course or distance, and each function handles that case
 * first.
 */
#include "render/route.h"

#include "render/magneticmodel.h"
#include "render/navaidplot.h"

#include <cmath>

namespace {

QString course(double degrees)
{
    // Padded to three digits: 7 becomes 007°.
    return QStringLiteral("%1°").arg(wholeCourse(degrees), 3, 10, QLatin1Char('0'));
}

} // namespace

std::optional<double> RouteLeg::magneticCourseDeg() const
{
    if (!geodesic)
        return std::nullopt;
    // fmod keeps the sign, hence the correction below: true course 5 with variation 10 gives -5,
    // then 355.
    double mc = std::fmod(geodesic->trueCourseDeg - variationDeg, 360.0);
    return mc < 0 ? mc + 360 : mc;
}

std::vector<RouteLeg> routeLegs(const std::vector<RouteWaypoint>& waypoints,
                                const MagneticModel* model, double decimalYear)
{
    std::vector<RouteLeg> legs;
    // Starts at the second waypoint, so none or one gives no legs.
    for (std::size_t i = 1; i < waypoints.size(); ++i) {
        RouteLeg leg;
        leg.from = int(i - 1);
        leg.geodesic = geodesicLeg(waypoints[i - 1].point(), waypoints[i].point());
        if (model)
            leg.variationDeg =
                model->declination(waypoints[i - 1].lat, waypoints[i - 1].lon, 0, decimalYear);
        legs.push_back(leg);
    }
    return legs;
}

double routeDistanceNm(const std::vector<RouteLeg>& legs)
{
    double total = 0;
    for (const RouteLeg& leg : legs)
        if (leg.geodesic)
            total += leg.geodesic->distanceNm;
    return total;
}

QString legRowText(const RouteLeg& leg, bool withMagnetic)
{
    if (!leg.geodesic)
        return QStringLiteral("no single course: the points are antipodal");
    QString text = QStringLiteral("TC ") + course(leg.geodesic->trueCourseDeg);
    // The dereference relies on the check above: the magnetic course is empty only when the
    // geodesic is.
    if (withMagnetic)
        text += QStringLiteral(" MC ") + course(*leg.magneticCourseDeg());
    return text + QStringLiteral(" %1 NM").arg(leg.geodesic->distanceNm, 0, 'f', 1);
}

QString legLabelText(const RouteLeg& leg, bool withMagnetic)
{
    if (!leg.geodesic)
        return QString();
    QString text = course(leg.geodesic->trueCourseDeg) + u'T';
    if (withMagnetic)
        text += u' ' + course(*leg.magneticCourseDeg()) + u'M';
    return text + QStringLiteral(" %1 NM").arg(std::lround(leg.geodesic->distanceNm));
}

QString waypointName(const RouteWaypoint& waypoint)
{
    return firstLabelLine(waypoint.label).toString();
}
