#include "navdata/recordimport.h"

#include "navdata/recordfields.h"
#include "navdata/recordtext.h"
#include "numtext/numtext.h"

#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <cstring>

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

// Finds the line ends of one read chunk in order. The next carriage return
// and the next line feed are each looked for with memchr and kept until they
// are passed, so every byte is looked at at most twice, whatever the file's
// line ends: the search stays linear and runs at memchr's speed.
class LineEndFinder
{
public:
    explicit LineEndFinder(QByteArrayView bytes)
        : m_bytes(bytes)
    {}

    // Index of the first carriage return or line feed at or after `from`; -1
    // when there is none.
    qsizetype at(qsizetype from)
    {
        m_nextCr = next(m_nextCr, from, CR);
        m_nextLf = next(m_nextLf, from, LF);
        const qsizetype found = std::min(m_nextCr, m_nextLf);
        return found == m_bytes.size() ? -1 : found;
    }

private:
    // The kept index of `c` when it still lies ahead, or the next one from
    // `from`; the size of the chunk when there is none.
    qsizetype next(qsizetype kept, qsizetype from, char c) const
    {
        if (kept >= from)
            return kept;
        const char* const start = m_bytes.data() + from;
        const void* found = std::memchr(start, c, static_cast<std::size_t>(m_bytes.size() - from));
        return found ? static_cast<const char*>(found) - m_bytes.data() : m_bytes.size();
    }

    QByteArrayView m_bytes;
    qsizetype m_nextCr = -1;
    qsizetype m_nextLf = -1;
};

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

        LineEndFinder lineEnds(bytes);
        for (;;) {
            const qsizetype end = lineEnds.at(from);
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
