// Fuzz target for the base map file.
//
// Input layout: the whole input is the content of a base map file (see
// render/basemapdata.h). A file that decodes must encode to a file that
// decodes to the same data, and draw on a whole-earth chart and on a small
// one without leaving the frame.

#include "../tests/render/recordingsurface.h"
#include "render/basemap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool sameData(const BaseMapData& a, const BaseMapData& b)
{
    for (int l = 0; l < BASE_MAP_LEVELS; ++l) {
        const BaseMapLevel& x = a.levels[l];
        const BaseMapLevel& y = b.levels[l];
        if (x.points != y.points || x.tileStart != y.tileStart
            || x.pieces.size() != y.pieces.size())
            return false;
        for (std::size_t p = 0; p < x.pieces.size(); ++p) {
            if (x.pieces[p].first != y.pieces[p].first || x.pieces[p].count != y.pieces[p].count
                || x.pieces[p].kind != y.pieces[p].kind)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<BaseMapData> map = decodeBaseMap(bytes, &error);
    if (!map) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    const std::optional<BaseMapData> again = decodeBaseMap(encodeBaseMap(*map));
    if (!again || !sameData(*map, *again))
        std::abort();
    for (const double height : {360.0, 10.0}) {
        const ChartFrame frame = computeFrame(height, height, OriginPosition::Center);
        RecordingSurface surface(190, 190);
        setPrinterScale(surface, frame);
        drawBaseMap(surface, frame, 10, 20, *map);
        for (const RecordingSurface::Polyline& line : surface.polylines) {
            for (const QPointF& p : line.points) {
                if (!(p.x() >= frame.xLeft - 1e-9 && p.x() <= frame.xRight + 1e-9
                      && p.y() >= frame.yBottom - 1e-9 && p.y() <= frame.yTop + 1e-9))
                    std::abort();
            }
        }
    }
    return 0;
}
