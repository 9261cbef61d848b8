/*
 * Checks the text line a scenery record is turned into: latitude and longitude as a letter and
 * seven digits, the name, then a last field that depends on the kind. Two tables pair fixed inputs
 * with the exact bytes expected. Two sweeps run raw integers through the decoding functions and
 * compare the resulting fields with texts built by patternText(), so they check that two ways of
 * writing a number agree. The tests share no state, so their order does not matter.
 */
#include "converter/scenery_line.h"
#include "numtext/numtext.h"

#include <QTest>

#include <cmath>
#include <cstdint>

// Lets a whole record travel through a QVariant as a column of the lines() table. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(SceneryRecord)

namespace {

// Elevation and heading stay as SceneryRecord sets them, since the lines expected for these kinds
// show only the frequency.
SceneryRecord navaid(SceneryKind kind, double lat, double lon, const QByteArray& name,
                     double frequency)
{
    SceneryRecord r;
    r.kind = kind;
    r.latitude = lat;
    r.longitude = lon;
    r.name = name;
    r.frequency = frequency;
    return r;
}

SceneryRecord airport(double lat, double lon, const QByteArray& name, int elevation, double heading)
{
    SceneryRecord r;
    r.kind = SceneryKind::Airport;
    r.latitude = lat;
    r.longitude = lon;
    r.name = name;
    r.elevation = elevation;
    r.heading = heading;
    return r;
}

} // namespace

// Qt Test runs a slot ending in _data first, then the slot of the same name without the suffix
// once per row. The two sweeps have no table and run once.
class TestSceneryLine : public QObject
{
    Q_OBJECT

private slots:
    void coordinateTexts_data();
    void coordinateTexts();
    void lines_data();
    void lines();
    void numberFieldsAgreeWithNumberTexts();
    void coordinatesAgreeWithTheCutOfEachPart();
};

void TestSceneryLine::coordinateTexts_data()
{
    QTest::addColumn<bool>("isLatitude");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("35.5125") << true << 35.5125 << QByteArray("N0353045");
    QTest::newRow("-35.5125") << true << -35.5125 << QByteArray("S0353045");
    // As a double 35.3 lies slightly below its decimal value: the minutes come to 17.99... and are
    // cut to 17, the seconds to 59.99... and are cut to 59. Rounding would give N0351800 instead.
    QTest::newRow("35.3 cut, not rounded") << true << 35.3 << QByteArray("N0351759");
    QTest::newRow("35.1") << true << 35.1 << QByteArray("N0350600");
    // The minutes come to 23, but 23/60 is a hair more than this value, leaving a tiny negative
    // remainder that must be written 00 without a minus sign.
    QTest::newRow("seconds a hair below zero cut to 0")
        << true << 0.3833333333333333 << QByteArray("N0002300");
    QTest::newRow("0") << true << 0.0 << QByteArray("N0000000");
    // About 0.06 seconds south: every digit is cut to zero, so the letter must come from the sign
    // of the value and not from the digits.
    QTest::newRow("just south of the equator") << true << -90.0 / 5000875 << QByteArray("S0000000");
    QTest::newRow("-90") << true << -90.0 << QByteArray("S0900000");
    QTest::newRow("beyond a pole keeps three digits") << true << 150.5 << QByteArray("N1503000");

    QTest::newRow("139.75") << false << 139.75 << QByteArray("E1394500");
    // Above 180 the longitude is written west as 360 minus the value, here 20. Exactly 180 stays
    // east, while 360 becomes W0000000.
    QTest::newRow("340") << false << 340.0 << QByteArray("W0200000");
    QTest::newRow("180") << false << 180.0 << QByteArray("E1800000");
    QTest::newRow("180.5") << false << 180.5 << QByteArray("W1793000");
    QTest::newRow("360") << false << 360.0 << QByteArray("W0000000");
    QTest::newRow("0 east") << false << 0.0 << QByteArray("E0000000");
    QTest::newRow("359.99997854") << false << 359.99997854 << QByteArray("W0000000");
}

void TestSceneryLine::coordinateTexts()
{
    QFETCH(bool, isLatitude);
    QFETCH(double, degrees);
    QFETCH(QByteArray, text);
    QCOMPARE(isLatitude ? latitudeDmsText(degrees) : longitudeDmsText(degrees), text);
}

void TestSceneryLine::lines_data()
{
    QTest::addColumn<SceneryRecord>("record");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("VOR") << navaid(SceneryKind::Vor, 35.5125, 139.75, "ALPHA", 112.2)
                         << QByteArray("N0353045,E1394500,ALPHA,112.20");
    QTest::newRow("NDB") << navaid(SceneryKind::Ndb, -35.5125, 340, "BRAVO", 345.5)
                         << QByteArray("S0353045,W0200000,BRAVO,345.5");
    QTest::newRow("airport") << airport(35.5125, 139.75, "CHARLIE", 35, 340)
                             << QByteArray("N0353045,E1394500,CHARLIE,Elev 35   340deg");
    QTest::newRow("ILS") << navaid(SceneryKind::Ils, 35.3, 180, "ILS 34R", 108.65)
                         << QByteArray("N0351759,E1800000,ILS 34R,108.65");
    QTest::newRow("VOR 108 MHz") << navaid(SceneryKind::Vor, 0, 0, "V", 108)
                                 << QByteArray("N0000000,E0000000,V,108.00");
    // The whole part is padded to three digits but not limited to them: 90 gives 090.0 and 1700
    // keeps all four.
    QTest::newRow("NDB 90 kHz") << navaid(SceneryKind::Ndb, 0, 0, "N", 90)
                                << QByteArray("N0000000,E0000000,N,090.0");
    QTest::newRow("NDB 1700 kHz") << navaid(SceneryKind::Ndb, 0, 0, "N", 1700)
                                  << QByteArray("N0000000,E0000000,N,1700.0");
    // The minus sign takes the place of the space that follows Elev for other elevations.
    QTest::newRow("airport at -3 feet")
        << airport(0, 0, "LOW", -3, 270) << QByteArray("N0000000,E0000000,LOW,Elev-3   270deg");
    // Unlike the coordinates, the heading is rounded, and the result is not wrapped round to 000.
    QTest::newRow("heading 359.6 is written 360")
        << airport(0, 0, "H", 0, 359.6) << QByteArray("N0000000,E0000000,H,Elev 0   360deg");
    QTest::newRow("heading 7") << airport(0, 0, "H", 12345, 7)
                               << QByteArray("N0000000,E0000000,H,Elev 12345   007deg");
    QTest::newRow("a comma in the name adds a field")
        << navaid(SceneryKind::Vor, 0, 0, "TOKYO,JAPAN", 113)
        << QByteArray("N0000000,E0000000,TOKYO,JAPAN,113.00");
    // The explicit lengths keep the zero byte, where a plain C string would end: 18 bytes of
    // coordinates and commas, 8 of name and 7 of frequency make 33.
    QTest::newRow("8-bit and zero bytes pass unchanged")
        << navaid(SceneryKind::Vor, 0, 0, QByteArray("M\xDCNCHEN\0", 8), 108)
        << QByteArray("N0000000,E0000000,M\xDCNCHEN\0,108.00", 33);
    QTest::newRow("empty name") << airport(0, 0, "", 0, 0)
                                << QByteArray("N0000000,E0000000,,Elev 0   000deg");
}

void TestSceneryLine::lines()
{
    QFETCH(SceneryRecord, record);
    QFETCH(QByteArray, line);
    QCOMPARE(formatSceneryLine(record), line);

    // Appending must leave the text already there untouched and, with no third argument, add no
    // line end.
    QByteArray appended("before\r\n");
    appendSceneryLine(appended, record);
    QCOMPARE(appended, "before\r\n" + line);
}

void TestSceneryLine::numberFieldsAgreeWithNumberTexts()
{
    // The line's frequency and heading fields are written without going
    // through a text per number; they must read exactly as the number texts
    // write them, for every value a scenery file can hold, halves included.
    const auto lastField = [](const SceneryRecord& r) {
        // Searching from the end finds the number field whatever the name holds, as the number
        // fields contain no comma.
        const QByteArray line = formatSceneryLine(r);
        return line.mid(line.lastIndexOf(',') + 1);
    };

    SceneryRecord vor = navaid(SceneryKind::Vor, 0, 0, "V", 0);
    SceneryRecord ndb = navaid(SceneryKind::Ndb, 0, 0, "N", 0);
    SceneryRecord apt = airport(0, 0, "A", 0, 0);
    // The counter is an int so that it can pass 32767 and end the loop; a 16-bit one could not.
    for (int v = -32768; v <= 32767; ++v) {
        vor.frequency = channelFrequency(v);
        QCOMPARE(lastField(vor), patternText(vor.frequency, u"000.00").toLatin1());
        apt.heading = airportHeading(std::int16_t(v));
        QCOMPARE(lastField(apt), "Elev 0   " + patternText(apt.heading, u"000").toLatin1() + "deg");
        // 255 is the largest value the byte can hold, well past a single decimal digit.
        for (int tenths : {0, 1, 5, 9, 255}) {
            ndb.frequency = ndbFrequency(std::int16_t(v), std::uint8_t(tenths));
            QCOMPARE(lastField(ndb), patternText(ndb.frequency, u"000.0").toLatin1());
        }
    }
}

void TestSceneryLine::coordinatesAgreeWithTheCutOfEachPart()
{
    // Degrees, minutes and seconds each cut to their whole part in double
    // arithmetic, each written by the number texts: the coordinate texts must
    // read the same for values right across what a scenery file can hold.
    const auto dms = [](char letter, double m) {
        // Expects m to be zero or more, so callers pass the absolute latitude or 360 minus the
        // longitude. For 35.5125 this gives 35, then 30 from 30.75, then 45.
        const double d = std::trunc(m);
        const double minutes = std::trunc((m - d) * 60);
        const double seconds = std::trunc((m - d - minutes / 60) * 3600);
        return letter + patternText(d, u"000").toLatin1() + patternText(minutes, u"00").toLatin1()
               + patternText(seconds, u"00").toLatin1();
    };
    // The odd step varies all three bytes and reaches both halves of the 24-bit range in about
    // 16,800 values instead of 16.7 million.
    for (std::uint32_t v = 0; v < (1u << 24); v += 997) {
        const auto b0 = std::uint8_t(v), b1 = std::uint8_t(v >> 8), b2 = std::uint8_t(v >> 16);
        const double lat = threeByteLatitude(b0, b1, b2);
        QCOMPARE(latitudeDmsText(lat), lat >= 0 ? dms('N', lat) : dms('S', std::abs(lat)));
        const double lon = threeByteLongitude(b0, b1, b2);
        QCOMPARE(longitudeDmsText(lon), lon <= 180 ? dms('E', lon) : dms('W', 360 - lon));
        // Repeating the low byte below the 24 bits fills all 32: 0x0003E5 becomes 0x0003E5E5. From
        // v = 0x800000 on, the signed value is negative.
        const auto wide = std::int32_t(v * 256 + v % 256);
        const double airportLat = airportLatitude(wide);
        QCOMPARE(latitudeDmsText(airportLat),
                 airportLat >= 0 ? dms('N', airportLat) : dms('S', std::abs(airportLat)));
        const double airportLon = airportLongitude(wide);
        QCOMPARE(longitudeDmsText(airportLon),
                 airportLon <= 180 ? dms('E', airportLon) : dms('W', 360 - airportLon));
    }
}

QTEST_APPLESS_MAIN(TestSceneryLine)
#include "test_scenery_line.moc"
