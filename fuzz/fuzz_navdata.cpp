// Fuzz target for record-line reading and coordinate texts.
//
// Input layout: bytes 0-1 and 2-3 are the latitude position and the field
// count (int16, little-endian), byte 4 chooses the delimiter (comma, tab or
// blank, modulo 3); the rest is the content of a navaid file. The file is cut
// into lines and decoded as the import does, and every line goes through getFields,
// cutFields, coordToDegrees and the whole record reading with those fields;
// split into its fields (quoted fields read with the comma), a line without
// quotes gives the same run and cut as the operations on the line.

#include "navdata/recordfields.h"
#include "navdata/recordimport.h"
#include "navdata/recordtext.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

std::int16_t int16At(const std::uint8_t* data)
{
    return static_cast<std::int16_t>(data[0] | (data[1] << 8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    const std::int16_t position = int16At(data);
    const std::int16_t count = int16At(data + 2);
    static const QString delimiters[] = {QStringLiteral(","), QStringLiteral("\t"),
                                         QStringLiteral(" ")};
    const QString& delimiter = delimiters[data[4] % 3];

    QByteArray content(reinterpret_cast<const char*>(data + 5), static_cast<qsizetype>(size - 5));
    QBuffer file(&content);
    file.open(QIODevice::ReadOnly);

    RecordLayout layout;
    layout.latPosition = position;
    layout.lonPosition = static_cast<std::int16_t>(position + 1);
    layout.fieldCount = count;
    layout.delimiter = delimiter;

    readRecordLines(file, [&](QByteArrayView bytes) {
        const QString line = recordLineText(bytes);
        const QString run = getFields(line, position, count, delimiter);
        const QString rest = cutFields(line, position, count, delimiter);
        // Cutting a run never makes a line longer.
        if (rest.size() > line.size())
            std::abort();
        (void)coordToDegrees(run);
        (void)coordToDegrees(line);
        (void)replaceAll(rest, delimiter, QStringLiteral("\r\n"));
        (void)entryFromRecord(line, layout);

        RecordFieldList split;
        split.split(line, delimiter);
        const QList<QStringView> fields = split.views();
        const QList<QStringView> left = cutFieldsOf(fields, position, count);
        if (fields.isEmpty() || left.isEmpty() || left.size() > fields.size())
            std::abort();
        if (!hasQuotedFields(line, delimiter)) {
            if (fieldRunOf(fields, position, count, delimiter) != run)
                std::abort();
            QString joined;
            for (qsizetype i = 0; i < left.size(); ++i)
                joined += (i > 0 ? delimiter : QString()) + left[i].toString();
            if (joined != rest)
                std::abort();
        }
        (void)coordToLongitude(run);
    });
    return 0;
}
