/*
 * Builds scenery files in memory with SceneryWriter, runs decodeSceneryFile over them and checks
 * both the records passed to the callback and the WalkResult, which says why, where and at what
 * part the walk stopped. Files are written front to back: a channel, range or area header goes in
 * first, and pointHere fills in its offset, counted from the section start, once the list it names
 * is about to be written. The small helpers build one-station files and expected records, while
 * tests of the walk itself lay out their sections by hand. Each test makes its own writer, so no
 * state passes between tests.
 */
#include "converter/scenery_file.h"
#include "scenery_writer.h"

#include <QTest>

#include <cmath>
#include <limits>

// Needed so that the QTest data tables can carry these types as columns through addColumn and
// QFETCH.
Q_DECLARE_METATYPE(SceneryRecord)
Q_DECLARE_METATYPE(SceneryKinds)
Q_DECLARE_METATYPE(SceneryPart)

namespace {

using Three = SceneryWriter::Three;

// Collects the records in the order the decoder hands them over, which the tests of order and
// repetition rely on. The walk's result is stored only when the caller passes a place for it; with
// null it is dropped.
QList<SceneryRecord> decodeAll(const QByteArray& data, SceneryKinds kinds,
                               WalkResult* end = nullptr)
{
    QList<SceneryRecord> records;
    const WalkResult e =
        decodeSceneryFile(data, kinds, [&](const SceneryRecord& r) { records.append(r); });
    if (end)
        *end = e;
    return records;
}

const SceneryKinds ALL_KINDS =
    SceneryKind::Vor | SceneryKind::Ils | SceneryKind::Airport | SceneryKind::Ndb;

// Joins the names with one blank so that a whole decoding compares as a single string. An empty
// name in the middle shows as two blanks, as in "E  G", but an empty name at the very start leaves
// no trace.
QByteArray names(const QList<SceneryRecord>& records)
{
    QByteArray joined;
    for (const SceneryRecord& r : records)
        joined += (joined.isEmpty() ? "" : " ") + r.name;
    return joined;
}

// A file with one station of the VOR/ILS section, found in the channel-table
// entry `index` of a table starting at channel `lowest`.
QByteArray oneVorIls(bool ils, Three lat, Three lon, const QByteArray& name,
                     std::int16_t lowest = 10, int index = 0)
{
    SceneryWriter w;
    // The highest channel is lowest + index, so the station sits in the last table entry. With
    // lowest 10 and index 3 the table covers channels 10 to 13, and the first three entries get
    // offset 0, meaning no station.
    const qint64 s = w.beginVorIls(lowest, std::int16_t(lowest + index));
    for (int i = 0; i < index; ++i)
        w.channel(0);
    // Offsets can be filled in only when their target's position is known: the channel's just
    // before the range header is written, the range's just before the station. Moving either
    // pointHere would make it name other bytes.
    const qint64 channel = w.channel();
    w.pointHere(channel, s);
    const qint64 range = w.range();
    w.end();
    w.pointHere(range, s);
    if (ils)
        w.ils(lat, lon, name);
    else
        w.vor(lat, lon, name);
    w.end();
    return w.bytes;
}

// Takes the values as stored: latitude and longitude in 1/256 of the 24-bit units used by the
// other stations, elevation in 1/256 metre, and heading with 65536 to the full circle.
QByteArray oneAirport(std::int32_t lat, std::int32_t lon, std::int32_t elevation,
                      std::int16_t heading, const QByteArray& name)
{
    SceneryWriter w;
    w.beginAirportList("AREA");
    w.airport(lat, lon, elevation, heading, name);
    w.end();
    return w.bytes;
}

// The word holds the whole kilohertz, one decimal digit in each four bits, and tenths the digit
// after the point: 0x0345 and 5 make 345.5.
QByteArray oneNdb(std::int16_t word, std::uint8_t tenths, Three lat, Three lon,
                  const QByteArray& name)
{
    SceneryWriter w;
    w.beginNdbList();
    w.ndb(word, tenths, lat, lon, name);
    w.end();
    return w.bytes;
}

// Builds the expected record. The defaults matter: values that a kind of station does not have are
// compared too, so a VOR must come back with elevation and heading 0.
SceneryRecord station(SceneryKind kind, double lat, double lon, const QByteArray& name,
                      double frequency = 0, int elevation = 0, double heading = 0)
{
    SceneryRecord r;
    r.kind = kind;
    r.latitude = lat;
    r.longitude = lon;
    r.name = name;
    r.frequency = frequency;
    r.elevation = elevation;
    r.heading = heading;
    return r;
}

// The tolerance is relative to b but never below 1e-9, so an expected value of 0 can still be
// compared. At 108.5 it allows about 1.1e-7.
bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table of rows for the
// slot of the same name without that ending, which then runs once for each row.
class TestSceneryDecoding : public QObject
{
    Q_OBJECT

private slots:
    void decodesEveryValue_data();
    void decodesEveryValue();
    void noSectionsNoRecords();
    void channelTableWalk();
    void invertedChannelRangeSkipsOnlyVorIls();
    void stationsOfUnwantedKindAreSteppedOver_data();
    void stationsOfUnwantedKindAreSteppedOver();
    void sectionsComeInFixedOrder();
    void severalRangesAndAreas();
    void walksEndAtTheEndOfTheData_data();
    void walksEndAtTheEndOfTheData();
    void everyCutOfAFileIsSafe();
    void headersSharingOneListAreComplete_data();
    void headersSharingOneListAreComplete();
    void listsPointedToWithoutEndStopInProportion_data();
    void listsPointedToWithoutEndStopInProportion();
    void aDenseFileOfRealStationsIsComplete();
};

// Each row is a file with a single station and the record it must give. Three-byte values are
// stored lowest byte first; 5000875 latitude units make 90 degrees and 16777216 longitude units
// make 360.
void TestSceneryDecoding::decodesEveryValue_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<SceneryRecord>("expected");

    const Three zero{0, 0, 0};
    // Latitude is signed and longitude is not: FF FF FF is -1 unit as a latitude, while 0x800000
    // is 8388608, half the circle, and must give 180 rather than -180.
    QTest::newRow("latitude FF FF FF just south of the equator, longitude 80 0 0 = 180")
        << oneVorIls(false, {0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x80}, "ALPHA")
        << station(SceneryKind::Vor, -90.0 / 5000875, 180, "ALPHA", 108.5);
    // 0xB3B155 less 0x1000000 is -5000875, exactly the south pole. The longitude is the largest
    // possible, one unit short of 360.
    QTest::newRow("latitude 55 B1 B3 = -90, longitude FF FF FF = 359.99997854")
        << oneVorIls(false, {0x55, 0xB1, 0xB3}, {0xFF, 0xFF, 0xFF}, "SOUTH")
        << station(SceneryKind::Vor, -90, 359.99997854, "SOUTH", 108.5);
    QTest::newRow("ILS latitude AB 4E 4C = 90")
        << oneVorIls(true, {0xAB, 0x4E, 0x4C}, zero, "NORTH")
        << station(SceneryKind::Ils, 90, 0, "NORTH", 108.5);
    // The frequency follows from the channel number, 108 + 0.05 for each channel: entry 3 of a
    // table starting at 10 is channel 13, so 108.65.
    QTest::newRow("channel table entry 3 from lowest 10 = 108.65 MHz")
        << oneVorIls(false, zero, zero, "CH13", 10, 3)
        << station(SceneryKind::Vor, 0, 0, "CH13", 108.65);
    // Channel numbers may be negative: -20 gives 108 - 1 = 107.0.
    QTest::newRow("negative lowest channel") << oneVorIls(true, zero, zero, "LOW", -20, 0)
                                             << station(SceneryKind::Ils, 0, 0, "LOW", 107.0);

    // -256 / 256 is one longitude unit below zero, which must come out as one unit below 360.
    // Elevation -1 is -1/256 metre, about -0.013 ft; flooring gives -1 where truncation would give
    // 0. Heading -16384 is -90 degrees, reported as 270.
    QTest::newRow("airport longitude -256 wraps to just below 360, elevation -1 floors to -1")
        << oneAirport(0, -256, -1, -16384, "WEST")
        << station(SceneryKind::Airport, 0, 360 - 360.0 / 16777216, "WEST", 0, -1, 270);
    // 10 metres times 3.28 are 32.8 ft, floored to 32.
    QTest::newRow("airport heading 16384 = 90, elevation 10 m = 32 ft")
        << oneAirport(0, 0, 10 * 256, 16384, "EAST")
        << station(SceneryKind::Airport, 0, 0, "EAST", 0, 32, 90);
    // -1 metre is -3.28 ft, and flooring goes down to -4, not towards zero to -3.
    QTest::newRow("airport heading -32768 = 180, elevation -1 m floors to -4 ft")
        << oneAirport(0, 0, -256, -32768, "LOW")
        << station(SceneryKind::Airport, 0, 0, "LOW", 0, -4, 180);
    // 5000875 * 128 is half of the 90-degree value at 256 parts a unit, so -45; 4194304 * 256 is
    // 2^30, a quarter of the circle, and both still fit into 32 bits.
    QTest::newRow("airport latitude and longitude in 1/256 units")
        << oneAirport(-5000875 * 128, 4194304 * 256, 0, 0, "HALF")
        << station(SceneryKind::Airport, -45, 90, "HALF", 0, 0, 0);

    QTest::newRow("NDB word 0x0345 tenths 5 = 345.5 kHz")
        << oneNdb(0x0345, 5, zero, zero, "BRAVO")
        << station(SceneryKind::Ndb, 0, 0, "BRAVO", 345.5);
    // A four-bit digit may exceed 9: A in the hundreds place counts as 10 * 100, which is how 1000
    // kHz fits into three digits.
    QTest::newRow("NDB word 0x0A00 tenths 0 = 1000 kHz")
        << oneNdb(0x0A00, 0, zero, zero, "KILO") << station(SceneryKind::Ndb, 0, 0, "KILO", 1000);
    // Nonzero coordinates in an NDB show that they are read from the right place in its entry; the
    // other NDB rows have zeros there.
    QTest::newRow("NDB coordinates at their own offsets")
        << oneNdb(0x0200, 0, {0xAB, 0x4E, 0x4C}, {0x00, 0x00, 0x40}, "POS")
        << station(SceneryKind::Ndb, 90, 90, "POS", 200);

    // The length 6 is passed explicitly because the literal contains zero bytes, which would
    // otherwise end the string. In this fixed-width field a zero byte does not end the name,
    // unlike in an airport's name.
    QTest::newRow("24-character name: trailing blanks go, zero bytes and 8-bit bytes stay")
        << oneVorIls(false, zero, zero, QByteArray("A B\xC4\0\0", 6))
        << station(SceneryKind::Vor, 0, 0, QByteArray("A B\xC4\0\0", 6), 108.5);
    // Only the blanks at the end go; the two in front and the one inside stay.
    QTest::newRow("airport name up to its zero byte, trailing blanks removed")
        << oneAirport(0, 0, 0, 0, "  OLD \xE9  ")
        << station(SceneryKind::Airport, 0, 0, "  OLD \xE9", 0, 0, 0);
    // The name fills its field completely, so its end comes from the field's width alone and no
    // byte of what follows may slip in.
    QTest::newRow("name of 24 characters with no blank")
        << oneVorIls(false, zero, zero, "ABCDEFGHIJKLMNOPQRSTUVWX")
        << station(SceneryKind::Vor, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWX", 108.5);
}

void TestSceneryDecoding::decodesEveryValue()
{
    QFETCH(QByteArray, file);
    QFETCH(SceneryRecord, expected);

    WalkResult end;
    const QList<SceneryRecord> records = decodeAll(file, ALL_KINDS, &end);
    QCOMPARE(end.end, WalkEnd::Complete);
    // The size must be checked before first(), which needs a non-empty list; a failing QCOMPARE
    // returns from the test here.
    QCOMPARE(records.size(), 1);
    const SceneryRecord& r = records.first();
    QCOMPARE(r.kind, expected.kind);
    QVERIFY2(near(r.latitude, expected.latitude), qPrintable(QString::number(r.latitude, 'g', 17)));
    // An absolute limit, because near() would allow 3.6e-7 at 360 degrees. The expected
    // 359.99997854 is itself rounded, about 2e-9 off, and one longitude unit is 2.1e-5, so 1e-8
    // passes the rounding but not a neighbouring value.
    QVERIFY2(std::abs(r.longitude - expected.longitude) < 1e-8,
             qPrintable(QString::number(r.longitude, 'g', 17)));
    QCOMPARE(r.name, expected.name);
    QVERIFY2(near(r.frequency, expected.frequency),
             qPrintable(QString::number(r.frequency, 'g', 17)));
    QCOMPARE(r.elevation, expected.elevation);
    QVERIFY2(near(r.heading, expected.heading), qPrintable(QString::number(r.heading, 'g', 17)));
}

// A bare header that names no sections is a complete file, in contrast to a file of zero length,
// for which the walk must report that the data ended.
void TestSceneryDecoding::noSectionsNoRecords()
{
    WalkResult end;
    QVERIFY(decodeAll(SceneryWriter().bytes, ALL_KINDS, &end).isEmpty());
    QCOMPARE(end.end, WalkEnd::Complete);
}

void TestSceneryDecoding::channelTableWalk()
{
    // Channel 0 has no station, channel 1 has ONE, channel 2's marker 0 ends
    // the walk: channel 3 is never read although it names a station.
    SceneryWriter w;
    const qint64 s = w.beginVorIls(0, 3);
    w.channel(0);
    const qint64 c1 = w.channel();
    // This entry is written by hand as its marker byte and four-byte offset, so that the marker
    // can be 0 while the offset is filled in later. c2 is the position of the offset.
    w.u8(0);
    const qint64 c2 = w.size();
    w.i32(0);
    const qint64 c3 = w.channel();
    w.pointHere(c1, s);
    // Channel 3 shares channel 1's range list, so reading on past channel 2 would show as a second
    // ONE.
    w.pointHere(c3, s);
    w.putI32(c2, c1 - s); // a valid offset behind the wrong marker
    const qint64 range = w.range();
    w.end();
    w.pointHere(range, s);
    w.vor(w.lat(1), w.lon(1), "ONE");
    w.end();

    const QList<SceneryRecord> records = decodeAll(w.bytes, SceneryKind::Vor);
    QCOMPARE(names(records), QByteArray("ONE"));
    // The frequency shows that the empty channel 0 was still counted: ONE belongs to channel 1,
    // 108.05, not to 108.0.
    QVERIFY(near(records.first().frequency, 108.05));
}

void TestSceneryDecoding::invertedChannelRangeSkipsOnlyVorIls()
{
    SceneryWriter w;
    w.beginVorIlsList(5);
    w.vor(w.lat(1), w.lon(1), "VOR");
    w.end();
    w.beginAirportList("");
    w.airport(0, 0, 0, 0, "APT");
    w.end();

    // Decoding with the valid range first shows that both stations can be reached, so the missing
    // VOR below is due to the changed channel numbers alone.
    QCOMPARE(names(decodeAll(w.bytes, ALL_KINDS)), QByteArray("VOR APT"));
    // Lowest 5 above highest 4 leaves no table entries to read. That counts as an empty section,
    // not as an error: the airports still follow and the walk ends as complete.
    w.setChannels(5, 4);
    WalkResult end;
    QCOMPARE(names(decodeAll(w.bytes, ALL_KINDS, &end)), QByteArray("APT"));
    QCOMPARE(end.end, WalkEnd::Complete);
}

// The rows ask for different kinds from the same list V1, I1, V2. Finding V2 without I1 depends on
// stepping over the ILS by its own length, and the last row must give nothing at all.
void TestSceneryDecoding::stationsOfUnwantedKindAreSteppedOver_data()
{
    QTest::addColumn<SceneryKinds>("kinds");
    QTest::addColumn<QByteArray>("found");
    QTest::newRow("VOR only") << SceneryKinds(SceneryKind::Vor) << QByteArray("V1 V2");
    QTest::newRow("ILS only") << SceneryKinds(SceneryKind::Ils) << QByteArray("I1");
    QTest::newRow("both") << (SceneryKind::Vor | SceneryKind::Ils) << QByteArray("V1 I1 V2");
    QTest::newRow("neither") << (SceneryKind::Airport | SceneryKind::Ndb) << QByteArray();
}

void TestSceneryDecoding::stationsOfUnwantedKindAreSteppedOver()
{
    QFETCH(SceneryKinds, kinds);
    QFETCH(QByteArray, found);

    // The ILS is 54 bytes long; stepping over it by 44 would land inside it.
    SceneryWriter w;
    w.beginVorIlsList(0);
    w.vor(w.lat(1), w.lon(1), "V1");
    w.ils(w.lat(2), w.lon(2), "I1");
    w.vor(w.lat(3), w.lon(3), "V2");
    w.end();
    QCOMPARE(names(decodeAll(w.bytes, kinds)), found);
}

void TestSceneryDecoding::sectionsComeInFixedOrder()
{
    // NDB section first in the file, airports last: the records still come
    // VOR/ILS, airports, NDB.
    SceneryWriter w;
    w.beginNdbList();
    w.ndb(0x0300, 0, w.lat(1), w.lon(1), "NDB");
    w.end();
    w.beginVorIlsList(0);
    w.ils(w.lat(1), w.lon(1), "ILS");
    w.end();
    w.beginAirportList("X");
    w.airport(0, 0, 0, 0, "APT");
    w.end();

    QCOMPARE(names(decodeAll(w.bytes, ALL_KINDS)), QByteArray("ILS APT NDB"));
    // Leaving out the first section must not change the order of the other two, though the NDB
    // section lies before the airports in the file.
    QCOMPARE(names(decodeAll(w.bytes, SceneryKind::Ndb | SceneryKind::Airport)),
             QByteArray("APT NDB"));
}

void TestSceneryDecoding::severalRangesAndAreas()
{
    SceneryWriter w;
    // Two channels, the second with two range headers.
    const qint64 s = w.beginVorIls(0, 1);
    // All table entries have to be written before the first range list, because the channel is
    // counted from an entry's place in the table.
    const qint64 c0 = w.channel();
    const qint64 c1 = w.channel();
    w.pointHere(c0, s);
    const qint64 r0 = w.range();
    w.end();
    w.pointHere(c1, s);
    const qint64 r1a = w.range();
    const qint64 r1b = w.range();
    // The ending byte is 22 here, and 6 and 2 further down: a list must end at these as it does at
    // the byte that end() writes by default.
    w.end(22);
    w.pointHere(r0, s);
    w.vor(w.lat(1), w.lon(1), "A");
    w.end();
    w.pointHere(r1a, s);
    w.vor(w.lat(1), w.lon(1), "B");
    w.vor(w.lat(1), w.lon(1), "C");
    w.end();
    w.pointHere(r1b, s);
    w.ils(w.lat(1), w.lon(1), "D");
    w.end(6);

    // Two areas with texts of different lengths, the first with two airports.
    const qint64 a = w.beginAirports();
    const qint64 area1 = w.area("FIRST AREA");
    const qint64 area2 = w.area("");
    w.end(2);
    w.pointHere(area1, a);
    w.airport(0, 0, 0, 0, "E");
    // An airport without a name is still a record; it gives the second blank between E and G in
    // the expected names.
    w.airport(0, 0, 0, 0, "");
    w.end();
    w.pointHere(area2, a);
    w.airport(0, 0, 0, 0, "G");
    w.end();

    // NDB ranges with one list named twice: it is read twice.
    const qint64 n = w.beginNdbs();
    const qint64 nr1 = w.range();
    const qint64 nr2 = w.range();
    w.end();
    // Both range headers get the same offset, since nothing is written between the two calls.
    w.pointHere(nr1, n);
    w.pointHere(nr2, n);
    w.ndb(0x0300, 0, w.lat(1), w.lon(1), "H");
    w.end();

    const QList<SceneryRecord> records = decodeAll(w.bytes, ALL_KINDS);
    QCOMPARE(names(records), QByteArray("A B C D E  G H H"));
    QVERIFY(near(records[0].frequency, 108.0));
    // Record 3 is D, found through the second range header of channel 1, so it has the same
    // frequency as B and C would.
    QVERIFY(near(records[3].frequency, 108.05));
}

// Each row breaks off or misdirects a file at one kind of place. An incomplete header or entry is
// reported at its first byte, a missing ending byte at the position where the next marker would
// be, which is the file's size. Stations read in full before that point must still be delivered.
void TestSceneryDecoding::walksEndAtTheEndOfTheData_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("found");
    // Where the walk says it stopped, and what it was reading there.
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<SceneryPart>("part");

    QTest::newRow("zero-length file")
        << QByteArray() << QByteArray() << qint64(0) << SceneryPart::Header;
    {
        // The offset fields are there, but not the whole header.
        SceneryWriter w;
        w.setNdbOffset(0);
        w.bytes = oneNdb(0x0300, 0, {}, {}, "N").left(100);
        QTest::newRow("header shorter than 128 bytes")
            << w.bytes << QByteArray() << qint64(0) << SceneryPart::Header;
    }
    {
        SceneryWriter w;
        // All three sections lie outside the data, but the result names the VOR/ILS one, which is
        // walked first.
        w.setVorIlsOffset(1000);
        w.setChannels(0, 0);
        w.setAirportOffset(2000);
        w.setNdbOffset(std::numeric_limits<std::int32_t>::max());
        QTest::newRow("section offsets past the end")
            << w.bytes << QByteArray() << qint64(1000) << SceneryPart::ChannelEntry;
    }
    {
        SceneryWriter w;
        w.setVorIlsOffset(-50);
        w.setChannels(0, 0);
        w.setAirportOffset(std::numeric_limits<std::int32_t>::min());
        QTest::newRow("negative section offsets")
            << w.bytes << QByteArray() << qint64(-50) << SceneryPart::ChannelEntry;
    }
    {
        SceneryWriter w;
        w.setAirportOffset(std::numeric_limits<std::int32_t>::min());
        QTest::newRow("airport section before the file")
            << w.bytes << QByteArray() << qint64(std::numeric_limits<std::int32_t>::min())
            << SceneryPart::AreaList;
    }
    {
        // A list offset that wraps a 32-bit sum round to the start of the file.
        SceneryWriter w;
        const qint64 s = w.beginNdbs();
        // The section starts at 128, so the offset is 2147483520 and the sum 2147483648, one more
        // than a signed 32-bit number holds. The expected offset of 2^31 is reached only if the
        // addition is done in 64 bits.
        w.range(std::numeric_limits<std::int32_t>::max() - std::int32_t(s) + 1);
        w.end();
        QTest::newRow("list offset beyond 32 bits")
            << w.bytes << QByteArray() << (qint64(1) << 31) << SceneryPart::NdbList;
    }
    {
        SceneryWriter w;
        // The header promises 32768 channels but only two entries exist; both are empty, so the
        // walk stops where the third would begin.
        w.beginVorIls(0, 32767);
        w.channel(0);
        w.channel(0);
        QTest::newRow("channel table running past the end")
            << w.bytes << QByteArray() << w.size() << SceneryPart::ChannelEntry;
    }
    {
        SceneryWriter w;
        w.beginVorIls(0, 0);
        // Three of the entry's five bytes: the marker and half of the offset.
        w.u8(1);
        w.i16(0);
        QTest::newRow("channel entry cut short")
            << w.bytes << QByteArray() << qint64(128) << SceneryPart::ChannelEntry;
    }
    {
        SceneryWriter w;
        const qint64 s = w.beginVorIls(0, 0);
        w.pointHere(w.channel(), s);
        // The range header's offset of 0 names no list, so the walk goes on to the next marker,
        // which lies at the end of the data.
        w.range(0);
        QTest::newRow("range list without its ending byte")
            << w.bytes << QByteArray() << w.size() << SceneryPart::VorIlsRangeList;
    }
    {
        SceneryWriter w;
        w.beginNdbs();
        w.range(0);
        w.bytes.chop(2);
        QTest::newRow("range header cut short")
            << w.bytes << QByteArray() << qint64(128) << SceneryPart::NdbRangeHeader;
    }
    {
        QByteArray file = oneVorIls(false, {}, {}, "LAST");
        file.chop(1);
        QTest::newRow("station list without its ending byte")
            << file << QByteArray("LAST") << qint64(file.size()) << SceneryPart::StationList;
    }
    {
        QByteArray file = oneVorIls(true, {}, {}, "CUT");
        // Removes the list's ending byte and five of the ILS's 54 bytes, which leaves 49 and puts
        // the entry's start at size - 49. The entry must be dropped although only unused bytes are
        // gone.
        file.chop(6); // inside the ILS's last, unused bytes
        QTest::newRow("entry cut short is not decoded")
            << file << QByteArray() << qint64(file.size() - 49) << SceneryPart::IlsEntry;
    }
    {
        SceneryWriter w;
        w.beginVorIlsList(0);
        w.vor({}, {}, "V");
        // No ending byte was written here, so this cuts the 44-byte VOR itself down to 43.
        w.bytes.chop(1);
        QTest::newRow("VOR entry cut short")
            << w.bytes << QByteArray() << qint64(w.size() - 43) << SceneryPart::VorEntry;
    }
    {
        QByteArray file = oneAirport(0, 0, 0, 0, "NONAME");
        // With both bytes gone the file ends with the six letters of NONAME; the stop is reported
        // at the first of them, not at the start of the airport entry.
        file.chop(2); // the name's zero byte and the list's ending byte
        QTest::newRow("airport name without its zero byte")
            << file << QByteArray() << qint64(file.size() - 6) << SceneryPart::AirportName;
    }
    {
        QByteArray file = oneAirport(0, 0, 0, 0, "");
        // Takes the ending byte, the empty name's zero byte and one byte of the fixed part, of
        // which 26 remain. The stop is therefore in the entry and not in its name.
        file.chop(2 + 1);
        QTest::newRow("airport entry cut short")
            << file << QByteArray() << qint64(file.size() - 26) << SceneryPart::AirportEntry;
    }
    {
        SceneryWriter w;
        w.beginAirportList("AREA");
        w.airport(0, 0, 0, 0, "A");
        QTest::newRow("airport list without its ending byte")
            << w.bytes << QByteArray("A") << w.size() << SceneryPart::AirportList;
    }
    {
        SceneryWriter w;
        w.beginAirports();
        w.u8(1);
        // Four bytes of an area header that takes seven before its text: the marker, two more
        // bytes and the four-byte offset.
        w.fill(3);
        QTest::newRow("area header cut short")
            << w.bytes << QByteArray() << qint64(128) << SceneryPart::AreaHeader;
    }
    {
        // The airport list lies before its section (a negative offset); the
        // second area header's text runs to the end of the file.
        SceneryWriter w;
        const qint64 list = w.size();
        w.airport(0, 0, 0, 0, "KEPT");
        w.end();
        const qint64 a = w.beginAirports();
        // The list lies before the section, so list - a is negative and must be accepted as long
        // as it lands inside the file.
        w.area("", std::int32_t(list - a));
        const qint64 second = w.size();
        w.u8(1);
        w.fill(2);
        w.i32(std::int32_t(list - a));
        w.bytes.append("TEXT WITHOUT END");
        // KEPT is expected twice: the second area's airports are delivered before its unfinished
        // text stops the walk. The text begins seven bytes into the header, hence second + 7.
        QTest::newRow("area text without its zero byte")
            << w.bytes << QByteArray("KEPT KEPT") << second + 7 << SceneryPart::AreaText;
    }
    {
        // An empty airport list before the section, named by the one area.
        SceneryWriter w;
        // This single ending byte is the whole airport list; the section begins right after it, so
        // offset -1 leads back to it.
        w.end();
        w.beginAirports();
        w.area("AREA", -1);
        QTest::newRow("area list without its ending byte")
            << w.bytes << QByteArray() << w.size() << SceneryPart::AreaList;
    }
    {
        SceneryWriter w;
        w.beginNdbList();
        w.ndb(0x0300, 0, {}, {}, "N1");
        const qint64 second = w.size();
        w.ndb(0x0300, 0, {}, {}, "N2");
        // The cut falls inside the second entry, so N1 is delivered and the stop is reported where
        // N2 begins.
        w.bytes.chop(20);
        QTest::newRow("NDB list cut in its second entry")
            << w.bytes << QByteArray("N1") << second << SceneryPart::NdbEntry;
    }
    {
        SceneryWriter w;
        w.beginNdbList();
        w.ndb(0x0300, 0, {}, {}, "N1");
        QTest::newRow("NDB list without its ending byte")
            << w.bytes << QByteArray("N1") << w.size() << SceneryPart::NdbList;
    }
}

void TestSceneryDecoding::walksEndAtTheEndOfTheData()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, found);
    QFETCH(qint64, offset);
    QFETCH(SceneryPart, part);
    WalkResult end;
    // Decoded from a copy of exactly the file's bytes, so that a read past
    // the end shows under the address sanitizer.
    const QByteArray exact(file.constData(), file.size());
    QCOMPARE(names(decodeAll(exact, ALL_KINDS, &end)), found);
    QCOMPARE(end.end, WalkEnd::DataEnded);
    QCOMPARE(end.offset, offset);
    QCOMPARE(sceneryPartName(end.part), sceneryPartName(part));
}

void TestSceneryDecoding::everyCutOfAFileIsSafe()
{
    SceneryWriter w;
    const qint64 s = w.beginVorIls(0, 1);
    const qint64 c0 = w.channel();
    const qint64 c1 = w.channel();
    w.pointHere(c0, s);
    w.pointHere(c1, s);
    const qint64 range = w.range();
    w.end();
    w.pointHere(range, s);
    w.vor(w.lat(1), w.lon(1), "V");
    w.ils(w.lat(1), w.lon(1), "I");
    w.end();
    w.beginAirportList("AREA");
    w.airport(0, 0, 0, 0, "APT");
    w.end();
    w.beginNdbList();
    w.ndb(0x0300, 0, {}, {}, "N");
    w.end();

    QCOMPARE(names(decodeAll(w.bytes, ALL_KINDS)), QByteArray("V I V I APT N"));
    // Even the longest cut, one byte short, must report that the data ended, because the last byte
    // is the one that ends the NDB list.
    for (qsizetype length = 0; length < w.bytes.size(); ++length) {
        const QByteArray cut(w.bytes.constData(), length);
        WalkResult end;
        const QList<SceneryRecord> records = decodeAll(cut, ALL_KINDS, &end);
        QVERIFY2(end.end == WalkEnd::DataEnded, qPrintable(QString::number(length)));
        QVERIFY(records.size() <= 6);
    }
}

// Headers that share a list each read it once; a file made of such headers is
// converted whole, as far as any real file could go.
void TestSceneryDecoding::headersSharingOneListAreComplete_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<SceneryKinds>("kinds");
    QTest::addColumn<qint64>("stations");

    // With channels sharing one range list, the expected count is channels * ranges * stations;
    // the rows use one range each.
    const auto vors = [](int channels, int ranges, int stations) {
        SceneryWriter w;
        w.beginSharedVorIlsList(channels, ranges);
        for (int i = 0; i < stations; ++i)
            w.vor(w.lat(1), w.lon(1), "V");
        w.end();
        return w.bytes;
    };
    QTest::newRow("64 channels, a range list of 20 VORs")
        << vors(64, 1, 20) << SceneryKinds(SceneryKind::Vor) << qint64(64 * 20);
    // Close to the limit on purpose of size: 30,000 table entries of 5 bytes and 39 VORs of 44
    // make about 152,000 bytes, which at eight entries a byte allows some 1.2 million steps, and
    // 1,170,000 stations are due.
    QTest::newRow("30,000 channels, a range list of 39 VORs")
        << vors(30000, 1, 39) << SceneryKinds(SceneryKind::Vor) << qint64(30000 * 39);
    QTest::newRow("300 channels, a range list of 2,000 VORs")
        << vors(300, 1, 2000) << SceneryKinds(SceneryKind::Vor) << qint64(300 * 2000);
    {
        SceneryWriter w;
        w.beginSharedNdbList(20000);
        for (int i = 0; i < 71; ++i)
            w.ndb(0x0300, 0, w.lat(1), w.lon(1), "N");
        w.end();
        QTest::newRow("20,000 NDB ranges, a list of 71")
            << w.bytes << SceneryKinds(SceneryKind::Ndb) << qint64(20000 * 71);
    }
    {
        SceneryWriter w;
        w.beginSharedAirportList(20000);
        for (int i = 0; i < 64; ++i)
            w.airport(0, 0, 0, 0, "");
        w.end();
        QTest::newRow("20,000 areas, a list of 64 airports")
            << w.bytes << SceneryKinds(SceneryKind::Airport) << qint64(20000 * 64);
    }
}

void TestSceneryDecoding::headersSharingOneListAreComplete()
{
    QFETCH(QByteArray, file);
    QFETCH(SceneryKinds, kinds);
    QFETCH(qint64, stations);
    qint64 count = 0;
    // Only counts the records, since some rows deliver more than a million of them.
    const WalkResult end = decodeSceneryFile(file, kinds, [&](const SceneryRecord&) { ++count; });
    QCOMPARE(count, stations);
    QCOMPARE(end.end, WalkEnd::Complete);
}

// Headers that all point to one list ask for that list again and again: the
// walk stops once it has stepped over as many entries as the file's size
// allows, and says so.
void TestSceneryDecoding::listsPointedToWithoutEndStopInProportion_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<SceneryKinds>("kinds");

    {
        // 30,000 channels, each with the same range list of 2,000 headers,
        // each pointing to the same list of 20 VORs.
        SceneryWriter w;
        // Followed to the end, this would be 30000 * 2000 * 20 = 1.2 billion stations from a small
        // file, so the walk has to stop itself.
        w.beginSharedVorIlsList(30000, 2000);
        for (int i = 0; i < 20; ++i)
            w.vor(w.lat(1), w.lon(1), "V");
        w.end();
        QTest::newRow("channels and ranges") << w.bytes << SceneryKinds(SceneryKind::Vor);
    }
    {
        // Every area header points to the same long airport list.
        SceneryWriter w;
        // 5,000 areas times 1,000 airports ask for five million entries; the NDB row below asks
        // for as many.
        w.beginSharedAirportList(5000);
        for (int i = 0; i < 1000; ++i)
            w.airport(0, 0, 0, 0, "APT");
        w.end();
        QTest::newRow("areas") << w.bytes << SceneryKinds(SceneryKind::Airport);
    }
    {
        // Thousands of NDB range headers on one list.
        SceneryWriter w;
        w.beginSharedNdbList(5000);
        for (int i = 0; i < 1000; ++i)
            w.ndb(0x0300, 0, w.lat(1), w.lon(1), "N");
        w.end();
        QTest::newRow("NDB ranges") << w.bytes << SceneryKinds(SceneryKind::Ndb);
    }
}

void TestSceneryDecoding::listsPointedToWithoutEndStopInProportion()
{
    QFETCH(QByteArray, file);
    QFETCH(SceneryKinds, kinds);
    qint64 count = 0;
    const WalkResult end = decodeSceneryFile(file, kinds, [&](const SceneryRecord&) { ++count; });
    // This ending is distinct from DataEnded, so a caller can tell a file that repeats its lists
    // too often from one that is cut short.
    QCOMPARE(end.end, WalkEnd::TooManyRepeats);
    // It names the entry or range header it was about to step over.
    QVERIFY2(end.offset >= 128 && end.offset < file.size(),
             qPrintable(QString::number(end.offset)));
    QVERIFY(end.part != SceneryPart::None);
    // Eight entries per byte of the file, and at least 4,096.
    QVERIFY2(count <= file.size() * 8 + 4096, qPrintable(QString::number(count)));
    // The lower limit keeps the walk from giving up too early: more than one station for each byte
    // of the file must have been delivered by then.
    QVERIFY(count > file.size());
}

// The densest file of real stations: one list of VORs with nothing between
// them, each walked once.
void TestSceneryDecoding::aDenseFileOfRealStationsIsComplete()
{
    // One range header leads to 50,000 NDB entries. Each takes more than 20 bytes, so walking them
    // once stays far below eight entries a byte and the limit on repeats must not be reached.
    SceneryWriter w;
    w.beginNdbList();
    for (int i = 0; i < 50000; ++i)
        w.ndb(0x0300, 0, w.lat(1), w.lon(1), "N");
    w.end();
    WalkResult end;
    QCOMPARE(decodeAll(w.bytes, SceneryKind::Ndb, &end).size(), 50000);
    QCOMPARE(end.end, WalkEnd::Complete);
}

// Runs the tests without creating an application object; nothing here needs an event loop or
// windows.
QTEST_APPLESS_MAIN(TestSceneryDecoding)
#include "test_scenery_decoding.moc"
