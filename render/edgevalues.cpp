#include "render/edgevalues.h"

#include "render/drawingsurface.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

bool ownKind(FrameEdge edge, ValueKind kind)
{
    const bool sideEdge = edge == FrameEdge::Left || edge == FrameEdge::Right;
    return sideEdge == (kind == ValueKind::Latitude);
}

// Lower ranks are kept first.
int rank(FrameEdge edge, ValueKind kind, std::int16_t label)
{
    return (ownKind(edge, kind) ? 0 : 2) + (label % 10 == 0 ? 0 : 1);
}

// Values side by side keep this part of their height apart, about the width
// of a blank, so that 57 and 58 never read as 5758; one above another may
// touch, as lines of text do.
constexpr double SIDE_CLEARANCE = 0.25;

QRectF clearanceBox(const EdgeValue& value)
{
    const double half = SIDE_CLEARANCE * std::abs(value.height) / 2;
    return value.box().adjusted(-half, 0, half, 0);
}

// Boxes that share only an edge do not overlap; the tolerance takes care of
// boxes that share one in exact arithmetic but not in floating point.
bool overlap(const QRectF& a, const QRectF& b, double tx, double ty)
{
    return a.left() < b.right() - tx && b.left() < a.right() - tx && a.top() < b.bottom() - ty
           && b.top() < a.bottom() - ty;
}

bool within(const QRectF& box, const QRectF& area, double tx, double ty)
{
    return box.left() >= area.left() - tx && box.right() <= area.right() + tx
           && box.top() >= area.top() - ty && box.bottom() <= area.bottom() + ty;
}

} // namespace

void EdgeValueList::add(const EdgeValue& value, ValueKind kind)
{
    m_values.push_back({value, kind});
}

std::vector<EdgeValue> EdgeValueList::kept(const QRectF& area) const
{
    std::vector<std::size_t> order(m_values.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        const Entry& ea = m_values[a];
        const Entry& eb = m_values[b];
        return rank(ea.value.edge, ea.kind, ea.value.label)
               < rank(eb.value.edge, eb.kind, eb.value.label);
    });

    const double tx = std::abs(area.width()) * 1e-9;
    const double ty = std::abs(area.height()) * 1e-9;
    std::vector<bool> keep(m_values.size(), false);
    std::vector<std::size_t> written;
    std::vector<QRectF> writtenBoxes;
    written.reserve(m_values.size());
    writtenBoxes.reserve(m_values.size());
    for (const std::size_t i : order) {
        const EdgeValue& value = m_values[i].value;
        if (!within(value.box(), area, tx, ty))
            continue;
        const QRectF box = clearanceBox(value);
        // A value written twice at one place is one value: the second is
        // dropped whether or not its box has a size to overlap with.
        bool clash = false;
        for (std::size_t k = 0; k < written.size() && !clash; ++k) {
            const EdgeValue& other = m_values[written[k]].value;
            clash = (other.topLeft == value.topLeft && other.text == value.text)
                    || overlap(box, writtenBoxes[k], tx, ty);
        }
        if (clash)
            continue;
        keep[i] = true;
        written.push_back(i);
        writtenBoxes.push_back(box);
    }

    std::vector<EdgeValue> result;
    for (std::size_t i = 0; i < m_values.size(); ++i)
        if (keep[i])
            result.push_back(m_values[i].value);
    return result;
}

std::vector<QRectF> EdgeValueList::write(DrawingSurface& surface)
{
    std::vector<QRectF> boxes;
    for (const EdgeValue& value : kept(drawableArea(surface))) {
        surface.setCurrentX(value.topLeft.x());
        surface.setCurrentY(value.topLeft.y());
        surface.print(value.text, true);
        boxes.push_back(value.box());
    }
    m_values.clear();
    return boxes;
}

QRectF drawableArea(const DrawingSurface& surface)
{
    return QRectF(surface.scaleLeft(), surface.scaleTop(), surface.scaleWidth(),
                  surface.scaleHeight())
        .normalized();
}
