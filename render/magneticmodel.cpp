/*
 * Computes the Earth's magnetic field at a place and time from a table of spherical harmonic
 * coefficients. load reads the table file and hands its text to parse, which yields a model only
 * once every term up to maxDegree has been given. field then moves the coefficients to the wanted
 * year, sums the series in geocentric coordinates and turns the result to the local vertical.
 * declination takes its angle from that field, and decimalYear turns a calendar date into the year
 * that both expect.
 */
#include "render/magneticmodel.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <array>
#include <cmath>

namespace {

// WGS 84, in kilometres, and the model's reference radius.
constexpr double WGS84_A = 6378.137;
constexpr double WGS84_F = 1 / 298.257223563;
constexpr double WGS84_E2 = WGS84_F * (2 - WGS84_F);
constexpr double REFERENCE_RADIUS = 6371.2;

constexpr double PI = 3.14159265358979323846;
constexpr double RADIANS = PI / 180;

// A null error pointer is allowed: the reason is then dropped.
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

std::optional<MagneticModel> MagneticModel::load(const QString& path, QString* error)
{
    QFile file(path);
    // A model file is a few kilobytes; anything far larger is not one.
    constexpr qint64 sizeLimit = 1 << 20;
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    const QByteArray text = file.read(sizeLimit);
    QString reason;
    std::optional<MagneticModel> model = parse(text, &reason);
    if (!model)
        fail(error, QStringLiteral("%1: %2").arg(path, reason));
    return model;
}

// Expects a header line with epoch and name, then one line per term: n, m, g, h and the yearly
// change of g and h. Terms may come in any order, since each is stored by its index. simplified()
// also strips the carriage return of files with CRLF line ends.
std::optional<MagneticModel> MagneticModel::parse(const QByteArray& text, QString* error)
{
    MagneticModel model;
    const int terms = index(maxDegree, maxDegree) + 1;
    model.m_g.assign(terms, 0);
    model.m_h.assign(terms, 0);
    model.m_gDot.assign(terms, 0);
    model.m_hDot.assign(terms, 0);
    std::vector<bool> seen(terms, false);

    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty()) {
        fail(error, QStringLiteral("the file is empty"));
        return std::nullopt;
    }
    const QList<QByteArray> header = lines.front().simplified().split(' ');
    bool epochRead = false;
    if (header.size() >= 2)
        model.m_epoch = header[0].toDouble(&epochRead);
    if (!epochRead || !(model.m_epoch > 1900 && model.m_epoch < 2200)) {
        fail(error, QStringLiteral("the first line gives no epoch"));
        return std::nullopt;
    }
    model.m_name = QString::fromLatin1(header[1]);

    bool closed = false;
    for (qsizetype i = 1; i < lines.size() && !closed; ++i) {
        const QByteArray line = lines[i].simplified();
        if (line.isEmpty())
            continue;
        // The closing line ends the table; whatever follows is not read. A table that simply stops
        // is accepted as well if no term is missing.
        if (line.startsWith("9999")) {
            closed = true;
            break;
        }
        const QList<QByteArray> fields = line.split(' ');
        bool ok = fields.size() == 6;
        int n = 0, m = 0;
        double values[4] = {};
        if (ok)
            n = fields[0].toInt(&ok);
        if (ok)
            m = fields[1].toInt(&ok);
        for (int k = 0; ok && k < 4; ++k)
            values[k] = fields[2 + k].toDouble(&ok);
        if (!ok || n < 1 || n > maxDegree || m < 0 || m > n) {
            fail(error, QStringLiteral("line %1 is not a term of degree 1 to 12").arg(i + 1));
            return std::nullopt;
        }
        const int k = index(n, m);
        // A term given twice keeps its last values.
        model.m_g[k] = values[0];
        model.m_h[k] = values[1];
        model.m_gDot[k] = values[2];
        model.m_hDot[k] = values[3];
        seen[k] = true;
    }
    // An absent term would otherwise count as zero and bend the field unnoticed.
    for (int n = 1; n <= maxDegree; ++n)
        for (int m = 0; m <= n; ++m)
            if (!seen[index(n, m)]) {
                fail(error, QStringLiteral("the term n = %1, m = %2 is missing").arg(n).arg(m));
                return std::nullopt;
            }
    return model;
}

MagneticModel::Field MagneticModel::field(double latDeg, double lonDeg, double heightKm,
                                          double decimalYear) const
{
    // Geodetic to geocentric spherical coordinates.
    const double lat = latDeg * RADIANS;
    const double lon = lonDeg * RADIANS;
    const double sinLat = std::sin(lat);
    const double cosLat = std::cos(lat);
    // Radius of curvature across the meridian. p is the distance from the Earth's axis and z the
    // height above the equatorial plane: at height 0, r is 6378.137 km on the equator and about
    // 6356.752 km at a pole.
    const double rc = WGS84_A / std::sqrt(1 - WGS84_E2 * sinLat * sinLat);
    const double p = (rc + heightKm) * cosLat;
    const double z = (rc * (1 - WGS84_E2) + heightKm) * sinLat;
    const double r = std::hypot(p, z);
    const double latC = std::asin(z / r);

    // Schmidt semi-normalised associated Legendre functions of sin(latC) and
    // their derivatives by latC.
    const double x = std::sin(latC);
    const double y = std::cos(latC);
    constexpr int terms = index(maxDegree, maxDegree) + 1;
    std::array<double, terms> P{}, dP{};
    P[0] = 1;
    // Each degree builds on the one or two before it, so n must rise. The terms m = n and m = n -
    // 1 have their own formulas because the general one reads degree n - 2, which has no such
    // orders. For n = 2, m = 0 the general one gives (3x² - 1) / 2.
    for (int n = 1; n <= maxDegree; ++n) {
        const int nn = index(n, n), prev = index(n - 1, n - 1);
        const double diagonal = n == 1 ? 1 : std::sqrt((2.0 * n - 1) / (2.0 * n));
        P[nn] = diagonal * y * P[prev];
        dP[nn] = diagonal * (y * dP[prev] - x * P[prev]);
        const int sub = index(n, n - 1);
        const double factor = std::sqrt(2.0 * n - 1);
        P[sub] = factor * x * P[prev];
        dP[sub] = factor * (x * dP[prev] + y * P[prev]);
        for (int m = 0; m < n - 1; ++m) {
            const int k = index(n, m), k1 = index(n - 1, m), k2 = index(n - 2, m);
            const double a = 2.0 * n - 1;
            const double b = std::sqrt(double((n - 1) * (n - 1) - m * m));
            const double c = std::sqrt(double(n * n - m * m));
            P[k] = (a * x * P[k1] - b * P[k2]) / c;
            dP[k] = (a * (x * dP[k1] + y * P[k1]) - b * dP[k2]) / c;
        }
    }

    // cos(m lon) and sin(m lon) by the angle-sum recurrence.
    std::array<double, maxDegree + 1> cosM{}, sinM{};
    cosM[0] = 1;
    cosM[1] = std::cos(lon);
    sinM[1] = std::sin(lon);
    for (int m = 2; m <= maxDegree; ++m) {
        cosM[m] = cosM[m - 1] * cosM[1] - sinM[m - 1] * sinM[1];
        sinM[m] = sinM[m - 1] * cosM[1] + cosM[m - 1] * sinM[1];
    }

    const double dt = decimalYear - m_epoch;
    double north = 0, east = 0, down = 0;
    double ratio = REFERENCE_RADIUS / r;
    // Starts one factor short because the loop multiplies before use: degree 1 gets the cube.
    double power = ratio * ratio; // (R/r)^(n+2), from n = 0
    for (int n = 1; n <= maxDegree; ++n) {
        power *= ratio;
        for (int m = 0; m <= n; ++m) {
            const int k = index(n, m);
            const double g = m_g[k] + dt * m_gDot[k];
            const double h = m_h[k] + dt * m_hDot[k];
            const double along = g * cosM[m] + h * sinM[m];
            // The components are the negative gradient of the potential. With g(1,0) = -30000
            // alone, on the equator at the reference radius, dP is 1 and north comes to +30000,
            // while down is 0.
            north -= power * along * dP[k];
            east += power * m * (g * sinM[m] - h * cosM[m]) * P[k];
            down -= (n + 1) * power * along * P[k];
        }
    }
    // At a pole the east component has no direction of its own; the limit
    // is taken a hair away from it.
    east /= std::abs(y) < 1e-12 ? 1e-12 : y;

    // Back from the geocentric to the geodetic vertical.
    const double turn = latC - lat;
    // Turns about the east axis, so east stays as it is. At 45 degrees north the angle is about
    // -0.19 degrees.
    return {north * std::cos(turn) - down * std::sin(turn), east,
            north * std::sin(turn) + down * std::cos(turn)};
}

double MagneticModel::declination(double latDeg, double lonDeg, double heightKm,
                                  double decimalYear) const
{
    const Field f = field(latDeg, lonDeg, heightKm, decimalYear);
    // Degrees from true north, positive to the east, from -180 to 180.
    return std::atan2(f.east, f.north) / RADIANS;
}

double decimalYear(int year, int month, int day)
{
    const QDate date(year, month, day);
    const QDate start(year, 1, 1);
    // Divides by the year's own length: 2 July 2024 is 183 days after 1 January, and 183 / 366
    // gives 2024.5. For an impossible date daysTo returns 0, so the result is the bare year.
    return year + double(start.daysTo(date)) / start.daysInYear();
}
