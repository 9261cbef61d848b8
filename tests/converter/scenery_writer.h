#pragma once
// Builds scenery files for the tests, piece by piece in file order: a 128-byte
// header, then sections, lists and entries appended one after the other.
// Offsets that point forward are written as 0 first and filled in later with
// pointHere(), once the list they name begins:
//
//   SceneryWriter w;
//   const qint64 s = w.beginVorIls(10, 10);    // section at the current end
//   const auto channel = w.channel();          // offset filled in below
//   w.pointHere(channel, s);
//   const auto range = w.range();
//   w.end();                                   // byte ending the range list
//   w.pointHere(range, s);
//   w.vor(w.lat(35.5), w.lon(139.75), "ALPHA");
//   w.end();                                   // byte ending the station list

#include <QByteArray>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

class SceneryWriter
{
public:
    using Three = std::array<std::uint8_t, 3>;

    SceneryWriter()
        : bytes(128, '\0')
    {}

    QByteArray bytes;

    qint64 size() const { return bytes.size(); }

    // Header fields.
    void setVorIlsOffset(std::int32_t offset) { putI32(18, offset); }
    void setChannels(std::int16_t lowest, std::int16_t highest)
    {
        putI16(22, lowest);
        putI16(24, highest);
    }
    void setAirportOffset(std::int32_t offset) { putI32(66, offset); }
    void setNdbOffset(std::int32_t offset) { putI32(78, offset); }

    // Sections beginning at the current end; each returns its start.
    qint64 beginVorIls(std::int16_t lowest, std::int16_t highest)
    {
        setVorIlsOffset(std::int32_t(size()));
        setChannels(lowest, highest);
        return size();
    }
    qint64 beginAirports()
    {
        setAirportOffset(std::int32_t(size()));
        return size();
    }
    qint64 beginNdbs()
    {
        setNdbOffset(std::int32_t(size()));
        return size();
    }

    // Sections of the common shape: one channel (VOR/ILS), one range header
    // (NDB) or one area (airports) pointing to the one list that follows.
    // Append its entries, then end() it. Each returns the section's start.
    qint64 beginVorIlsList(std::int16_t channelNumber)
    {
        const qint64 s = beginVorIls(channelNumber, channelNumber);
        const qint64 entry = channel();
        pointHere(entry, s);
        const qint64 header = range();
        end();
        pointHere(header, s);
        return s;
    }
    qint64 beginAirportList(const QByteArray& areaText)
    {
        const qint64 s = beginAirports();
        const qint64 header = area(areaText);
        end();
        pointHere(header, s);
        return s;
    }
    qint64 beginNdbList()
    {
        const qint64 s = beginNdbs();
        const qint64 header = range();
        end();
        pointHere(header, s);
        return s;
    }

    // Sections whose headers all share one list, as a file may have them:
    // every one of `channels` channels (from 0 up) names one range list of
    // `ranges` headers; every one of `ranges` NDB range headers, or of `areas`
    // airport areas, names one list. Append the shared list's entries, then
    // end() it. Each returns the section's start.
    qint64 beginSharedVorIlsList(int channels, int ranges)
    {
        const qint64 s = beginVorIls(0, std::int16_t(channels - 1));
        const qint64 table = size();
        for (int i = 0; i < channels; ++i)
            channel();
        const auto rangeList = std::int32_t(size() - s);
        for (int i = 0; i < channels; ++i)
            putI32(table + 5 * i + 1, rangeList);
        pointAllHere(s, ranges, [this] { return range(); });
        return s;
    }
    qint64 beginSharedNdbList(int ranges)
    {
        const qint64 s = beginNdbs();
        pointAllHere(s, ranges, [this] { return range(); });
        return s;
    }
    qint64 beginSharedAirportList(int areas)
    {
        const qint64 s = beginAirports();
        pointAllHere(s, areas, [this] { return area("A"); });
        return s;
    }

    // Plain bytes.
    void u8(std::uint8_t v) { bytes.append(char(v)); }
    void i16(std::int16_t v)
    {
        u8(std::uint8_t(v));
        u8(std::uint8_t(std::uint16_t(v) >> 8));
    }
    void i32(std::int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            u8(std::uint8_t(std::uint32_t(v) >> (8 * k)));
    }
    void three(Three v)
    {
        for (std::uint8_t b : v)
            u8(b);
    }
    void fill(int count, std::uint8_t v = 0)
    {
        for (int k = 0; k < count; ++k)
            u8(v);
    }
    // A 24-character name, padded with blanks.
    void name24(const QByteArray& name)
    {
        QByteArray field = name.left(24);
        field.append(24 - field.size(), ' ');
        bytes.append(field);
    }
    // A byte that ends a list (any byte that is not the list's marker).
    void end(std::uint8_t v = 0) { u8(v); }

    // Entries. The ones that hold an offset return where it stands.
    qint64 channel(std::int32_t rangeList = 0)
    {
        u8(1);
        const qint64 at = size();
        i32(rangeList);
        return at;
    }
    qint64 range(std::int32_t list = 0)
    {
        u8(21);
        fill(4, 0xEE);
        const qint64 at = size();
        i32(list);
        return at;
    }
    void vor(Three lat, Three lon, const QByteArray& name)
    {
        u8(4);
        fill(4, 0xEE);
        three(lat);
        three(lon);
        fill(9, 0xEE);
        name24(name);
    }
    void ils(Three lat, Three lon, const QByteArray& name)
    {
        u8(5);
        fill(4, 0xEE);
        three(lat);
        three(lon);
        fill(9, 0xEE);
        name24(name);
        fill(10, 0xEE);
    }
    qint64 area(const QByteArray& text, std::int32_t list = 0)
    {
        u8(1);
        fill(2, 0xEE);
        const qint64 at = size();
        i32(list);
        bytes.append(text);
        u8(0);
        return at;
    }
    void airport(std::int32_t lat, std::int32_t lon, std::int32_t elevation, std::int16_t heading,
                 const QByteArray& name)
    {
        u8(3);
        fill(2, 0xEE);
        i32(lat);
        i32(lon);
        i32(elevation);
        i16(heading);
        fill(10, 0xEE);
        bytes.append(name);
        u8(0);
    }
    void ndb(std::int16_t word, std::uint8_t tenths, Three lat, Three lon, const QByteArray& name)
    {
        u8(4);
        i16(word);
        u8(tenths);
        three(lat);
        three(lon);
        fill(8, 0xEE);
        name24(name);
    }

    // Writes `count` headers made by `header` (each returning where its offset
    // stands), ends their list, and points them all at what follows.
    template <typename Header>
    void pointAllHere(qint64 s, int count, Header header)
    {
        std::vector<qint64> offsets;
        offsets.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            offsets.push_back(header());
        end();
        for (qint64 at : offsets)
            pointHere(at, s);
    }

    // Makes the offset written at `at` point at the current end, counted from
    // the section start s.
    void pointHere(qint64 at, qint64 s) { putI32(at, std::int32_t(size() - s)); }
    void putI32(qint64 at, std::int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            bytes[at + k] = char(std::uint8_t(std::uint32_t(v) >> (8 * k)));
    }
    void putI16(qint64 at, std::int16_t v)
    {
        bytes[at] = char(std::uint8_t(v));
        bytes[at + 1] = char(std::uint8_t(std::uint16_t(v) >> 8));
    }

    // Coordinates in the file's units, for stations whose exact bytes do not
    // matter to a test.
    static Three lat(double degrees) { return three24(std::lround(degrees * 5000875 / 90)); }
    static Three lon(double degrees) { return three24(std::lround(degrees * 16777216 / 360)); }
    static std::int32_t airportLat(double degrees)
    {
        return std::int32_t(std::lround(degrees * 5000875 / 90 * 256));
    }
    // -180 to below 180: the file holds a west longitude as a negative value.
    static std::int32_t airportLon(double degrees)
    {
        return std::int32_t(std::lround(degrees * 16777216 / 360 * 256));
    }

private:
    static Three three24(long v)
    {
        const auto u = std::uint32_t(v);
        return {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16)};
    }
};
