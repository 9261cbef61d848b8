#include "render/graticule.h"

#include "render/drawingsurface.h"
#include "render/projectiontable.h"

#include <cstdlib>

namespace {

class ChordDrawer
{
public:
    ChordDrawer(DrawingSurface& surface, const ChartFrame& frame, const EdgeLabels& edges,
                HanteiFn inFrame)
        : m_surface(surface)
        , m_frame(frame)
        , m_edges(edges)
        , m_inFrame(inFrame)
    {}

    bool inside(double x, double y) const
    {
        return m_inFrame(x, y, m_frame.xRight, m_frame.yTop, m_frame.xLeft, m_frame.yBottom) != 0;
    }

    // Both ends inside: the chord; one inside: the chord up to the edge, its
    // value kept for later; neither: nothing, even where the chord crosses the
    // frame.
    void chord(double ux, double uy, double vx, double vy, std::int16_t label)
    {
        const bool u = inside(ux, uy);
        const bool v = inside(vx, vy);
        if (u && v) {
            m_surface.line(ux, uy, vx, vy);
            return;
        }
        if (!u && !v)
            return;
        const QPointF in = u ? QPointF(ux, uy) : QPointF(vx, vy);
        const QPointF out = u ? QPointF(vx, vy) : QPointF(ux, uy);
        if (std::optional<EdgeValue> value =
                drawEdgeSegment(m_surface, in, out, m_frame, label, m_edges))
            m_values.add(*value, m_kind);
    }

    // What the values of the chords that follow are about.
    void setValueKind(ValueKind kind) { m_kind = kind; }

    // Every line is down: the values go on top of them.
    std::vector<QRectF> writeValues() { return m_values.write(m_surface); }

private:
    DrawingSurface& m_surface;
    const ChartFrame& m_frame;
    const EdgeLabels& m_edges;
    HanteiFn m_inFrame;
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
            if (!drawer.inside(sw.x, sw.y) && !drawer.inside(se.x, se.y)
                && !drawer.inside(nw.x, nw.y) && !drawer.inside(ne.x, ne.y))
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

std::vector<QRectF> drawGraticule(DrawingSurface& surface, const ChartFrame& frame,
                                  const GraticuleOptions& options, const ProjectionTable& table,
                                  HanteiFn inFrame)
{
    ChordDrawer drawer(surface, frame, options.edges, inFrame);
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
    for (int j = 0; j <= 179; j += step) {
        const auto label = static_cast<std::int16_t>(std::abs(j - 90));
        for (int i = 0; i < 360; ++i) {
            const ProjectionTable::Cell& u = table.at(i, j);
            if (u.dist < FAR_SIDE_DEG) {
                const ProjectionTable::Cell& v = table.at(i + 1, j);
                drawer.chord(u.x, u.y, v.x, v.y, label);
            }
        }
    }
    // Meridians, valued with the longitude east up to 180 and west beyond.
    drawer.setValueKind(ValueKind::Longitude);
    for (int j = 0; j < 180; ++j) {
        for (int i = 0; i <= 359; i += step) {
            const ProjectionTable::Cell& u = table.at(i, j);
            if (u.dist < FAR_SIDE_DEG) {
                const ProjectionTable::Cell& v = table.at(i, j + 1);
                drawer.chord(u.x, u.y, v.x, v.y,
                             static_cast<std::int16_t>(180 - std::abs(i - 180)));
            }
        }
    }
    return drawer.writeValues();
}
