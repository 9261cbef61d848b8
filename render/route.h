#pragma once
// A planned flight: waypoints in order, each kept with its own coordinates so
// that a route outlives a changed pick list, and the legs between them with
// their true and magnetic courses and distances.

#include "render/geodesy.h"

#include <QString>
#include <optional>
#include <vector>

class MagneticModel;

struct RouteWaypoint
{
    QString label; // the entry's label, lines joined by CR LF as in the pick lists
    double lat = 0;
    double lon = 0; // degrees east, 0 to 360

    GeoPoint point() const { return {lat, lon}; }
    bool operator==(const RouteWaypoint&) const = default;
};

struct RouteLeg
{
    int from = 0; // index of the waypoint the leg leaves
    // Nothing when the leg's end lies at the antipode of its start.
    std::optional<GeodesicLeg> geodesic;
    double variationDeg = 0; // east positive, at the leg's start, at the chart date
    std::optional<double> magneticCourseDeg() const;
};

// The legs between consecutive waypoints; with a model, the variation at each
// leg's start on the chart date.
std::vector<RouteLeg> routeLegs(const std::vector<RouteWaypoint>& waypoints,
                                const MagneticModel* model, double decimalYear);

// The total distance of the legs that have one, nautical miles.
double routeDistanceNm(const std::vector<RouteLeg>& legs);

// The leg as the route window lists it: "TC 273° MC 280° 45.2 NM"; without a
// model "TC 273° 45.2 NM"; "no single course: the points are antipodal".
QString legRowText(const RouteLeg& leg, bool withMagnetic);

// The leg as the chart labels it: "273°T 280°M 45 NM".
QString legLabelText(const RouteLeg& leg, bool withMagnetic);

// The first line of a label, the waypoint's name in the window and the log.
QString waypointName(const RouteWaypoint& waypoint);
