#pragma once
// The sample scenery file shipped as data/sample.bgl: a handful of made-up
// stations around Iceland, built with the test fixture writer, and the lines
// the converter writes for them. Nothing in it comes from a real scenery file.

#include "tests/converter/scenery_writer.h"

#include <QByteArray>
#include <QList>

namespace sample_scenery_detail {

// The file holds a position to a fraction of a second, and the converter cuts
// minutes and seconds to their whole parts: each station lies half a second
// beyond the whole second meant (north, and west), so that the line shows it.
constexpr double HALF_SECOND = 0.5 / 3600;

inline SceneryWriter::Three north(double degrees)
{
    return SceneryWriter::lat(degrees + HALF_SECOND);
}
inline SceneryWriter::Three west(double degrees)
{
    return SceneryWriter::lon(360 - degrees - HALF_SECOND);
}
inline std::int32_t airportNorth(double degrees)
{
    return SceneryWriter::airportLat(degrees + HALF_SECOND);
}
inline std::int32_t airportWest(double degrees)
{
    return SceneryWriter::airportLon(-degrees - HALF_SECOND);
}

} // namespace sample_scenery_detail

inline QByteArray sampleScenery()
{
    using namespace sample_scenery_detail;
    SceneryWriter w;

    // VOR/ILS: channels 84 to 86 (112.20 to 112.30 MHz), the middle one empty.
    const qint64 vorIls = w.beginVorIls(84, 86);
    const qint64 channel84 = w.channel();
    w.channel(0);
    const qint64 channel86 = w.channel();
    w.end();
    w.pointHere(channel84, vorIls);
    const qint64 ranges84 = w.range();
    w.end();
    w.pointHere(ranges84, vorIls);
    w.vor(north(64.5), west(21.75), "SAMPLE ALPHA VOR");
    w.ils(north(65.65), west(18.1), "SAMPLE ILS 01");
    w.end();
    w.pointHere(channel86, vorIls);
    const qint64 ranges86 = w.range();
    w.end();
    w.pointHere(ranges86, vorIls);
    w.vor(north(65.25), west(14.5), "SAMPLE BRAVO VOR");
    w.end();

    // Airports: one area of two. Elevation in 1/256 metre, heading in 1/65536
    // of a circle.
    w.beginAirportList("SAMPLE AREA");
    w.airport(airportNorth(64.75), airportWest(20.5), 120 * 256, 16384, "SAMPLE CHARLIE FIELD");
    w.airport(airportNorth(66.1), airportWest(16.25), 15 * 256, -8192, "SAMPLE DELTA STRIP");
    w.end();

    // NDBs: one list of two.
    w.beginNdbList();
    w.ndb(0x0345, 5, north(63.9), west(19.4), "SAMPLE ECHO");
    w.ndb(0x0412, 0, north(66.4), west(22.8), "SAMPLE FOXTROT");
    w.end();
    return w.bytes;
}

// The converter's lines for the sample with every kind ticked, in the order it
// writes them: VOR and ILS, then airports, then NDBs.
inline QList<QByteArray> sampleSceneryLines()
{
    return {
        "N0643000,W0214500,SAMPLE ALPHA VOR,112.20",
        "N0653900,W0180600,SAMPLE ILS 01,112.20",
        "N0651500,W0143000,SAMPLE BRAVO VOR,112.30",
        "N0644500,W0203000,SAMPLE CHARLIE FIELD,Elev 393   090deg",
        "N0660600,W0161500,SAMPLE DELTA STRIP,Elev 49   315deg",
        "N0635400,W0192400,SAMPLE ECHO,345.5",
        "N0662400,W0224800,SAMPLE FOXTROT,412.0",
    };
}
