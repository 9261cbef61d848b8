#include "settings/planningsettings.h"

#include "entry/setting.h"
#include "render/routebox.h"
#include "settings/optionbox.h"
#include "shell/chartstate.h"
#include "shell/checkboxvalue.h"
#include "shell/windowregistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSet>
#include <cmath>
#include <optional>

namespace {

namespace keys {
const QString draw = QStringLiteral("Route/draw");
const QString count = QStringLiteral("Route/waypoints");
// "Route/waypoint1" ...: "lat lon label", the label last, line breaks and all.
QString waypoint(int n)
{
    return QStringLiteral("Route/waypoint%1").arg(n);
}
// The draw-settings window's, in its section.
const QString rings = QStringLiteral("Setting/ringsEveryNm");
const QString isogonic = QStringLiteral("Setting/isogonicLines");
const QString title = QStringLiteral("Setting/titleBlock");
const QString date = QStringLiteral("Setting/chartDate");
// The Option window's "Route" row.
const QString routeLoad = QStringLiteral("Option/routeLoad");
const QString routeSave = QStringLiteral("Option/routeSave");
} // namespace keys

// More waypoints than any flight has: a damaged file cannot make the start
// read for long.
constexpr int MAX_WAYPOINTS = 10000;

std::optional<double> storedNumber(const QString& text)
{
    bool ok = false;
    const double x = text.toDouble(&ok);
    return ok && std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}

// These boxes have no third state.
std::optional<std::int16_t> storedBox(const OwnSettings& values, const QString& key)
{
    return storedBoxValue(values, key, 1);
}

std::optional<RouteWaypoint> storedWaypoint(const QString& text)
{
    const qsizetype latEnd = text.indexOf(u' ');
    const qsizetype lonEnd = latEnd < 0 ? -1 : text.indexOf(u' ', latEnd + 1);
    if (lonEnd < 0)
        return std::nullopt;
    const std::optional<double> lat = storedNumber(text.left(latEnd));
    const std::optional<double> lon = storedNumber(text.mid(latEnd + 1, lonEnd - latEnd - 1));
    // A waypoint off the earth is left out.
    if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 360)
        return std::nullopt;
    return RouteWaypoint{text.mid(lonEnd + 1), *lat, *lon};
}

// The planning keys the file held at start: those are written again at exit
// whatever their value, so that a route cleared or a box cleared replaces
// what was stored. Keys never stored are written only once they leave their
// first-run value, so that a run that plans nothing leaves the file as it
// would be without planning.
QSet<QString>& storedKeys()
{
    static QSet<QString> keys;
    return keys;
}

void put(OwnSettings& values, const QString& key, const QString& value, const QString& firstRun)
{
    if (value != firstRun || storedKeys().contains(key))
        values[key] = value;
}

} // namespace

bool restoreRouteSettings(const OwnSettings& values)
{
    storedKeys().clear();
    for (const QString& key : values.keys())
        if (key.startsWith(QStringLiteral("Route/")) || key == keys::rings || key == keys::isogonic
            || key == keys::title || key == keys::date || key == keys::routeLoad
            || key == keys::routeSave)
            storedKeys().insert(key);

    // The "Route" row's boxes, ticked at the first run; the route comes back
    // where its "Load" box was ticked at the last exit.
    const std::int16_t load = storedBox(values, keys::routeLoad).value_or(1);
    const std::int16_t save = storedBox(values, keys::routeSave).value_or(1);
    whenLoaded<optionbox>([load, save](optionbox& box) {
        setCheckBoxValue(*box.Clroute, load);
        setCheckBoxValue(*box.Csroute, save);
    });
    if (load != 1)
        return false;

    bool ok = false;
    const int count = std::clamp(values.value(keys::count).toInt(&ok), 0, MAX_WAYPOINTS);
    if (ok) {
        std::vector<RouteWaypoint> route;
        for (int n = 1; n <= count; ++n)
            if (const std::optional<RouteWaypoint> waypoint =
                    storedWaypoint(values.value(keys::waypoint(n))))
                route.push_back(*waypoint);
        chartState.drawRoute = storedBox(values, keys::draw) == 1 && route.size() >= 2;
        chartState.route = std::move(route);
        whenLoaded<routebox>([](routebox& box) { box.showRoute(); });
    }
    return true;
}

void restoreLayerSettings(const OwnSettings& values)
{
    const std::optional<double> rings = storedNumber(values.value(keys::rings));
    const std::optional<std::int16_t> isogonic = storedBox(values, keys::isogonic);
    const std::optional<std::int16_t> title = storedBox(values, keys::title);
    const QDate date = QDate::fromString(values.value(keys::date), Qt::ISODate);
    if (date.isValid())
        chartState.chartDate = date;
    whenLoaded<setting>([=](setting& s) {
        if (rings && *rings >= 0)
            s.Trings->setText(ownNumberText(*rings));
        if (isogonic)
            setCheckBoxValue(*s.ckisogonic, *isogonic);
        if (title)
            setCheckBoxValue(*s.cktitle, *title);
        if (date.isValid()) {
            chartState.chartDate = date;
            s.showChartDate();
        }
    });
}

void saveRouteSettings(OwnSettings& values, bool keepStoredRoute)
{
    const optionbox& box = window<optionbox>();
    const std::int16_t load = checkBoxValue(*box.Clroute);
    const std::int16_t save = checkBoxValue(*box.Csroute);
    put(values, keys::routeLoad, QString::number(load), QStringLiteral("1"));
    put(values, keys::routeSave, QString::number(save), QStringLiteral("1"));
    // With the "save" box clear the route stored stays as it is.
    if (save != 1 || keepStoredRoute)
        return;
    put(values, keys::draw, QString::number(chartState.drawRoute ? 1 : 0), QStringLiteral("0"));
    put(values, keys::count, QString::number(chartState.route.size()), QStringLiteral("0"));
    for (std::size_t i = 0; i < chartState.route.size(); ++i) {
        const RouteWaypoint& waypoint = chartState.route[i];
        values[keys::waypoint(int(i) + 1)] = ownNumberText(waypoint.lat) + u' '
                                             + ownNumberText(waypoint.lon) + u' ' + waypoint.label;
    }
}

void saveLayerSettings(OwnSettings& values)
{
    // The draw-settings window's values as the chart model holds them (the
    // model follows its controls). A run that never loaded the window changed
    // none of them, and the file keeps what it holds.
    if (!isLoaded<setting>())
        return;
    put(values, keys::rings, ownNumberText(chartState.ringsEveryNm), QStringLiteral("0"));
    put(values, keys::isogonic, QString::number(chartState.isogonicLines ? 1 : 0),
        QStringLiteral("0"));
    put(values, keys::title, QString::number(chartState.titleBlock ? 1 : 0), QStringLiteral("1"));
    if (chartState.chartDate.isValid())
        put(values, keys::date, chartState.chartDate.toString(Qt::ISODate),
            QDate::currentDate().toString(Qt::ISODate));
}
