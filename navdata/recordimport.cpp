#include "navdata/recordimport.h"

#include "navdata/recordfields.h"
#include "numtext/numtext.h"

#include <QByteArray>
#include <QIODevice>

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr qint64 CHUNK_BYTES = 256 * 1024;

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
            const qsizetype end = bytes.indexOf(CR, from);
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
