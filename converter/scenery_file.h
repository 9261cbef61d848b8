#pragma once
// Decoding of scenery files (".bgl"): the header, the VOR/ILS, airport and NDB
// sections, and the stations they hold.
//
// Layout as far as the converter reads it. Offsets are byte offsets from 0,
// integers little-endian two's complement.
//
//   Header (first 128 bytes)
//     18 int32  offset of the VOR/ILS section (0 = none)
//     22 int16  lowest channel of the VOR/ILS section
//     24 int16  highest channel
//     66 int32  offset of the airport section (0 = none)
//     78 int32  offset of the NDB section (0 = none)
//
//   Offsets inside a section are counted from the section's first byte (S).
//
//   VOR/ILS section
//     channel table, entry i at S + 5 i: byte 1, int32 offset of a range list
//       (0 = no station on this channel); a marker other than 1 ends the table
//     range list: 9-byte headers, byte 21, 4 bytes unused, int32 offset of a
//       station list; ends at the first header not starting with 21
//     station list: VOR entries (byte 4, 44 bytes) and ILS entries (byte 5,
//       54 bytes) in any mix; ends at the first byte that is neither
//     VOR/ILS entry: 5 three-byte latitude, 8 three-byte longitude,
//       20 name of 24 characters
//
//   Airport section
//     area list: byte 1, 2 bytes unused, int32 offset of an airport list, a
//       zero-ended text; the next header follows the zero byte; ends at the
//       first header not starting with 1
//     airport entry: byte 3, 2 unused, int32 latitude and int32 longitude in
//       1/256 of the three-byte units, int32 elevation in 1/256 metre, int16
//       heading in 1/65536 of a circle, 10 unused, zero-ended name from byte
//       27; the list ends at the first byte that is not 3
//
//   NDB section
//     range list at S itself, as in the VOR/ILS section, of NDB lists
//     NDB entry (byte 4, 42 bytes): 1 int16 frequency word, 3 tenths byte,
//       4 three-byte latitude, 7 three-byte longitude, 18 name of 24 characters
//
// Every read is checked against the end of the data: a walk that would read
// past it stops there, and an entry is decoded only when all its bytes are
// present. Every walk moves forward through its list, and the number of
// entries one section walk steps over is bounded in proportion to the size of
// the file, so none can run on.

#include <QByteArray>
#include <QByteArrayView>
#include <QFlags>
#include <cstdint>
#include <functional>

enum class SceneryKind
{
    Vor = 0x1,
    Ils = 0x2,
    Airport = 0x4,
    Ndb = 0x8
};
Q_DECLARE_FLAGS(SceneryKinds, SceneryKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(SceneryKinds)

// The header fields the converter uses.
struct SceneryHeader
{
    std::int32_t vorIlsOffset = 0;
    std::int16_t lowestChannel = 0;
    std::int16_t highestChannel = 0;
    std::int32_t airportOffset = 0;
    std::int32_t ndbOffset = 0;
};

// One decoded station.
struct SceneryRecord
{
    SceneryKind kind = SceneryKind::Vor;
    double latitude = 0;  // degrees, north positive
    double longitude = 0; // degrees east, 0 to 360
    // The name's bytes as they stand in the file (8-bit code page), trailing
    // blanks removed; they reach the output unchanged.
    QByteArray name;
    double frequency = 0; // MHz for VOR and ILS, kHz for NDB, 0 for airports
    int elevation = 0;    // feet, airports only
    double heading = 0;   // degrees 0 to below 360, airports only
};

using ScenerySink = std::function<void(const SceneryRecord&)>;

// How a walk ended: at a byte that ends its list (or with nothing to walk);
// because the data ended before that byte; or because the file sends the walk
// through the same lists so often that its output would grow far beyond its
// size (a section steps over at most 8 entries or range headers per byte of
// the file, and at least 4,096; a file whose headers each read their list
// once comes nowhere near that).
enum class WalkEnd
{
    Complete,
    DataEnded,
    TooManyRepeats
};

// The parts of the file a walk reads, to say where it stopped.
enum class SceneryPart
{
    None,
    Header,
    ChannelEntry,
    VorIlsRangeList, // the marker of the next range header
    VorIlsRangeHeader,
    StationList, // the marker of the next VOR or ILS entry
    VorEntry,
    IlsEntry,
    AreaList, // the marker of the next area header
    AreaHeader,
    AreaText,
    AirportList, // the marker of the next airport entry
    AirportEntry,
    AirportName,
    NdbRangeList, // the marker of the next range header
    NdbRangeHeader,
    NdbList, // the marker of the next NDB entry
    NdbEntry
};

// The part in plain words, "VOR entry", "airport name".
const char* sceneryPartName(SceneryPart part);

// The end of a walk and, when it did not complete, where it stopped: the
// offset of the first byte of the part it could not read whole (which may lie
// outside the data when an offset points there), or of the entry or range
// header it was about to step over when the repeats ran out.
struct WalkResult
{
    WalkEnd end = WalkEnd::Complete;
    qint64 offset = -1;
    SceneryPart part = SceneryPart::None;
};

// The header of the data; a file shorter than the 128-byte header has no
// sections, so every field then reads 0.
SceneryHeader readSceneryHeader(QByteArrayView data);

// The section walks, each handing its stations to the sink in the order found.
// Stations of a kind that is not wanted are stepped over all the same.
WalkResult decodeVorIlsSection(QByteArrayView data, const SceneryHeader& header, bool wantVor,
                               bool wantIls, const ScenerySink& sink);
WalkResult decodeAirportSection(QByteArrayView data, const SceneryHeader& header,
                                const ScenerySink& sink);
WalkResult decodeNdbSection(QByteArrayView data, const SceneryHeader& header,
                            const ScenerySink& sink);

// The whole file: header, then the VOR/ILS section when VOR or ILS is wanted,
// the airport section when Airport is, the NDB section when NDB is. The first
// walk that did not complete gives the result (a file shorter than its header
// ends at the header); the later sections are still walked.
WalkResult decodeSceneryFile(QByteArrayView data, SceneryKinds kinds, const ScenerySink& sink);

// Value decodings, exposed for the tests of their edge cases.
double threeByteLatitude(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2);
double threeByteLongitude(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2);
double airportLatitude(std::int32_t v);
double airportLongitude(std::int32_t v);
int airportElevationFeet(std::int32_t v);
double airportHeading(std::int16_t v);
double ndbFrequency(std::int16_t word, std::uint8_t tenths);
double channelFrequency(int channel);
