#pragma once
// From the bytes of a navaid file to pick-list entries: the file's line ends
// and the reading of one record line.

#include "navdata/navaidentry.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>

class QIODevice;

// Where the coordinates stand in a record line.
struct RecordLayout
{
    std::int16_t latPosition = 1; // first field of the latitude
    std::int16_t lonPosition = 2; // first field of the longitude
    std::int16_t fieldCount = 1;  // fields each coordinate occupies
    QString delimiter = QStringLiteral(",");
};

// The entry a record line gives, or nothing when its latitude or longitude
// text is rejected or names no point of the earth (a latitude outside -90..90,
// a longitude outside 0..360 once a west longitude is 360 minus its value). The label is what is
// left once both coordinate runs are cut out, its fields one per line.
[[nodiscard]] std::optional<NavaidEntry> entryFromRecord(QStringView line,
                                                         const RecordLayout& layout);

// Reads `device` to its end and hands each line, without its line end, to
// `onLine`. A carriage return, a carriage return followed by a line feed and a
// line feed alone each end a line, so files written on any system, and files
// mixing their line ends, give one line per record. The last line needs no
// line end. The device is read in chunks, so memory follows the
// longest line, never the whole file twice.
// False when a read fails; the lines completed before the failure have been
// handed on, the unfinished one is dropped.
bool readRecordLines(QIODevice& device, const std::function<void(QByteArrayView line)>& onLine);

// What reading a file gave. Lines are numbered from 1 in the order read.
struct ImportCounts
{
    qint64 added = 0;
    // Lines that gave no entry; blank lines (nothing but blanks and tabs)
    // hold no record and are not counted.
    qint64 skipped = 0;
    qint64 firstSkippedLine = 0; // 0 when no line was skipped
    bool readComplete = true;    // false when a read failed before the end
};

// Reads `device` to its end and appends the entry of every record line to
// `entries`. Without a layout (a field setting that does not fit 16 bits) no
// line gives an entry. On a failed read the entries of the lines read before
// it are kept.
ImportCounts readRecords(QIODevice& device, const std::optional<RecordLayout>& layout,
                         QList<NavaidEntry>& entries);
