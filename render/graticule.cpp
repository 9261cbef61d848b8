#include "render/graticule.h"

#include "render/drawingsurface.h"
#include "render/projectiontable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class ChordDrawer
{
public:
    ChordDrawer(DrawingSurface& surface, const ChartFrame& frame, const EdgeLabels& edges,
                const ProjectionTable& table, HanteiFn inFrame)
        : m_surface(surface)
        , m_frame(frame)
        , m_edges(edges)
        , m_table(table)
        , m_inFrame(inFrame)
        , m_cellInside(table.cells.size(), UNKNOWN)
    {}

    bool inside(double x, double y) const
    {
        return m_inFrame(x, y, m_frame.xRight, m_frame.yTop, m_frame.xLeft, m_frame.yBottom) != 0;
    }

    // Whether a grid point of the table lies in the frame. A grid point is
    // tested by the auxiliary lines, the parallels and the meridians alike:
    // the library is asked once per point and drawing, the answer kept.
    bool insideAt(int lonIndex, int latIndex)
    {
        const std::size_t k = std::size_t(latIndex) * ProjectionTable::lonCount + lonIndex;
        if (m_cellInside[k] == UNKNOWN) {
            const ProjectionTable::Cell& c = m_table.cells[k];
            m_cellInside[k] = inside(c.x, c.y) ? INSIDE : OUTSIDE;
        }
        return m_cellInside[k] == INSIDE;
    }

    // Both ends inside: the chord; one inside: the chord up to the edge, its
    // value kept for later; neither: nothing, even where the chord crosses the
    // frame.
    void chord(double ux, double uy, double vx, double vy, std::int16_t label)
    {
        chord(ux, uy, inside(ux, uy), vx, vy, inside(vx, vy), label);
    }

    // The chord between two grid points of the table; `text` the value's
    // text when it is not the bare label.
    void gridChord(int ui, int uj, int vi, int vj, std::int16_t label, const QString& text = {})
    {
        const ProjectionTable::Cell& u = m_table.at(ui, uj);
        const ProjectionTable::Cell& v = m_table.at(vi, vj);
        chord(u.x, u.y, insideAt(ui, uj), v.x, v.y, insideAt(vi, vj), label, text);
    }

    // What the values of the chords that follow are about.
    void setValueKind(ValueKind kind) { m_kind = kind; }

    // Every line is down: the values go on top of them.
    std::vector<QRectF> writeValues() { return m_values.write(m_surface); }

private:
    static constexpr std::int8_t UNKNOWN = -1;
    static constexpr std::int8_t OUTSIDE = 0;
    static constexpr std::int8_t INSIDE = 1;

    void chord(double ux, double uy, bool u, double vx, double vy, bool v, std::int16_t label,
               const QString& text = {})
    {
        if (u && v) {
            m_surface.line(ux, uy, vx, vy);
            return;
        }
        if (!u && !v)
            return;
        const QPointF in = u ? QPointF(ux, uy) : QPointF(vx, vy);
        const QPointF out = u ? QPointF(vx, vy) : QPointF(ux, uy);
        if (std::optional<EdgeValue> value =
                drawEdgeSegment(m_surface, in, out, m_frame, label, m_edges, text))
            m_values.add(*value, m_kind);
    }

    DrawingSurface& m_surface;
    const ChartFrame& m_frame;
    const EdgeLabels& m_edges;
    const ProjectionTable& m_table;
    HanteiFn m_inFrame;
    std::vector<std::int8_t> m_cellInside;
    ValueKind m_kind = ValueKind::Latitude;
    EdgeValueList m_values;
};

void drawAuxiliaryLines(ChordDrawer& drawer, const ProjectionTable& table, int n)
{
    for (int j = 0; j < 180; ++j) {
        for (int i = 0; i < 360; ++i) {
            const ProjectionTable::Cell& sw = table.at(i, j);
            const ProjectionTable::Cell& se = table.at(i + 1, j);
            const ProjectionTable::Cell& nw = table.at(i, j + 1);
            const ProjectionTable::Cell& ne = table.at(i + 1, j + 1);
            if (!drawer.insideAt(i, j) && !drawer.insideAt(i + 1, j) && !drawer.insideAt(i, j + 1)
                && !drawer.insideAt(i + 1, j + 1))
                continue;
            // The division points are interpolated between the projected
            // corners, not projected themselves.
            for (int t = 1; t < n; ++t) {
                const double f = static_cast<double>(t) / n;
                drawer.chord(sw.x + (nw.x - sw.x) * f, sw.y + (nw.y - sw.y) * f,
                             se.x + (ne.x - se.x) * f, se.y + (ne.y - se.y) * f, NO_LABEL);
            }
            for (int t = 1; t < n; ++t) {
                const double f = static_cast<double>(t) / n;
                drawer.chord(sw.x + (se.x - sw.x) * f, sw.y + (se.y - sw.y) * f,
                             nw.x + (ne.x - nw.x) * f, nw.y + (ne.y - nw.y) * f, NO_LABEL);
            }
        }
    }
}

} // namespace

GridFit fitGrid(std::int16_t gridStepDeg, std::int16_t auxDivision, double degreeLength,
                double closest, const QString& unit)
{
    GridFit fit{gridStepDeg, auxDivision, {}};
    if (!(degreeLength > 0) || !std::isfinite(degreeLength) || !(closest > 0))
        return fit;
    const auto apart = [&](double spacing) {
        return QString::number(spacing, 'f', 1) + u' ' + unit + QStringLiteral(" apart");
    };
    static constexpr std::int16_t STEPS[] = {1, 2, 5, 10};
    const std::int16_t chosenStep = gridStepDeg;
    while (fit.gridStepDeg * degreeLength < closest && fit.gridStepDeg < 10) {
        const std::int16_t* next =
            std::upper_bound(std::begin(STEPS), std::end(STEPS), fit.gridStepDeg);
        fit.gridStepDeg = next == std::end(STEPS) ? 10 : *next;
    }
    if (fit.gridStepDeg != chosenStep)
        fit.note = QStringLiteral("Lines every %1\u00b0: %2\u00b0 lines would be ")
                       .arg(fit.gridStepDeg)
                       .arg(chosenStep)
                   + apart(chosenStep * degreeLength);
    // Auxiliary lines only divide a 1-degree grid.
    if (fit.auxDivision > 1 && fit.gridStepDeg == 1) {
        const std::int16_t chosen = fit.auxDivision;
        static constexpr std::int16_t DIVISIONS[] = {6, 3, 2, 1};
        for (const std::int16_t n : DIVISIONS)
            if (n <= fit.auxDivision && (n == 1 || degreeLength / n >= closest)) {
                fit.auxDivision = n;
                break;
            }
        if (fit.auxDivision != chosen) {
            const QString lines = QStringLiteral("%1' lines would be ").arg(60 / chosen)
                                  + apart(degreeLength / chosen);
            const QString what =
                fit.auxDivision == 1
                    ? QStringLiteral("No auxiliary lines")
                    : QStringLiteral("Auxiliary lines every %1'").arg(60 / fit.auxDivision);
            fit.note += (fit.note.isEmpty() ? QString() : QStringLiteral("\n")) + what
                        + QStringLiteral(": ") + lines;
        }
    }
    return fit;
}

QString graticuleValueText(ValueKind kind, int index, bool hemisphereLetters)
{
    if (kind == ValueKind::Latitude) {
        const int value = std::abs(index - 90);
        if (!hemisphereLetters || value == 0)
            return QString::number(value);
        return QString::number(value) + (index > 90 ? u'N' : u'S');
    }
    const int value = 180 - std::abs(index - 180);
    if (!hemisphereLetters || value == 0 || value == 180)
        return QString::number(value);
    return QString::number(value) + (index < 180 ? u'E' : u'W');
}

std::vector<QRectF> drawGraticule(DrawingSurface& surface, const ChartFrame& frame,
                                  const GraticuleOptions& options, const ProjectionTable& table,
                                  HanteiFn inFrame, const std::function<void()>& beforeValues)
{
    ChordDrawer drawer(surface, frame, options.edges, table, inFrame);
    const int m = options.gridStepDeg;
    const int n = options.auxDivision;

    if (n > 1 && m == 1) {
        surface.setDrawStyle(DrawStyle::Dot);
        drawAuxiliaryLines(drawer, table, n);
        surface.setDrawStyle(DrawStyle::Solid);
    }
    // A step below 1 would never advance; the window offers 1, 2, 5 and 10.
    const int step = m > 0 ? m : 1;

    // Parallels, valued with the latitude without sign.
    drawer.setValueKind(ValueKind::Latitude);
    // Without letters the text is left to the edge segment, as ever.
    const bool letters = options.hemisphereLetters;
    for (int j = 0; j <= 179; j += step) {
        const auto label = static_cast<std::int16_t>(std::abs(j - 90));
        const QString text = letters ? graticuleValueText(ValueKind::Latitude, j, true) : QString();
        for (int i = 0; i < 360; ++i) {
            if (table.at(i, j).dist < FAR_SIDE_DEG)
                drawer.gridChord(i, j, i + 1, j, label, text);
        }
    }
    // Meridians, valued with the longitude east up to 180 and west beyond.
    drawer.setValueKind(ValueKind::Longitude);
    for (int j = 0; j < 180; ++j) {
        for (int i = 0; i <= 359; i += step) {
            if (table.at(i, j).dist < FAR_SIDE_DEG)
                drawer.gridChord(i, j, i, j + 1, static_cast<std::int16_t>(180 - std::abs(i - 180)),
                                 letters ? graticuleValueText(ValueKind::Longitude, i, true)
                                         : QString());
        }
    }
    if (beforeValues)
        beforeValues();
    return drawer.writeValues();
}
