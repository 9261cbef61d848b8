#pragma once
// From the bytes of a navaid file to pick-list entries: the file's line ends
// and the reading of one record line.

#include "navdata/navaidentry.h"

#include <QByteArrayView>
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
// text is rejected. The label is what is left once both coordinate runs are
// cut out, its fields one per line.
[[nodiscard]] std::optional<NavaidEntry> entryFromRecord(QStringView line,
                                                         const RecordLayout& layout);

// Reads `device` to its end and hands each line, without its line end, to
// `onLine`. A carriage return ends a line and a line feed right after it
// belongs to that end; a line feed alone stays in the line's text. The last
// line needs no line end. The device is read in chunks, so memory follows the
// longest line, never the whole file twice.
// False when a read fails; the lines completed before the failure have been
// handed on, the unfinished one is dropped.
bool readRecordLines(QIODevice& device, const std::function<void(QByteArrayView line)>& onLine);
