#pragma once
// The base map's data: sea coasts, lake shores and national borders as
// polylines of latitude/longitude points, at three resolutions, with a spatial
// index of 10 x 10 degree tiles. The program reads it from a compact file of
// its own (data/basemap.kbm, made by scripts/base-map-data) at its first use.
//
// Points are whole numbers of 1e-5 degree (at most 5e-6 degree, about half a
// metre on the ground, from the source's value). No segment is longer in
// latitude or longitude than its level's step (baseMapStepDeg), and a piece
// keeps to one tile: all its points lie in that tile but the last, which may
// lie one segment beyond. So the pieces of the tiles that come within a step
// of a region hold every line through it.
//
// File layout, little-endian:
//   "KVBM", u16 version (1), u16 number of levels (3: coarse, medium, fine)
//   per level:
//     u32 pieces, u32 points, u32 bytes of the piece stream
//     u32 first piece of each tile, tiles row by row from 90 S and 180 W
//         eastward, and one more: the number of pieces
//     the piece stream, pieces in tile order: u8 kind, varint point count
//     (at least 2), then longitude and latitude of each point as zigzag
//     varints, the first point absolute, each further one the difference to
//     the point before.
// Nothing may follow the last level.

#include <QByteArray>
#include <QByteArrayView>
#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

enum class ShoreKind : std::uint8_t
{
    Coast = 1,      // the sea's coast
    LakeShore = 2,  // the shore of a lake
    LakeIsland = 3, // the shore of an island in a lake
    Border = 4,     // a national border
};

// A point in units of 1e-5 degree: longitude -180..180 east, latitude -90..90.
struct BaseMapPoint
{
    std::int32_t lon = 0;
    std::int32_t lat = 0;
    friend bool operator==(const BaseMapPoint&, const BaseMapPoint&) = default;
};

inline constexpr double GEO_UNITS_PER_DEGREE = 1e5;
inline double degreesOf(std::int32_t units)
{
    return units / GEO_UNITS_PER_DEGREE;
}

struct BaseMapTiling
{
    static constexpr int tileDeg = 10;
    static constexpr int columns = 360 / tileDeg; // from 180 W eastward
    static constexpr int rows = 180 / tileDeg;    // from 90 S northward
    static constexpr int count = columns * rows;
    // The tile of a point; 180 E lies in the last column, 90 N in the last row.
    static int tileOf(BaseMapPoint p);
};

struct BaseMapLevel
{
    struct Piece
    {
        std::uint32_t first = 0; // index of its first point
        std::uint32_t count = 0; // at least 2
        ShoreKind kind = ShoreKind::Coast;
        // The smallest and largest longitude and latitude of its points
        // (not kept in the file: worked out as it is read).
        BaseMapPoint low{};
        BaseMapPoint high{};
    };
    std::vector<BaseMapPoint> points;
    std::vector<Piece> pieces; // in tile order
    // The pieces of tile t are pieces[tileStart[t]] .. pieces[tileStart[t + 1] - 1].
    std::array<std::uint32_t, BaseMapTiling::count + 1> tileStart{};

    std::span<const Piece> tilePieces(int tile) const
    {
        return std::span<const Piece>(pieces).subspan(tileStart[tile],
                                                      tileStart[tile + 1] - tileStart[tile]);
    }
    std::span<const BaseMapPoint> piecePoints(const Piece& piece) const
    {
        return std::span<const BaseMapPoint>(points).subspan(piece.first, piece.count);
    }
    // Sets every piece's bounds from its points.
    void measurePieces();
};

// The levels, coarse to fine.
enum class BaseMapResolution
{
    Coarse = 0,
    Medium = 1,
    Fine = 2,
};
inline constexpr int BASE_MAP_LEVELS = 3;

// The longest segment of a level, in latitude and in longitude, degrees: 1
// for the coarse and medium levels, 0.5 for the fine one.
inline constexpr double baseMapStepDeg(BaseMapResolution r)
{
    return r == BaseMapResolution::Fine ? 0.5 : 1;
}

struct BaseMapData
{
    std::array<BaseMapLevel, BASE_MAP_LEVELS> levels;
    const BaseMapLevel& level(BaseMapResolution r) const { return levels[int(r)]; }
};

// Builds a level from lines given in degrees (x longitude, y latitude): the
// points are rounded to the file's units, a longitude beyond 180 either way is
// brought back by a turn, repeated points are dropped, long segments are cut
// into segments of at most `stepDeg` (along the straight line in
// latitude and longitude, the shortest way across 180 degrees), and each line
// is cut into pieces by tile, and into pieces of at most MAX_PIECE_POINTS
// within a tile, so that a drawing can pass over a piece far from its chart
// by the piece's bounds. Lines of fewer than two distinct points are left
// out. Equal input gives an equal level.
class BaseMapLevelBuilder
{
public:
    static constexpr std::size_t MAX_PIECE_POINTS = 64;
    explicit BaseMapLevelBuilder(double stepDeg = baseMapStepDeg(BaseMapResolution::Fine));
    void add(ShoreKind kind, std::span<const QPointF> lonLat);
    BaseMapLevel finish();

private:
    struct Draft
    {
        int tile;
        ShoreKind kind;
        std::vector<BaseMapPoint> points;
    };
    void addPiece(ShoreKind kind, std::vector<BaseMapPoint> points);
    std::int32_t m_step;
    std::vector<Draft> m_drafts;
};

QByteArray encodeBaseMap(const BaseMapData& data);
// The data of a file's bytes, or nothing with the reason in `error` (what was
// being read and at which byte offset).
std::optional<BaseMapData> decodeBaseMap(QByteArrayView bytes, QString* error = nullptr);

// The name of the base map's file in the program's data folder.
inline constexpr char BASE_MAP_FILE_NAME[] = "basemap.kbm";

// The base map of the file at `path`, read (mapped while it is decoded) at
// the first call for that path and kept for the run; nullptr when the file is
// missing or damaged, with the reason, naming the file, in `error`.
const BaseMapData* loadedBaseMap(const QString& path, QString* error = nullptr);

namespace basemap_testing {
// Forgets the file read, so that the next loadedBaseMap reads it again.
void forget();
} // namespace basemap_testing
