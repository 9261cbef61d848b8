#pragma once
// The comma-separated text line of a decoded station, in the coordinate form
// that the chart program's import reads with its default settings:
//
//   VOR, ILS  N0353045,E1394500,ALPHA,112.20
//   NDB       S0353045,W0200000,BRAVO,345.5
//   Airport   N0353045,E1394500,CHARLIE,Elev 35   340deg
//
// Fields are separated by a comma with nothing around it and nothing quoted,
// so a comma inside a name adds a field. Lines are 8-bit text: the name's
// bytes are copied as they are.

#include "converter/scenery_file.h"

#include <QByteArray>
#include <QByteArrayView>

// "N" or "S", then degrees (three digits), minutes and seconds (two digits
// each), every part cut to its whole part, never rounded: 35.3 gives N0351759.
QByteArray latitudeDmsText(double latitude);

// "E" up to 180 degrees east, above that "W" with 360 minus the longitude;
// then degrees, minutes and seconds as for the latitude: 340 gives W0200000.
QByteArray longitudeDmsText(double longitude);

// The line of one station, without its line end.
QByteArray formatSceneryLine(const SceneryRecord& record);

// Appends the line of one station and then lineEnd to out. Used where many
// lines are written: the line is written straight into out, which grows once
// for it.
void appendSceneryLine(QByteArray& out, const SceneryRecord& record, QByteArrayView lineEnd = {});
