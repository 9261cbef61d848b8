#include "settings/planningsettings.h"

#include "entry/setting.h"
#include "numtext/numtext.h"
#include "render/routebox.h"
#include "shell/chartstate.h"
#include "shell/checkboxvalue.h"
#include "shell/windowregistry.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <cmath>
#include <optional>

namespace {

const QString ROUTE_ROW = QStringLiteral("Route");
const QString LAYERS_ROW = QStringLiteral("Chart layers");

// More waypoints than any flight has: a damaged file cannot make the program
// read for long.
constexpr int MAX_WAYPOINTS = 10000;

QString exact(double value)
{
    return QString::number(value, 'g', 17);
}

std::optional<double> number(const QVariant& value)
{
    bool ok = false;
    const double n = value.toString().toDouble(&ok);
    return ok && std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
}

} // namespace

void loadPlanningSettings()
{
    if (!QFile::exists(PLANNING_SETTINGS_FILE))
        return;
    QSettings file(PLANNING_SETTINGS_FILE, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return;

    file.beginGroup(ROUTE_ROW);
    std::vector<RouteWaypoint> route;
    const int count = std::min(file.beginReadArray(QStringLiteral("waypoints")), MAX_WAYPOINTS);
    for (int i = 0; i < count; ++i) {
        file.setArrayIndex(i);
        const std::optional<double> lat = number(file.value(QStringLiteral("lat")));
        const std::optional<double> lon = number(file.value(QStringLiteral("lon")));
        // A waypoint off the earth is left out; the others keep their order.
        if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 360)
            continue;
        route.push_back({file.value(QStringLiteral("label")).toString(), *lat, *lon});
    }
    file.endArray();
    const bool draw = file.value(QStringLiteral("draw"), false).toBool() && route.size() >= 2;
    file.endGroup();
    chartState.route = std::move(route);
    chartState.drawRoute = draw;
    whenLoaded<routebox>([](routebox& box) { box.showRoute(); });

    file.beginGroup(LAYERS_ROW);
    const std::optional<double> rings = number(file.value(QStringLiteral("ringsEveryNm")));
    const QVariant isogonic = file.value(QStringLiteral("isogonicLines"));
    const QVariant title = file.value(QStringLiteral("titleBlock"));
    const QDate date =
        QDate::fromString(file.value(QStringLiteral("chartDate")).toString(), Qt::ISODate);
    file.endGroup();
    if (date.isValid())
        chartState.chartDate = date;
    whenLoaded<setting>([=](setting& window) {
        if (rings && *rings >= 0)
            window.Trings->setText(QString::number(*rings, 'g', 10));
        if (isogonic.isValid())
            setCheckBoxValue(*window.ckisogonic, isogonic.toBool() ? 1 : 0);
        if (title.isValid())
            setCheckBoxValue(*window.cktitle, title.toBool() ? 1 : 0);
        if (date.isValid()) {
            chartState.chartDate = date;
            window.showChartDate();
        }
    });
}

QString savePlanningSettings()
{
    QSettings file(PLANNING_SETTINGS_FILE, QSettings::IniFormat);
    file.remove(ROUTE_ROW);
    file.beginGroup(ROUTE_ROW);
    file.setValue(QStringLiteral("draw"), chartState.drawRoute);
    file.beginWriteArray(QStringLiteral("waypoints"), int(chartState.route.size()));
    for (std::size_t i = 0; i < chartState.route.size(); ++i) {
        const RouteWaypoint& waypoint = chartState.route[i];
        file.setArrayIndex(int(i));
        file.setValue(QStringLiteral("label"), waypoint.label);
        file.setValue(QStringLiteral("lat"), exact(waypoint.lat));
        file.setValue(QStringLiteral("lon"), exact(waypoint.lon));
    }
    file.endArray();
    file.endGroup();

    // The draw-settings window's values as the chart model holds them: the
    // model follows its controls. A run that never loaded the window changed
    // none of them, and the row stays as it was.
    if (isLoaded<setting>()) {
        const ChartSettings& chart = chartState;
        file.beginGroup(LAYERS_ROW);
        file.setValue(QStringLiteral("ringsEveryNm"), exact(chart.ringsEveryNm));
        file.setValue(QStringLiteral("isogonicLines"), chart.isogonicLines);
        file.setValue(QStringLiteral("titleBlock"), chart.titleBlock);
        if (chart.chartDate.isValid())
            file.setValue(QStringLiteral("chartDate"), chart.chartDate.toString(Qt::ISODate));
        file.endGroup();
    }
    file.sync();
    if (file.status() != QSettings::NoError)
        return QStringLiteral("The settings file %1 could not be written: the route and the "
                              "chart layers are not kept.")
            .arg(
                QDir::toNativeSeparators(QDir::current().absoluteFilePath(PLANNING_SETTINGS_FILE)));
    return QString();
}
