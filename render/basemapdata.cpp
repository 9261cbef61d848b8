/*
 * Turns coast, shore and border lines into tiled levels, writes these as compact bytes and reads
 * them back. BaseMapLevelBuilder's add densifies each line on an integer grid and cuts it into
 * pieces by tile, and finish sorts the pieces and lays them out in flat arrays behind a tile
 * index. encodeBaseMap and decodeBaseMap mirror each other field by field, so a change to one
 * needs the same change in the other. Decoding goes through Reader, which keeps the first error
 * and turns later reads into zeros. loadedBaseMap keeps the result for one path in the file-level
 * `loaded`.
 */
#include "render/basemapdata.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char MAGIC[4] = {'K', 'V', 'B', 'M'};
// encodeBaseMap writes this number and decodeBaseMap accepts no other, so raising it makes files
// written earlier unreadable.
constexpr std::uint16_t VERSION = 1;
// Angles are whole hundred-thousandths of a degree: 180 degrees is 18000000, and a full turn still
// fits in 32 bits.
constexpr std::int32_t FULL_TURN = 360 * 100000;
constexpr std::int32_t HALF_TURN = 180 * 100000;
constexpr std::int32_t QUARTER_TURN = 90 * 100000;
constexpr int TILE_UNITS = BaseMapTiling::tileDeg * 100000;
// The file read, its data and why it could not be read.
struct Loaded
{
    QString path;
    std::optional<BaseMapData> data;
    QString error;
};
// Failed reads are kept here as well, so a file that could not be read is not tried again until
// another path is asked for or forget() is called.
std::optional<Loaded> loaded;

// Brings a longitude into -180..180 degrees, both ends included: 19000000 (190 degrees) becomes
// -17000000. Exactly 180 and exactly -180 stay as they are.
std::int32_t wrapLongitude(std::int64_t lon)
{
    while (lon > HALF_TURN)
        lon -= FULL_TURN;
    while (lon < -HALF_TURN)
        lon += FULL_TURN;
    return static_cast<std::int32_t>(lon);
}

BaseMapPoint quantised(QPointF lonLat)
{
    // Clamped before rounding, so the product fits the integer and wrapLongitude needs at most two
    // turns. A latitude beyond the pole is held at the pole. Non-finite values must be dropped
    // beforehand, as add does.
    const double lon = std::clamp(lonLat.x(), -720.0, 720.0);
    const double lat = std::clamp(lonLat.y(), -90.0, 90.0);
    return {wrapLongitude(std::llround(lon * GEO_UNITS_PER_DEGREE)),
            static_cast<std::int32_t>(std::llround(lat * GEO_UNITS_PER_DEGREE))};
}

// ---- writing --------------------------------------------------------------

void putU8(QByteArray& out, std::uint8_t v)
{
    out.append(static_cast<char>(v));
}

// Low byte first, whatever the machine's own byte order; Reader::u16 puts the bytes together the
// same way.
void putU16(QByteArray& out, std::uint16_t v)
{
    putU8(out, v & 0xff);
    putU8(out, v >> 8);
}

void putU32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        putU8(out, (v >> (8 * i)) & 0xff);
}

// Seven bits to a byte, lowest group first, with the top bit set while more bytes follow: 300
// becomes 0xAC 0x02. A value below 128 takes one byte.
void putVarint(QByteArray& out, std::uint32_t v)
{
    while (v >= 0x80) {
        putU8(out, static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    putU8(out, static_cast<std::uint8_t>(v));
}

// Folds the sign into the lowest bit so that small differences of either sign give short varints:
// 0, -1, 1, -2 become 0, 1, 2, 3.
std::uint32_t zigzag(std::int32_t v)
{
    return (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31);
}

// Undoes zigzag: the lowest bit, negated, is a mask of all zeros or all ones. 5 gives 2 with every
// bit flipped, which is -3.
std::int32_t unzigzag(std::uint32_t v)
{
    return static_cast<std::int32_t>((v >> 1) ^ (~(v & 1) + 1));
}

// ---- reading --------------------------------------------------------------

class Reader
{
public:
    // Holds only a view: the bytes must outlive the reader.
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    {}

    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    qsizetype offset() const { return m_offset; }
    bool atEnd() const { return m_offset == m_bytes.size(); }
    qsizetype remaining() const { return m_bytes.size() - m_offset; }

    // The first failure wins, and the offset is the one reached by then. A take that runs short
    // does not advance, so its message names the start of the missing field.
    void fail(const QString& what)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 at byte %2").arg(what).arg(m_offset);
    }

    // Copies n bytes and moves on, or fails and leaves `to` untouched. The callers zero their
    // buffers first, so a failed read yields 0; several fields may be read in a row and failed()
    // asked once.
    bool take(void* to, qsizetype n, const char* what)
    {
        if (failed())
            return false;
        if (m_bytes.size() - m_offset < n) {
            fail(QStringLiteral("the file ends in %1").arg(QLatin1String(what)));
            return false;
        }
        std::memcpy(to, m_bytes.data() + m_offset, static_cast<std::size_t>(n));
        m_offset += n;
        return true;
    }

    std::uint8_t u8(const char* what)
    {
        unsigned char b = 0;
        take(&b, 1, what);
        return b;
    }
    std::uint16_t u16(const char* what)
    {
        unsigned char b[2] = {};
        take(b, 2, what);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::uint32_t u32(const char* what)
    {
        unsigned char b[4] = {};
        take(b, 4, what);
        return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16)
               | (std::uint32_t(b[3]) << 24);
    }
    std::uint32_t varint(const char* what)
    {
        std::uint32_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const std::uint8_t b = u8(what);
            if (failed())
                return 0;
            // The fifth byte has room for the top four bits of 32 only. The test also catches a
            // set continuation bit, so a fifth byte either ends the number or fails, and the loop
            // is never left at its bottom.
            if (shift == 28 && b > 0x0f) {
                fail(QStringLiteral("a number too large in %1").arg(QLatin1String(what)));
                return 0;
            }
            v |= std::uint32_t(b & 0x7f) << shift;
            if (!(b & 0x80))
                return v;
        }
        return v;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_offset = 0;
    QString m_error;
};

// Reads one level in the order encodeBaseMap writes it: three counts, the tile index, the piece
// stream. The counts are held against the bytes present before they size any vector. On false the
// level may be half filled and the reader holds the reason.
bool readLevel(Reader& in, BaseMapLevel& level)
{
    const std::uint32_t pieceCount = in.u32("the count of pieces");
    const std::uint32_t pointCount = in.u32("the count of points");
    const std::uint32_t streamBytes = in.u32("the length of the piece stream");
    if (in.failed())
        return false;
    // The tile index comes before the stream; nothing is reserved for a
    // stream the file does not hold.
    if (std::uint64_t(streamBytes) + 4 * (BaseMapTiling::count + 1)
        > std::uint64_t(in.remaining())) {
        in.fail(QStringLiteral("a piece stream longer than the rest of the file"));
        return false;
    }
    // Every piece takes at least a kind, a count and two points of two bytes.
    if (std::uint64_t(pieceCount) * 6 > streamBytes || std::uint64_t(pointCount) * 2 > streamBytes
        || std::uint64_t(pointCount) < std::uint64_t(pieceCount) * 2) {
        in.fail(QStringLiteral("counts of pieces and points that do not fit the stream"));
        return false;
    }
    // Tile t owns the pieces from tileStart[t] up to tileStart[t + 1], so the starts may repeat,
    // for an empty tile, but never fall.
    std::uint32_t previous = 0;
    for (std::uint32_t& start : level.tileStart) {
        start = in.u32("the tile index");
        if (in.failed())
            return false;
        if (start < previous || start > pieceCount) {
            in.fail(QStringLiteral("a tile index out of order"));
            return false;
        }
        previous = start;
    }
    if (level.tileStart.front() != 0 || level.tileStart.back() != pieceCount) {
        in.fail(QStringLiteral("a tile index that does not cover the pieces"));
        return false;
    }
    // Taken after the index has been read, when the offset stands at the stream's first byte. The
    // loop itself does not stop at this mark; a stream that runs over or falls short is found by
    // the comparison after it.
    const qsizetype streamEnd = in.offset() + qsizetype(streamBytes);
    level.pieces.clear();
    level.points.clear();
    level.pieces.reserve(pieceCount);
    level.points.reserve(pointCount);
    for (std::uint32_t p = 0; p < pieceCount; ++p) {
        const std::uint8_t kind = in.u8("a piece's kind");
        const std::uint32_t count = in.varint("a piece's point count");
        if (in.failed())
            return false;
        if (kind < std::uint8_t(ShoreKind::Coast) || kind > std::uint8_t(ShoreKind::Border)) {
            in.fail(QStringLiteral("an unknown kind of line %1").arg(kind));
            return false;
        }
        // Two points are the least that make a line, and measurePieces relies on a first one. The
        // subtraction cannot wrap, since this same test keeps the points read within pointCount.
        if (count < 2 || count > pointCount - level.points.size()) {
            in.fail(QStringLiteral("a piece of %1 points").arg(count));
            return false;
        }
        level.pieces.push_back({std::uint32_t(level.points.size()), count, ShoreKind(kind)});
        // The sums start anew for every piece, so its first pair is a position and the later ones
        // are differences. In 64 bits even the largest difference cannot overflow before the range
        // test below.
        std::int64_t lon = 0, lat = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            lon += unzigzag(in.varint("a longitude"));
            lat += unzigzag(in.varint("a latitude"));
            if (in.failed())
                return false;
            if (lon < -HALF_TURN || lon > HALF_TURN || lat < -QUARTER_TURN || lat > QUARTER_TURN) {
                in.fail(QStringLiteral("a point off the earth"));
                return false;
            }
            level.points.push_back({std::int32_t(lon), std::int32_t(lat)});
        }
    }
    if (level.points.size() != pointCount || in.offset() != streamEnd) {
        in.fail(QStringLiteral("a piece stream whose length is not the one stated"));
        return false;
    }
    // The boxes are not in the file; they are worked out again from the points.
    level.measurePieces();
    return true;
}

Loaded readBaseMap(const QString& path)
{
    Loaded result{path, std::nullopt, QString()};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return result;
    }
    // Mapped while it is decoded; read whole where it cannot be mapped.
    const qint64 size = file.size();
    QByteArray whole;
    // An empty file is not mapped; it goes through readAll and fails in decodeBaseMap as ending in
    // the mark.
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    if (!mapped)
        whole = file.readAll();
    const QByteArrayView bytes = mapped
                                     ? QByteArrayView(reinterpret_cast<const char*>(mapped), size)
                                     : QByteArrayView(whole);
    QString why;
    // The decoded levels hold their own points, so nothing refers to the mapping once `file` is
    // closed on return.
    result.data = decodeBaseMap(bytes, &why);
    if (!result.data)
        result.error = QStringLiteral("%1: %2").arg(path, why);
    return result;
}

} // namespace

// Sets each piece's box, by which drawBaseMap passes over pieces without projecting them. Every
// piece needs at least one point. One that steps from 179.9 to -179.9 degrees gets a box of nearly
// all longitudes.
void BaseMapLevel::measurePieces()
{
    for (Piece& piece : pieces) {
        const std::span<const BaseMapPoint> line = piecePoints(piece);
        piece.low = piece.high = line.front();
        for (const BaseMapPoint& p : line) {
            piece.low = {std::min(piece.low.lon, p.lon), std::min(piece.low.lat, p.lat)};
            piece.high = {std::max(piece.high.lon, p.lon), std::max(piece.high.lat, p.lat)};
        }
    }
}

int BaseMapTiling::tileOf(BaseMapPoint p)
{
    // Shifted to start at 0, so the division rounds down; rows count from the south pole, columns
    // from -180. The clamp puts longitude 180 and latitude 90, which would fall one past the end,
    // into the last column and row.
    const int column = std::clamp((p.lon + HALF_TURN) / TILE_UNITS, 0, columns - 1);
    const int row = std::clamp((p.lat + QUARTER_TURN) / TILE_UNITS, 0, rows - 1);
    return row * columns + column;
}

// The step in grid units, never below 1 because add divides by it, and never wider than a tile.
BaseMapLevelBuilder::BaseMapLevelBuilder(double stepDeg)
    : m_step(std::max<std::int32_t>(
        1, std::int32_t(std::lround(std::clamp(stepDeg, 1e-5, double(BaseMapTiling::tileDeg))
                                    * GEO_UNITS_PER_DEGREE))))
{}

// Works in two passes: first the line is rounded to the grid and filled up so that no step exceeds
// m_step in either direction, then it is cut into pieces. Non-finite points are skipped, and their
// neighbours are joined.
void BaseMapLevelBuilder::add(ShoreKind kind, std::span<const QPointF> lonLat)
{
    std::vector<BaseMapPoint> dense;
    for (const QPointF& p : lonLat) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            continue;
        const BaseMapPoint q = quantised(p);
        if (dense.empty()) {
            dense.push_back(q);
            continue;
        }
        // A copy, not a reference: the push_back calls below may move the vector's storage.
        const BaseMapPoint a = dense.back();
        // Across 180 degrees the short way: the longitude is unwrapped.
        std::int64_t dLon = std::int64_t(q.lon) - a.lon;
        // From 179 to -179 degrees the plain difference is -35800000; a full turn added makes it
        // 200000, two degrees eastwards.
        if (dLon > HALF_TURN)
            dLon -= FULL_TURN;
        else if (dLon < -HALF_TURN)
            dLon += FULL_TURN;
        const std::int64_t dLat = std::int64_t(q.lat) - a.lat;
        // Points that coincide on the grid are dropped, also -180 after 180, whose difference is 0
        // once unwrapped. This keeps `steps` at 1 or more.
        if (dLon == 0 && dLat == 0)
            continue;
        const std::int64_t longest = std::max(std::llabs(dLon), std::llabs(dLat));
        // Rounded up: a difference of 250 with a step of 100 gives 3 steps, with points at 83, 167
        // and 250.
        const std::int64_t steps = (longest + m_step - 1) / m_step;
        for (std::int64_t s = 1; s < steps; ++s) {
            // Exact integer rounding, so that every machine cuts alike.
            const auto along = [&](std::int64_t d) {
                // Half a divisor is added with the sign of d, because integer division cuts
                // towards zero; so 250 and -250 are cut at mirrored places.
                const std::int64_t n = d * s * 2 + (d >= 0 ? steps : -steps);
                return n / (steps * 2);
            };
            dense.push_back({wrapLongitude(a.lon + along(dLon)),
                             static_cast<std::int32_t>(a.lat + along(dLat))});
        }
        dense.push_back(q);
    }
    if (dense.size() < 2)
        return;
    // A piece ends at the first point in another tile; the next starts there.
    std::vector<BaseMapPoint> piece{dense.front()};
    int tile = BaseMapTiling::tileOf(dense.front());
    for (std::size_t i = 1; i < dense.size(); ++i) {
        piece.push_back(dense[i]);
        const int next = BaseMapTiling::tileOf(dense[i]);
        // The point that ends a piece is in it and also opens the next, so no gap shows between
        // them, and PieceDrawer can carry on the same polyline.
        if (next != tile || piece.size() == MAX_PIECE_POINTS) {
            addPiece(kind, std::move(piece));
            piece = {dense[i]};
            tile = next;
        }
    }
    // A single point left over is already the end of the piece before.
    if (piece.size() >= 2)
        addPiece(kind, std::move(piece));
}

void BaseMapLevelBuilder::addPiece(ShoreKind kind, std::vector<BaseMapPoint> points)
{
    // The first point decides the tile; the last one may lie in a neighbouring tile, which is why
    // drawBaseMap asks for tiles with a margin.
    const int tile = BaseMapTiling::tileOf(points.front());
    m_drafts.push_back({tile, kind, std::move(points)});
}

BaseMapLevel BaseMapLevelBuilder::finish()
{
    // Stable, so that pieces of one line within a tile keep their order and join up when drawn.
    // The single pass below relies on the order by tile.
    std::stable_sort(m_drafts.begin(), m_drafts.end(),
                     [](const Draft& a, const Draft& b) { return a.tile < b.tile; });
    BaseMapLevel level;
    std::size_t d = 0;
    for (int t = 0; t < BaseMapTiling::count; ++t) {
        // Set for empty tiles too: 2, 0 and 3 pieces in the first three tiles give starts 0, 2, 2
        // and then 5.
        level.tileStart[t] = std::uint32_t(level.pieces.size());
        for (; d < m_drafts.size() && m_drafts[d].tile == t; ++d) {
            const Draft& draft = m_drafts[d];
            level.pieces.push_back({std::uint32_t(level.points.size()),
                                    std::uint32_t(draft.points.size()), draft.kind});
            level.points.insert(level.points.end(), draft.points.begin(), draft.points.end());
        }
    }
    // The closing entry gives the last tile its end; readLevel insists that it equals the number
    // of pieces.
    level.tileStart[BaseMapTiling::count] = std::uint32_t(level.pieces.size());
    level.measurePieces();
    // The builder can be filled again, with the same step.
    m_drafts.clear();
    return level;
}

QByteArray encodeBaseMap(const BaseMapData& data)
{
    QByteArray out(MAGIC, sizeof MAGIC);
    putU16(out, VERSION);
    putU16(out, BASE_MAP_LEVELS);
    for (const BaseMapLevel& level : data.levels) {
        // Built apart from `out` because its length is written ahead of it.
        QByteArray stream;
        for (const BaseMapLevel::Piece& piece : level.pieces) {
            putU8(stream, std::uint8_t(piece.kind));
            putVarint(stream, piece.count);
            // Has to start at zero for each piece, as the sums in readLevel do.
            BaseMapPoint previous;
            for (const BaseMapPoint& p : level.piecePoints(piece)) {
                // Differences across 180 degrees are written in full, not the short way, so the
                // reader's sums stay in range without wrapping.
                putVarint(stream, zigzag(p.lon - previous.lon));
                putVarint(stream, zigzag(p.lat - previous.lat));
                previous = p;
            }
        }
        putU32(out, std::uint32_t(level.pieces.size()));
        putU32(out, std::uint32_t(level.points.size()));
        putU32(out, std::uint32_t(stream.size()));
        for (std::uint32_t start : level.tileStart)
            putU32(out, start);
        out.append(stream);
    }
    return out;
}

// Gives all levels or nothing. `error` may be null and is written only on failure.
std::optional<BaseMapData> decodeBaseMap(QByteArrayView bytes, QString* error)
{
    Reader in(bytes);
    char magic[4] = {};
    in.take(magic, 4, "the file's mark");
    if (!in.failed() && std::memcmp(magic, MAGIC, 4) != 0)
        in.fail(QStringLiteral("not a base map file (no KVBM mark)"));
    // Read even after a failure, when it gives 0; the tests on failed() keep that 0 from being
    // judged as a version.
    const std::uint16_t version = in.u16("the version");
    const std::uint16_t levels = in.u16("the number of levels");
    if (!in.failed() && version != VERSION)
        in.fail(QStringLiteral("version %1, not %2").arg(version).arg(VERSION));
    if (!in.failed() && levels != BASE_MAP_LEVELS)
        in.fail(QStringLiteral("%1 levels, not %2").arg(levels).arg(BASE_MAP_LEVELS));
    BaseMapData data;
    for (BaseMapLevel& level : data.levels) {
        if (in.failed() || !readLevel(in, level))
            break;
    }
    if (!in.failed() && !in.atEnd())
        in.fail(QStringLiteral("bytes after the last level"));
    if (in.failed()) {
        if (error)
            *error = in.error();
        return std::nullopt;
    }
    return data;
}

// Reads the file at the first request for a path and answers from memory afterwards, so later
// changes to the file go unseen. The pointer, null on failure, holds until another path is asked
// for or forget() is called. On success `error` is set to an empty text.
const BaseMapData* loadedBaseMap(const QString& path, QString* error)
{
    if (!loaded || loaded->path != path)
        loaded = readBaseMap(path);
    if (error)
        *error = loaded->error;
    return loaded->data ? &*loaded->data : nullptr;
}

namespace basemap_testing {

// Makes the next loadedBaseMap read its file again; pointers it gave out before are no longer
// valid.
void forget()
{
    loaded.reset();
}

} // namespace basemap_testing
