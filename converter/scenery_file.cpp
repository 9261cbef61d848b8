#include "converter/scenery_file.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace {

constexpr qint64 HEADER_SIZE = 128;
constexpr qint64 VOR_ILS_OFFSET_AT = 18;
constexpr qint64 LOWEST_CHANNEL_AT = 22;
constexpr qint64 HIGHEST_CHANNEL_AT = 24;
constexpr qint64 AIRPORT_OFFSET_AT = 66;
constexpr qint64 NDB_OFFSET_AT = 78;

constexpr std::uint8_t CHANNEL_MARKER = 1;
constexpr std::uint8_t RANGE_MARKER = 21;
constexpr std::uint8_t VOR_MARKER = 4;
constexpr std::uint8_t ILS_MARKER = 5;
constexpr std::uint8_t AREA_MARKER = 1;
constexpr std::uint8_t AIRPORT_MARKER = 3;
constexpr std::uint8_t NDB_MARKER = 4;

constexpr qint64 CHANNEL_ENTRY_SIZE = 5;
constexpr qint64 RANGE_HEADER_SIZE = 9;
constexpr qint64 RANGE_LIST_OFFSET_AT = 5;
constexpr qint64 VOR_ENTRY_SIZE = 44;
constexpr qint64 ILS_ENTRY_SIZE = 54;
constexpr qint64 NDB_ENTRY_SIZE = 42;
constexpr qint64 AREA_FIXED_SIZE = 7; // marker, 2 unused, int32 offset; then the text
constexpr qint64 AIRPORT_FIXED_SIZE = 27;
constexpr qint64 STATION_NAME_SIZE = 24;

// Entries and range headers a section walk may step over: STEPS_PER_BYTE per
// byte of the file, and at least MINIMUM_STEPS. Headers may share one list, and
// each of them then reads it once: any number of channels may share a range
// list of up to 39 VORs (a channel entry takes 5 bytes, its walk 1 range header
// and the stations), any number of NDB range headers or airport areas a list of
// up to 71 or 64 stations, and a list of any length may be shared by a few
// hundred headers. Only files that send the walk through the same lists again
// and again reach the bound, which keeps their output to a few hundred times
// their size instead of without end.
constexpr qint64 STEPS_PER_BYTE = 8;
constexpr qint64 MINIMUM_STEPS = 4096;

// Byte reads bounded by the end of the data. Positions are 64-bit so that a
// section offset plus a list offset can never wrap round.
class Bytes
{
public:
    explicit Bytes(QByteArrayView data)
        : m_data(data)
        , m_steps(data.size() * STEPS_PER_BYTE + MINIMUM_STEPS)
    {}

    // Counts one entry or range header stepped over; false once the walk has
    // used up what the file's size allows.
    bool step() const { return m_steps-- > 0; }

    bool has(qint64 pos, qint64 length) const
    {
        return pos >= 0 && pos <= m_data.size() && length <= m_data.size() - pos;
    }

    std::optional<std::uint8_t> byteAt(qint64 pos) const
    {
        if (!has(pos, 1))
            return std::nullopt;
        return u8(pos);
    }

    // Unchecked reads: the caller has tested has() for the whole entry.
    std::uint8_t u8(qint64 pos) const { return static_cast<std::uint8_t>(m_data[pos]); }
    std::int16_t i16(qint64 pos) const
    {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(u8(pos) | u8(pos + 1) << 8));
    }
    std::int32_t i32(qint64 pos) const
    {
        const std::uint32_t v = std::uint32_t(u8(pos)) | std::uint32_t(u8(pos + 1)) << 8
                                | std::uint32_t(u8(pos + 2)) << 16
                                | std::uint32_t(u8(pos + 3)) << 24;
        return static_cast<std::int32_t>(v);
    }

    // The position of the first zero byte at or after pos, or nothing when the
    // data ends first.
    std::optional<qint64> zeroFrom(qint64 pos) const
    {
        if (!has(pos, 0))
            return std::nullopt;
        const char* start = m_data.data() + pos;
        const void* zero = std::memchr(start, 0, size_t(m_data.size() - pos));
        if (!zero)
            return std::nullopt;
        return pos + (static_cast<const char*>(zero) - start);
    }

    // The bytes from pos to pos + length with the trailing blanks removed.
    void nameInto(QByteArray& name, qint64 pos, qint64 length) const
    {
        const char* start = m_data.data() + pos;
        while (length > 0 && start[length - 1] == ' ')
            --length;
        name.resize(length);
        if (length > 0)
            std::memcpy(name.data(), start, size_t(length));
    }

private:
    QByteArrayView m_data;
    mutable qint64 m_steps;
};

double threeByteLatitudeAt(const Bytes& b, qint64 pos)
{
    return threeByteLatitude(b.u8(pos), b.u8(pos + 1), b.u8(pos + 2));
}

double threeByteLongitudeAt(const Bytes& b, qint64 pos)
{
    return threeByteLongitude(b.u8(pos), b.u8(pos + 1), b.u8(pos + 2));
}

WalkEnd worse(WalkEnd a, WalkEnd b)
{
    return a != WalkEnd::Complete ? a : b;
}

// A range list from start: every header names a list that walkList reads.
template <typename ListWalk>
WalkEnd walkRangeList(const Bytes& b, qint64 sectionStart, qint64 start, ListWalk walkList)
{
    WalkEnd end = WalkEnd::Complete;
    for (qint64 r = start;; r += RANGE_HEADER_SIZE) {
        const auto marker = b.byteAt(r);
        if (!marker)
            return WalkEnd::DataEnded;
        if (*marker != RANGE_MARKER)
            return end;
        if (!b.has(r, RANGE_HEADER_SIZE))
            return WalkEnd::DataEnded;
        if (!b.step())
            return WalkEnd::TooManyRepeats;
        end = worse(end, walkList(sectionStart + b.i32(r + RANGE_LIST_OFFSET_AT)));
        if (end == WalkEnd::TooManyRepeats)
            return end;
    }
}

WalkEnd walkStationList(const Bytes& b, qint64 p, double frequency, bool wantVor, bool wantIls,
                        SceneryRecord& record, const ScenerySink& sink)
{
    for (;;) {
        const auto marker = b.byteAt(p);
        if (!marker)
            return WalkEnd::DataEnded;
        qint64 size;
        bool wanted;
        if (*marker == VOR_MARKER) {
            size = VOR_ENTRY_SIZE;
            wanted = wantVor;
            record.kind = SceneryKind::Vor;
        } else if (*marker == ILS_MARKER) {
            size = ILS_ENTRY_SIZE;
            wanted = wantIls;
            record.kind = SceneryKind::Ils;
        } else {
            return WalkEnd::Complete;
        }
        if (!b.has(p, size))
            return WalkEnd::DataEnded;
        if (!b.step())
            return WalkEnd::TooManyRepeats;
        if (wanted) {
            record.latitude = threeByteLatitudeAt(b, p + 5);
            record.longitude = threeByteLongitudeAt(b, p + 8);
            b.nameInto(record.name, p + 20, STATION_NAME_SIZE);
            record.frequency = frequency;
            sink(record);
        }
        p += size;
    }
}

} // namespace

double threeByteLatitude(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2)
{
    std::int32_t v = b0 | b1 << 8 | b2 << 16;
    if (v >= 8388608)
        v -= 16777216;
    return double(v) * 90 / 5000875;
}

double threeByteLongitude(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2)
{
    const std::int32_t v = b0 | b1 << 8 | b2 << 16;
    return double(v) * 360 / 16777216;
}

double airportLatitude(std::int32_t v)
{
    return double(v) / 256 * 90 / 5000875;
}

double airportLongitude(std::int32_t v)
{
    double degrees = double(v) / 256 * 360 / 16777216;
    if (degrees < 0)
        degrees += 360;
    return degrees;
}

int airportElevationFeet(std::int32_t v)
{
    // Floored, so that anything below sea level reads at least one foot down.
    return int(std::floor(double(v) / 256 * 3.28));
}

double airportHeading(std::int16_t v)
{
    double degrees = double(v) / 65536 * 360;
    if (degrees < 0)
        degrees += 360;
    return degrees;
}

double ndbFrequency(std::int16_t word, std::uint8_t tenths)
{
    // The high byte counts hundreds as a plain (signed) number, the low byte
    // holds tens and units as two decimal digits.
    const int hundreds = word >> 8;
    const int low = word & 0xFF;
    return double(hundreds * 100 + (low >> 4) * 10 + (low & 0x0F)) + double(tenths) / 10;
}

double channelFrequency(int channel)
{
    return 108 + 0.05 * channel;
}

SceneryHeader readSceneryHeader(QByteArrayView data)
{
    SceneryHeader header;
    const Bytes b(data);
    if (!b.has(0, HEADER_SIZE))
        return header;
    header.vorIlsOffset = b.i32(VOR_ILS_OFFSET_AT);
    header.lowestChannel = b.i16(LOWEST_CHANNEL_AT);
    header.highestChannel = b.i16(HIGHEST_CHANNEL_AT);
    header.airportOffset = b.i32(AIRPORT_OFFSET_AT);
    header.ndbOffset = b.i32(NDB_OFFSET_AT);
    return header;
}

WalkEnd decodeVorIlsSection(QByteArrayView data, const SceneryHeader& header, bool wantVor,
                            bool wantIls, const ScenerySink& sink)
{
    if (header.vorIlsOffset == 0 || header.highestChannel < header.lowestChannel)
        return WalkEnd::Complete;
    const Bytes b(data);
    const qint64 s = header.vorIlsOffset;
    const int channels = header.highestChannel - header.lowestChannel + 1;
    SceneryRecord record;
    WalkEnd end = WalkEnd::Complete;
    for (int i = 0; i < channels; ++i) {
        const qint64 entry = s + CHANNEL_ENTRY_SIZE * i;
        const auto marker = b.byteAt(entry);
        if (!marker)
            return WalkEnd::DataEnded;
        if (*marker != CHANNEL_MARKER)
            return end;
        if (!b.has(entry, CHANNEL_ENTRY_SIZE))
            return WalkEnd::DataEnded;
        const std::int32_t rangeList = b.i32(entry + 1);
        if (rangeList == 0)
            continue;
        const double frequency = channelFrequency(header.lowestChannel + i);
        end = worse(end, walkRangeList(b, s, s + rangeList, [&](qint64 p) {
                        return walkStationList(b, p, frequency, wantVor, wantIls, record, sink);
                    }));
        if (end == WalkEnd::TooManyRepeats)
            return end;
    }
    return end;
}

WalkEnd decodeAirportSection(QByteArrayView data, const SceneryHeader& header,
                             const ScenerySink& sink)
{
    if (header.airportOffset == 0)
        return WalkEnd::Complete;
    const Bytes b(data);
    const qint64 s = header.airportOffset;
    SceneryRecord record;
    record.kind = SceneryKind::Airport;
    WalkEnd end = WalkEnd::Complete;
    for (qint64 h = s;;) {
        const auto areaMarker = b.byteAt(h);
        if (!areaMarker)
            return WalkEnd::DataEnded;
        if (*areaMarker != AREA_MARKER)
            return end;
        if (!b.has(h, AREA_FIXED_SIZE))
            return WalkEnd::DataEnded;
        for (qint64 p = s + b.i32(h + 3);;) {
            const auto marker = b.byteAt(p);
            if (!marker) {
                end = WalkEnd::DataEnded;
                break;
            }
            if (*marker != AIRPORT_MARKER)
                break;
            const auto nameEnd =
                b.has(p, AIRPORT_FIXED_SIZE) ? b.zeroFrom(p + AIRPORT_FIXED_SIZE) : std::nullopt;
            if (!nameEnd) {
                end = WalkEnd::DataEnded;
                break;
            }
            if (!b.step())
                return WalkEnd::TooManyRepeats;
            record.latitude = airportLatitude(b.i32(p + 3));
            record.longitude = airportLongitude(b.i32(p + 7));
            record.elevation = airportElevationFeet(b.i32(p + 11));
            record.heading = airportHeading(b.i16(p + 15));
            b.nameInto(record.name, p + AIRPORT_FIXED_SIZE, *nameEnd - (p + AIRPORT_FIXED_SIZE));
            sink(record);
            p = *nameEnd + 1;
        }
        const auto textEnd = b.zeroFrom(h + AREA_FIXED_SIZE);
        if (!textEnd)
            return WalkEnd::DataEnded;
        h = *textEnd + 1;
    }
}

WalkEnd decodeNdbSection(QByteArrayView data, const SceneryHeader& header, const ScenerySink& sink)
{
    if (header.ndbOffset == 0)
        return WalkEnd::Complete;
    const Bytes b(data);
    const qint64 s = header.ndbOffset;
    SceneryRecord record;
    record.kind = SceneryKind::Ndb;
    return walkRangeList(b, s, s, [&](qint64 p) {
        for (;;) {
            const auto marker = b.byteAt(p);
            if (!marker)
                return WalkEnd::DataEnded;
            if (*marker != NDB_MARKER)
                return WalkEnd::Complete;
            if (!b.has(p, NDB_ENTRY_SIZE))
                return WalkEnd::DataEnded;
            if (!b.step())
                return WalkEnd::TooManyRepeats;
            record.frequency = ndbFrequency(b.i16(p + 1), b.u8(p + 3));
            record.latitude = threeByteLatitudeAt(b, p + 4);
            record.longitude = threeByteLongitudeAt(b, p + 7);
            b.nameInto(record.name, p + 18, STATION_NAME_SIZE);
            sink(record);
            p += NDB_ENTRY_SIZE;
        }
    });
}

WalkEnd decodeSceneryFile(QByteArrayView data, SceneryKinds kinds, const ScenerySink& sink)
{
    WalkEnd end = data.size() < HEADER_SIZE ? WalkEnd::DataEnded : WalkEnd::Complete;
    const SceneryHeader header = readSceneryHeader(data);
    const bool wantVor = kinds.testFlag(SceneryKind::Vor);
    const bool wantIls = kinds.testFlag(SceneryKind::Ils);
    if (wantVor || wantIls)
        end = worse(end, decodeVorIlsSection(data, header, wantVor, wantIls, sink));
    if (kinds.testFlag(SceneryKind::Airport))
        end = worse(end, decodeAirportSection(data, header, sink));
    if (kinds.testFlag(SceneryKind::Ndb))
        end = worse(end, decodeNdbSection(data, header, sink));
    return end;
}
