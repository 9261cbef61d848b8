// Writes the base map file from the text GMT dumps of the GSHHG shorelines and
// borders (scripts/base-map-data):
//
//   make_base_map OUT COARSE_SHORE COARSE_BORDER MEDIUM_SHORE MEDIUM_BORDER
//                 FINE_SHORE FINE_BORDER
//
// Each input holds segments of "longitude<TAB>latitude" lines, each segment
// after a header line starting with ">"; a shoreline header names its level
// ("Level 1" the sea's coast, 2 a lake's shore, 3 an island in a lake, 4 a
// pond on such an island, kept as a lake shore). The output is written whole
// or not at all.

#include "render/basemapdata.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstdio>

namespace {

ShoreKind kindOfHeader(const QByteArray& header, bool border)
{
    if (border)
        return ShoreKind::Border;
    static const QRegularExpression level(QStringLiteral("Level (\\d+)"));
    const QRegularExpressionMatch m = level.match(QString::fromLatin1(header));
    switch (m.hasMatch() ? m.captured(1).toInt() : 1) {
    case 2:
    case 4:
        return ShoreKind::LakeShore;
    case 3:
        return ShoreKind::LakeIsland;
    default:
        return ShoreKind::Coast;
    }
}

bool readSegments(const char* path, bool border, BaseMapLevelBuilder& builder)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_base_map: %s: %s\n", path, qPrintable(file.errorString()));
        return false;
    }
    std::vector<QPointF> line;
    ShoreKind kind = ShoreKind::Coast;
    const auto flush = [&] {
        builder.add(kind, line);
        line.clear();
    };
    int number = 0;
    while (!file.atEnd()) {
        const QByteArray text = file.readLine().trimmed();
        ++number;
        if (text.isEmpty() || text.startsWith('#'))
            continue;
        if (text.startsWith('>')) {
            flush();
            kind = kindOfHeader(text, border);
            continue;
        }
        const QList<QByteArray> fields = text.simplified().split(' ');
        bool okLon = false, okLat = false;
        const double lon = fields.value(0).toDouble(&okLon);
        const double lat = fields.value(1).toDouble(&okLat);
        if (!okLon || !okLat) {
            std::fprintf(stderr, "make_base_map: %s:%d: not a point\n", path, number);
            return false;
        }
        line.emplace_back(lon, lat);
    }
    flush();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 + 2 * BASE_MAP_LEVELS) {
        std::fprintf(stderr, "usage: make_base_map OUT (SHORE BORDER) x %d, coarse to fine\n",
                     BASE_MAP_LEVELS);
        return 2;
    }
    BaseMapData data;
    for (int level = 0; level < BASE_MAP_LEVELS; ++level) {
        BaseMapLevelBuilder builder(baseMapStepDeg(BaseMapResolution(level)));
        if (!readSegments(argv[2 + 2 * level], false, builder)
            || !readSegments(argv[3 + 2 * level], true, builder))
            return 1;
        data.levels[level] = builder.finish();
    }
    const QByteArray bytes = encodeBaseMap(data);
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "make_base_map: %s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    for (int level = 0; level < BASE_MAP_LEVELS; ++level)
        std::printf("level %d: %zu pieces, %zu points\n", level, data.levels[level].pieces.size(),
                    data.levels[level].points.size());
    std::printf("%s: %lld bytes\n", argv[1], static_cast<long long>(bytes.size()));
    return 0;
}
