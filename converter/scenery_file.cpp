#include "converter/scenery_file.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace {

// The header.
constexpr qint64 HEADER_SIZE = 128;
constexpr qint64 VOR_ILS_OFFSET_AT = 18;
constexpr qint64 LOWEST_CHANNEL_AT = 22;
constexpr qint64 HIGHEST_CHANNEL_AT = 24;
constexpr qint64 AIRPORT_OFFSET_AT = 66;
constexpr qint64 NDB_OFFSET_AT = 78;

// Every entry and header begins with its marker.
constexpr std::uint8_t CHANNEL_MARKER = 1;
constexpr std::uint8_t RANGE_MARKER = 21;
constexpr std::uint8_t VOR_MARKER = 4;
constexpr std::uint8_t ILS_MARKER = 5;
constexpr std::uint8_t AREA_MARKER = 1;
constexpr std::uint8_t AIRPORT_MARKER = 3;
constexpr std::uint8_t NDB_MARKER = 4;

// Channel-table entry.
constexpr qint64 CHANNEL_ENTRY_SIZE = 5;
constexpr qint64 CHANNEL_RANGE_LIST_AT = 1;

// Range header, in the VOR/ILS and the NDB section.
constexpr qint64 RANGE_HEADER_SIZE = 9;
constexpr qint64 RANGE_LIST_OFFSET_AT = 5;

// VOR and ILS entries share their first 44 bytes.
constexpr qint64 VOR_ENTRY_SIZE = 44;
constexpr qint64 ILS_ENTRY_SIZE = 54;
constexpr qint64 STATION_LATITUDE_AT = 5;
constexpr qint64 STATION_LONGITUDE_AT = 8;
constexpr qint64 STATION_NAME_AT = 20;
constexpr qint64 STATION_NAME_SIZE = 24;

// Area header: marker, 2 unused bytes, the airport list's offset, then a
// zero-ended text.
constexpr qint64 AREA_LIST_OFFSET_AT = 3;
constexpr qint64 AREA_TEXT_AT = 7;

// Airport entry: the fixed part, then the zero-ended name.
constexpr qint64 AIRPORT_LATITUDE_AT = 3;
constexpr qint64 AIRPORT_LONGITUDE_AT = 7;
constexpr qint64 AIRPORT_ELEVATION_AT = 11;
constexpr qint64 AIRPORT_HEADING_AT = 15;
constexpr qint64 AIRPORT_NAME_AT = 27;

// NDB entry.
constexpr qint64 NDB_ENTRY_SIZE = 42;
constexpr qint64 NDB_FREQUENCY_WORD_AT = 1;
constexpr qint64 NDB_FREQUENCY_TENTHS_AT = 3;
constexpr qint64 NDB_LATITUDE_AT = 4;
constexpr qint64 NDB_LONGITUDE_AT = 7;
constexpr qint64 NDB_NAME_AT = 18;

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

WalkResult dataEnded(qint64 offset, SceneryPart part)
{
    return {WalkEnd::DataEnded, offset, part};
}

WalkResult tooManyRepeats(qint64 offset, SceneryPart part)
{
    return {WalkEnd::TooManyRepeats, offset, part};
}

// The first walk that did not complete.
WalkResult worse(const WalkResult& a, const WalkResult& b)
{
    return a.end != WalkEnd::Complete ? a : b;
}

// The fields of one entry or header whose bytes are all present, read by their
// offsets in the entry.
class Fields
{
public:
    explicit Fields(const char* start)
        : m_start(start)
    {}

    std::uint8_t u8(qint64 at) const { return static_cast<std::uint8_t>(m_start[at]); }
    std::int16_t i16(qint64 at) const
    {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(u8(at) | u8(at + 1) << 8));
    }
    std::int32_t i32(qint64 at) const
    {
        const std::uint32_t v = std::uint32_t(u8(at)) | std::uint32_t(u8(at + 1)) << 8
                                | std::uint32_t(u8(at + 2)) << 16 | std::uint32_t(u8(at + 3)) << 24;
        return static_cast<std::int32_t>(v);
    }
    double latitude(qint64 at) const { return threeByteLatitude(u8(at), u8(at + 1), u8(at + 2)); }
    double longitude(qint64 at) const { return threeByteLongitude(u8(at), u8(at + 1), u8(at + 2)); }

    // The bytes from at to at + length with the trailing blanks removed.
    void nameInto(QByteArray& name, qint64 at, qint64 length) const
    {
        const char* start = m_start + at;
        while (length > 0 && start[length - 1] == ' ')
            --length;
        name.resize(length);
        if (length > 0)
            std::memcpy(name.data(), start, size_t(length));
    }

private:
    const char* m_start;
};

// Reads bounded by the end of the data. Positions are 64-bit so that a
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

    std::optional<std::uint8_t> markerAt(qint64 pos) const
    {
        if (!has(pos, 1))
            return std::nullopt;
        return static_cast<std::uint8_t>(m_data[pos]);
    }

    // The entry of length bytes at pos, when all of them are present.
    std::optional<Fields> entry(qint64 pos, qint64 length) const
    {
        if (!has(pos, length))
            return std::nullopt;
        return Fields(m_data.data() + pos);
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

private:
    QByteArrayView m_data;
    mutable qint64 m_steps;
};

// A range list from start: every header names a list that walkList reads.
// listPart and headerPart say which section's range list it is.
template <typename ListWalk>
WalkResult walkRangeList(const Bytes& b, qint64 sectionStart, qint64 start, SceneryPart listPart,
                         SceneryPart headerPart, ListWalk walkList)
{
    WalkResult result;
    for (qint64 r = start;; r += RANGE_HEADER_SIZE) {
        const auto marker = b.markerAt(r);
        if (!marker)
            return dataEnded(r, listPart);
        if (*marker != RANGE_MARKER)
            return result;
        const auto header = b.entry(r, RANGE_HEADER_SIZE);
        if (!header)
            return dataEnded(r, headerPart);
        if (!b.step())
            return tooManyRepeats(r, headerPart);
        result = worse(result, walkList(sectionStart + header->i32(RANGE_LIST_OFFSET_AT)));
        if (result.end == WalkEnd::TooManyRepeats)
            return result;
    }
}

WalkResult walkStationList(const Bytes& b, qint64 p, double frequency, bool wantVor, bool wantIls,
                           SceneryRecord& record, const ScenerySink& sink)
{
    for (;;) {
        const auto marker = b.markerAt(p);
        if (!marker)
            return dataEnded(p, SceneryPart::StationList);
        qint64 size;
        bool wanted;
        SceneryPart part;
        if (*marker == VOR_MARKER) {
            size = VOR_ENTRY_SIZE;
            wanted = wantVor;
            part = SceneryPart::VorEntry;
            record.kind = SceneryKind::Vor;
        } else if (*marker == ILS_MARKER) {
            size = ILS_ENTRY_SIZE;
            wanted = wantIls;
            part = SceneryPart::IlsEntry;
            record.kind = SceneryKind::Ils;
        } else {
            return {};
        }
        const auto entry = b.entry(p, size);
        if (!entry)
            return dataEnded(p, part);
        if (!b.step())
            return tooManyRepeats(p, part);
        if (wanted) {
            record.latitude = entry->latitude(STATION_LATITUDE_AT);
            record.longitude = entry->longitude(STATION_LONGITUDE_AT);
            entry->nameInto(record.name, STATION_NAME_AT, STATION_NAME_SIZE);
            record.frequency = frequency;
            sink(record);
        }
        p += size;
    }
}

} // namespace

const char* sceneryPartName(SceneryPart part)
{
    switch (part) {
    case SceneryPart::None:
        return "";
    case SceneryPart::Header:
        return "header";
    case SceneryPart::ChannelEntry:
        return "channel-table entry";
    case SceneryPart::VorIlsRangeList:
        return "VOR/ILS range list";
    case SceneryPart::VorIlsRangeHeader:
        return "VOR/ILS range header";
    case SceneryPart::StationList:
        return "VOR/ILS list";
    case SceneryPart::VorEntry:
        return "VOR entry";
    case SceneryPart::IlsEntry:
        return "ILS entry";
    case SceneryPart::AreaList:
        return "area list";
    case SceneryPart::AreaHeader:
        return "area header";
    case SceneryPart::AreaText:
        return "area text";
    case SceneryPart::AirportList:
        return "airport list";
    case SceneryPart::AirportEntry:
        return "airport entry";
    case SceneryPart::AirportName:
        return "airport name";
    case SceneryPart::NdbRangeList:
        return "NDB range list";
    case SceneryPart::NdbRangeHeader:
        return "NDB range header";
    case SceneryPart::NdbList:
        return "NDB list";
    case SceneryPart::NdbEntry:
        return "NDB entry";
    }
    return "";
}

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
    const auto fields = Bytes(data).entry(0, HEADER_SIZE);
    if (!fields)
        return header;
    header.vorIlsOffset = fields->i32(VOR_ILS_OFFSET_AT);
    header.lowestChannel = fields->i16(LOWEST_CHANNEL_AT);
    header.highestChannel = fields->i16(HIGHEST_CHANNEL_AT);
    header.airportOffset = fields->i32(AIRPORT_OFFSET_AT);
    header.ndbOffset = fields->i32(NDB_OFFSET_AT);
    return header;
}

WalkResult decodeVorIlsSection(QByteArrayView data, const SceneryHeader& header, bool wantVor,
                               bool wantIls, const ScenerySink& sink)
{
    if (header.vorIlsOffset == 0 || header.highestChannel < header.lowestChannel)
        return {};
    const Bytes b(data);
    const qint64 s = header.vorIlsOffset;
    const int channels = header.highestChannel - header.lowestChannel + 1;
    SceneryRecord record;
    WalkResult result;
    for (int i = 0; i < channels; ++i) {
        const qint64 at = s + CHANNEL_ENTRY_SIZE * i;
        const auto marker = b.markerAt(at);
        if (!marker)
            return worse(result, dataEnded(at, SceneryPart::ChannelEntry));
        if (*marker != CHANNEL_MARKER)
            return result;
        const auto entry = b.entry(at, CHANNEL_ENTRY_SIZE);
        if (!entry)
            return worse(result, dataEnded(at, SceneryPart::ChannelEntry));
        const std::int32_t rangeList = entry->i32(CHANNEL_RANGE_LIST_AT);
        if (rangeList == 0)
            continue;
        const double frequency = channelFrequency(header.lowestChannel + i);
        result = worse(result, walkRangeList(b, s, s + rangeList, SceneryPart::VorIlsRangeList,
                                             SceneryPart::VorIlsRangeHeader, [&](qint64 p) {
                                                 return walkStationList(b, p, frequency, wantVor,
                                                                        wantIls, record, sink);
                                             }));
        if (result.end == WalkEnd::TooManyRepeats)
            return result;
    }
    return result;
}

namespace {

// One airport list from p.
WalkResult walkAirportList(const Bytes& b, qint64 p, SceneryRecord& record, const ScenerySink& sink)
{
    for (;;) {
        const auto marker = b.markerAt(p);
        if (!marker)
            return dataEnded(p, SceneryPart::AirportList);
        if (*marker != AIRPORT_MARKER)
            return {};
        const auto entry = b.entry(p, AIRPORT_NAME_AT);
        if (!entry)
            return dataEnded(p, SceneryPart::AirportEntry);
        const auto nameEnd = b.zeroFrom(p + AIRPORT_NAME_AT);
        if (!nameEnd)
            return dataEnded(p + AIRPORT_NAME_AT, SceneryPart::AirportName);
        if (!b.step())
            return tooManyRepeats(p, SceneryPart::AirportEntry);
        record.latitude = airportLatitude(entry->i32(AIRPORT_LATITUDE_AT));
        record.longitude = airportLongitude(entry->i32(AIRPORT_LONGITUDE_AT));
        record.elevation = airportElevationFeet(entry->i32(AIRPORT_ELEVATION_AT));
        record.heading = airportHeading(entry->i16(AIRPORT_HEADING_AT));
        entry->nameInto(record.name, AIRPORT_NAME_AT, *nameEnd - (p + AIRPORT_NAME_AT));
        sink(record);
        p = *nameEnd + 1;
    }
}

} // namespace

WalkResult decodeAirportSection(QByteArrayView data, const SceneryHeader& header,
                                const ScenerySink& sink)
{
    if (header.airportOffset == 0)
        return {};
    const Bytes b(data);
    const qint64 s = header.airportOffset;
    SceneryRecord record;
    record.kind = SceneryKind::Airport;
    WalkResult result;
    for (qint64 h = s;;) {
        const auto marker = b.markerAt(h);
        if (!marker)
            return worse(result, dataEnded(h, SceneryPart::AreaList));
        if (*marker != AREA_MARKER)
            return result;
        const auto area = b.entry(h, AREA_TEXT_AT);
        if (!area)
            return worse(result, dataEnded(h, SceneryPart::AreaHeader));
        result =
            worse(result, walkAirportList(b, s + area->i32(AREA_LIST_OFFSET_AT), record, sink));
        if (result.end == WalkEnd::TooManyRepeats)
            return result;
        const auto textEnd = b.zeroFrom(h + AREA_TEXT_AT);
        if (!textEnd)
            return worse(result, dataEnded(h + AREA_TEXT_AT, SceneryPart::AreaText));
        h = *textEnd + 1;
    }
}

WalkResult decodeNdbSection(QByteArrayView data, const SceneryHeader& header,
                            const ScenerySink& sink)
{
    if (header.ndbOffset == 0)
        return {};
    const Bytes b(data);
    const qint64 s = header.ndbOffset;
    SceneryRecord record;
    record.kind = SceneryKind::Ndb;
    return walkRangeList(b, s, s, SceneryPart::NdbRangeList, SceneryPart::NdbRangeHeader,
                         [&](qint64 p) -> WalkResult {
                             for (;;) {
                                 const auto marker = b.markerAt(p);
                                 if (!marker)
                                     return dataEnded(p, SceneryPart::NdbList);
                                 if (*marker != NDB_MARKER)
                                     return {};
                                 const auto entry = b.entry(p, NDB_ENTRY_SIZE);
                                 if (!entry)
                                     return dataEnded(p, SceneryPart::NdbEntry);
                                 if (!b.step())
                                     return tooManyRepeats(p, SceneryPart::NdbEntry);
                                 record.frequency =
                                     ndbFrequency(entry->i16(NDB_FREQUENCY_WORD_AT),
                                                  entry->u8(NDB_FREQUENCY_TENTHS_AT));
                                 record.latitude = entry->latitude(NDB_LATITUDE_AT);
                                 record.longitude = entry->longitude(NDB_LONGITUDE_AT);
                                 entry->nameInto(record.name, NDB_NAME_AT, STATION_NAME_SIZE);
                                 sink(record);
                                 p += NDB_ENTRY_SIZE;
                             }
                         });
}

WalkResult decodeSceneryFile(QByteArrayView data, SceneryKinds kinds, const ScenerySink& sink)
{
    WalkResult result;
    if (data.size() < HEADER_SIZE)
        result = dataEnded(0, SceneryPart::Header);
    const SceneryHeader header = readSceneryHeader(data);
    const bool wantVor = kinds.testFlag(SceneryKind::Vor);
    const bool wantIls = kinds.testFlag(SceneryKind::Ils);
    if (wantVor || wantIls)
        result = worse(result, decodeVorIlsSection(data, header, wantVor, wantIls, sink));
    if (kinds.testFlag(SceneryKind::Airport))
        result = worse(result, decodeAirportSection(data, header, sink));
    if (kinds.testFlag(SceneryKind::Ndb))
        result = worse(result, decodeNdbSection(data, header, sink));
    return result;
}
