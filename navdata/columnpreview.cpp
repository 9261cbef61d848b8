/*
 * Reads the start of a navaid file as text lines and, as a separate step, cuts such lines into
 * fields. The two steps are apart so that the same lines can be cut again with another delimiter
 * without going back to the file. The path of the bytes is device, BoundedInput, for marked UTF-16
 * also Utf16Input, and then the record line reader.
 */
#include "navdata/columnpreview.h"

#include "navdata/importinput.h"
#include "navdata/recordfields.h"
#include "navdata/recordimport.h"
#include "navdata/recordtext.h"

#include <algorithm>
#include <optional>

QStringList previewLines(QIODevice& device, int maxLines)
{
    QStringList lines;
    // The sample is peeked, not read, so the line reading below still begins at the first byte.
    const InputEncoding encoding = inputEncoding(device.peek(ENCODING_SAMPLE_BYTES));
    if (encoding == InputEncoding::Utf16WithoutMark || encoding == InputEncoding::ZeroBytes)
        return lines;
    BoundedInput input(device, PREVIEW_MAX_BYTES);
    std::optional<Utf16Input> utf16;
    QIODevice* source = &input;
    if (encoding == InputEncoding::Utf16LittleEndian || encoding == InputEncoding::Utf16BigEndian) {
        // The converter sits on top of the bounded input, so PREVIEW_MAX_BYTES counts bytes of the
        // file and not converted UTF-8.
        utf16.emplace(input, encoding == InputEncoding::Utf16BigEndian ? QStringConverter::Utf16BE
                                                                       : QStringConverter::Utf16LE);
        source = &*utf16;
    }
    // The first line beyond maxLines stops the input; lines the reader may still deliver after
    // that are dropped by the size test.
    readRecordLines(*source, [&](QByteArrayView line) {
        if (lines.size() < maxLines)
            lines.append(recordLineText(line));
        else
            input.stop();
    });
    return lines;
}

ColumnPreview columnPreview(const QStringList& lines, QStringView delimiter)
{
    ColumnPreview preview;
    RecordFieldList fields;
    for (const QString& line : lines) {
        fields.split(line, delimiter);
        QStringList row;
        for (qsizetype i = 0; i < fields.size(); ++i)
            row.append(fields.at(i).toString());
        preview.columns = std::max(preview.columns, row.size());
        preview.rows.append(row);
    }
    if (!preview.rows.isEmpty()) {
        const QStringList& first = preview.rows.first();
        // "Lat,Lon,Name" counts as a header; "Lat1,Lon1" does not because of its digits, nor does
        // a line of one field or of blank fields only.
        const bool header = first.size() > 1
                            && std::none_of(first.begin(), first.end(),
                                            [](const QString& f) { return holdsDigit(f); })
                            && std::any_of(first.begin(), first.end(),
                                           [](const QString& f) { return !f.trimmed().isEmpty(); });
        if (header)
            for (const QString& name : first)
                preview.names.append(name.trimmed());
    }
    return preview;
}
