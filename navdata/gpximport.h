#pragma once
// Waypoints and routes of a GPX file as pick-list entries.

#include "navdata/navaidentry.h"
#include "navdata/recordimport.h"

#include <QByteArrayView>
#include <QString>
#include <vector>

class QIODevice;

// True for a file name ending in ".gpx" (any case), or for first bytes that
// begin (after a byte order mark and blanks) with an XML declaration and
// hold "<gpx", or that begin with "<gpx" itself.
bool isGpxName(const QString& fileName);
bool isGpxContent(QByteArrayView head);

// Reads the GPX file of `device` (GPX 1.1; 1.0 reads the same) and appends
// an entry for every waypoint (`wpt`) and every point of a route (`rtept`):
// its `lat` and `lon`, a west longitude by the west rule, and the label of
// its `name` and, on a second line, its `desc` or else its `cmt` where it has
// one. Track points are no navaids and are left out. A point without a
// readable position on the earth is skipped and counted, with the line of
// the file it stands on. XML that cannot be read on stops the reading with
// Stop::NotReadable; the entries read before are kept. The same bounds as
// readRecords: the size at the start (2 GB without one) and `maxEntries`.
// With `routePoints`, the points of the file's routes (`rte`) are also
// added to it in their order, with the label and the position their entries
// take, so that the route can be planned from them.
struct GpxRoutePoint
{
    QString label;
    double lat = 0;
    double lon = 0; // degrees east, a west longitude as 360 minus it
};
ImportCounts readGpx(QIODevice& device, NavaidEntries& entries,
                     qint64 maxEntries = IMPORT_ENTRIES_MAX,
                     std::vector<GpxRoutePoint>* routePoints = nullptr);
