#pragma once
// The World Magnetic Model: the earth's main field as spherical harmonics of
// degree and order 12 with a linear secular variation, read from a coefficient
// file in the model's own text form (WMM.COF: a header line with the epoch and
// the model's name, then one line "n m g h gdot hdot" per term, in nT and nT a
// year, closed by a line of nines). Used for the magnetic variation of the
// chart: magnetic courses, isogonic lines and the title block.

#include <QString>
#include <optional>
#include <vector>

class MagneticModel
{
public:
    // Reads a coefficient file; nothing when it cannot be read or is not of
    // that form (`error` then says why, naming the file).
    static std::optional<MagneticModel> load(const QString& path, QString* error = nullptr);
    // The same from the file's text.
    static std::optional<MagneticModel> parse(const QByteArray& text, QString* error = nullptr);

    // The declination (magnetic variation), degrees, east positive, at a
    // geodetic latitude and longitude (degrees; east positive, any turn) and a
    // height above the WGS 84 ellipsoid (km), at a date given as a decimal
    // year. Dates outside the model's validity are still computed, by the
    // same linear secular variation.
    double declination(double latDeg, double lonDeg, double heightKm, double decimalYear) const;

    // North, east and down components of the field (nT), as declination()
    // computes them.
    struct Field
    {
        double north = 0;
        double east = 0;
        double down = 0;
    };
    Field field(double latDeg, double lonDeg, double heightKm, double decimalYear) const;

    double epoch() const { return m_epoch; }
    QString name() const { return m_name; }
    // The model is made for dates from its epoch to five years after it.
    bool validAt(double decimalYear) const
    {
        return decimalYear >= m_epoch && decimalYear <= m_epoch + 5;
    }

private:
    static constexpr int maxDegree = 12;
    static constexpr int index(int n, int m) { return n * (n + 1) / 2 + m; }

    double m_epoch = 0;
    QString m_name;
    // Indexed by index(n, m).
    std::vector<double> m_g, m_h, m_gDot, m_hDot;
};

// The date of a calendar day as a decimal year: the year plus the part of it
// that has passed at the start of that day.
double decimalYear(int year, int month, int day);
