#include "navdata/recordimport.h"

#include "navdata/recordfields.h"
#include "navdata/recordtext.h"
#include "numtext/numtext.h"

#include <QByteArray>
#include <QIODevice>
#include <algorithm>

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr qint64 CHUNK_BYTES = 256 * 1024;
constexpr double MAX_LATITUDE = 90;
// Longitudes run east from 0 to 360, a west longitude being 360 minus its
// magnitude.
constexpr double MAX_LONGITUDE = 360;

const QString LABEL_LINE_END = QStringLiteral("\r\n");

} // namespace

std::optional<NavaidEntry> entryFromRecord(QStringView line, const RecordLayout& layout)
{
    const std::int16_t count = layout.fieldCount;
    const Degrees lat =
        coordToDegrees(getFields(line, layout.latPosition, count, layout.delimiter));
    if (!lat)
        return std::nullopt;
    const Degrees lon =
        coordToDegrees(getFields(line, layout.lonPosition, count, layout.delimiter));
    if (!lon)
        return std::nullopt;
    // A point that cannot be on the earth is no navaid: the line is skipped
    // like one whose coordinates cannot be read. Written so that a NaN fails.
    if (!(*lat >= -MAX_LATITUDE && *lat <= MAX_LATITUDE) || !(*lon >= 0 && *lon <= MAX_LONGITUDE))
        return std::nullopt;

    // The later run is cut first, so that the earlier position still names the
    // same field.
    const bool latLater = layout.latPosition > layout.lonPosition;
    const std::int16_t first = latLater ? layout.latPosition : layout.lonPosition;
    const std::int16_t second = latLater ? layout.lonPosition : layout.latPosition;
    const QString rest =
        cutFields(cutFields(line, first, count, layout.delimiter), second, count, layout.delimiter);

    return NavaidEntry{replaceAll(rest, layout.delimiter, LABEL_LINE_END), decimalText(*lat),
                       decimalText(*lon)};
}

namespace {

// Index of the first carriage return or line feed at or after `from`; -1 when
// there is none.
qsizetype lineEndAt(QByteArrayView bytes, qsizetype from)
{
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    for (const char* p = begin + from; p != end; ++p)
        if (*p == CR || *p == LF)
            return p - begin;
    return -1;
}

bool isBlank(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

} // namespace

bool readRecordLines(QIODevice& device, const std::function<void(QByteArrayView line)>& onLine)
{
    QByteArray chunk(CHUNK_BYTES, Qt::Uninitialized);
    // The start of a line that the previous chunk did not finish.
    QByteArray pending;
    // The previous chunk ended with a carriage return: a line feed at the start
    // of this one still belongs to that line end.
    bool lineFeedMayFollow = false;

    for (;;) {
        const qint64 read = device.read(chunk.data(), CHUNK_BYTES);
        if (read < 0)
            return false;
        if (read == 0)
            break;
        const QByteArrayView bytes(chunk.constData(), read);
        qsizetype from = 0;
        if (lineFeedMayFollow && bytes[0] == LF)
            from = 1;
        lineFeedMayFollow = false;

        for (;;) {
            const qsizetype end = lineEndAt(bytes, from);
            if (end < 0) {
                pending.append(bytes.sliced(from));
                break;
            }
            const QByteArrayView piece = bytes.sliced(from, end - from);
            if (pending.isEmpty()) {
                onLine(piece);
            } else {
                pending.append(piece);
                onLine(pending);
                pending.clear();
            }
            from = end + 1;
            if (bytes[end] == LF)
                continue;
            if (from == bytes.size()) {
                lineFeedMayFollow = true;
                break;
            }
            if (bytes[from] == LF)
                ++from;
        }
    }
    if (!pending.isEmpty())
        onLine(pending);
    return true;
}

ImportCounts readRecords(QIODevice& device, const std::optional<RecordLayout>& layout,
                         QList<NavaidEntry>& entries)
{
    ImportCounts counts;
    qint64 lineNumber = 0;
    counts.readComplete = readRecordLines(device, [&](QByteArrayView line) {
        ++lineNumber;
        if (layout) {
            if (std::optional<NavaidEntry> entry = entryFromRecord(recordLineText(line), *layout)) {
                entries.append(std::move(*entry));
                ++counts.added;
                return;
            }
        }
        if (isBlank(line))
            return;
        if (counts.skipped++ == 0)
            counts.firstSkippedLine = lineNumber;
    });
    return counts;
}
