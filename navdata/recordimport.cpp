#include "navdata/recordimport.h"

#include "navdata/importinput.h"
#include "navdata/recordfields.h"
#include "navdata/recordtext.h"
#include "numtext/numtext.h"

#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <array>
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

// A point that cannot be on the earth is no navaid: the line is skipped like
// one whose coordinates cannot be read. Written so that a NaN fails.
bool onEarth(double lat, double lon)
{
    return lat >= -MAX_LATITUDE && lat <= MAX_LATITUDE && lon >= 0 && lon <= MAX_LONGITUDE;
}

// How many lines tell how much room the entries of the file will take, and
// how much more than that to take, for lines that are longer further on.
constexpr qint64 LINES_BEFORE_RESERVING = 2000;
constexpr double ROOM_TO_SPARE = 1.1;

} // namespace

RecordReader::RecordReader(const RecordLayout& layout)
    : m_layout(layout)
    , m_quotes(layout.delimiter == u",")
    , m_split(!layout.labelFields.isEmpty())
{}

bool RecordReader::read(QStringView line, NavaidEntries& entries)
{
    return read(line, entries, m_quotes && mayHoldQuotedField(line));
}

bool RecordReader::read(QStringView line, NavaidEntries& entries, bool quoteInLine)
{
    const RecordLayout& layout = m_layout;
    const std::int16_t count = layout.fieldCount;
    double lat = 0;
    double lon = 0;
    if (m_split || (m_quotes && quoteInLine))
        return readSplit(line, entries);
    if (!readDegrees(fieldRun(line, layout.latPosition, count, layout.delimiter), lat)
        || !readLongitude(fieldRun(line, layout.lonPosition, count, layout.delimiter), lon))
        return false;
    if (!onEarth(lat, lon))
        return false;

    // The later run is cut first, so that the earlier position still names the
    // same field.
    const bool latLater = layout.latPosition > layout.lonPosition;
    const std::int16_t first = latLater ? layout.latPosition : layout.lonPosition;
    const std::int16_t second = latLater ? layout.lonPosition : layout.latPosition;
    cutFieldsInto(line, first, count, layout.delimiter, m_laterCut);
    const FieldCut rest = cutFieldParts(m_laterCut, second, count, layout.delimiter);
    if (layout.delimiter.size() == 1) {
        // The label straight into the list: the parts of the rest, each
        // delimiter a line end. A delimiter of one character lies in one
        // part, so the parts can be replaced one by one.
        const QChar delimiter = layout.delimiter[0];
        qsizetype size = 0;
        for (const QStringView part : {rest.left, rest.between, rest.right})
            size += replacedSize(part, delimiter, LABEL_LINE_END);
        QChar* out = entries.labels.appendUninitialized(size);
        for (const QStringView part : {rest.left, rest.between, rest.right})
            out = writeReplaced(part, delimiter, LABEL_LINE_END, out);
    } else {
        m_rest.resize(0);
        for (const QStringView part : {rest.left, rest.between, rest.right})
            m_rest.append(part);
        replaceAllInto(m_rest, layout.delimiter, LABEL_LINE_END, m_label);
        entries.labels.append(m_label);
    }
    std::array<char16_t, DECIMAL_TEXT_MAX> degrees{};
    double number = 0;
    const qsizetype latSize = writeDecimalText(lat, degrees.data(), number);
    entries.latTexts.append(QStringView(degrees.data(), latSize), number);
    const qsizetype lonSize = writeDecimalText(lon, degrees.data(), number);
    entries.lonTexts.append(QStringView(degrees.data(), lonSize), number);
    return true;
}

void RecordReader::appendDegrees(double lat, double lon, NavaidEntries& entries)
{
    std::array<char16_t, DECIMAL_TEXT_MAX> degrees{};
    entries.latTexts.append(QStringView(degrees.data(), writeDecimalText(lat, degrees.data())));
    entries.lonTexts.append(QStringView(degrees.data(), writeDecimalText(lon, degrees.data())));
}

bool RecordReader::readSplit(QStringView line, NavaidEntries& entries)
{
    const RecordLayout& layout = m_layout;
    const std::int16_t count = layout.fieldCount;
    m_fields.split(line, layout.delimiter);
    const QList<QStringView> fields = m_fields.views();
    double lat = 0;
    double lon = 0;
    if (!readDegrees(fieldRunOf(fields, layout.latPosition, count, layout.delimiter), lat)
        || !readLongitude(fieldRunOf(fields, layout.lonPosition, count, layout.delimiter), lon)
        || !onEarth(lat, lon))
        return false;

    m_label.resize(0);
    auto addLine = [this, first = true](QStringView text) mutable {
        if (!first)
            m_label.append(LABEL_LINE_END);
        first = false;
        m_label.append(text);
    };
    if (layout.labelFields.isEmpty()) {
        const bool latLater = layout.latPosition > layout.lonPosition;
        const std::int16_t later = latLater ? layout.latPosition : layout.lonPosition;
        const std::int16_t earlier = latLater ? layout.lonPosition : layout.latPosition;
        for (const QStringView field :
             cutFieldsOf(cutFieldsOf(fields, later, count), earlier, count))
            addLine(field);
    } else {
        // The chosen fields in the order chosen; one the line does not have
        // (or no field number at all) gives no label line.
        for (const std::int16_t number : layout.labelFields)
            if (number >= 1 && number <= fields.size())
                addLine(fields[number - 1]);
    }
    entries.labels.append(m_label);
    appendDegrees(lat, lon, entries);
    return true;
}

bool RecordReader::isHeader(QStringView line)
{
    const RecordLayout& layout = m_layout;
    m_fields.split(line, layout.delimiter);
    const QList<QStringView> fields = m_fields.views();
    for (const std::int16_t position : {layout.latPosition, layout.lonPosition}) {
        const QString text = fieldRunOf(fields, position, layout.fieldCount, layout.delimiter);
        if (text.trimmed().isEmpty() || holdsDigit(text))
            return false;
    }
    return true;
}

std::optional<NavaidEntry> entryFromRecord(QStringView line, const RecordLayout& layout)
{
    NavaidEntries entries;
    if (!RecordReader(layout).read(line, entries))
        return std::nullopt;
    return entries.entry(0);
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

namespace {

// The import loop over the lines of `device`; `input` is told to stop when
// the entries reach their bound.
ImportCounts readRecordsOf(QIODevice& device, BoundedInput& input,
                           const std::optional<RecordLayout>& layout, NavaidEntries& entries,
                           qint64 maxEntries)
{
    ImportCounts counts;
    qint64 lineNumber = 0;
    std::optional<RecordReader> reader;
    if (layout)
        reader.emplace(*layout);
    QString text; // the text of the line at hand, its room used again
    // Once some lines are read, the room for the entries of the whole file
    // is taken at once, from what those lines gave and the part of the file
    // they took: growing a few megabytes by doubling copies each of them.
    const qint64 fileBytes = device.isSequential() ? 0 : device.size() - device.pos();
    qint64 bytesRead = 0;
    const qsizetype entriesBefore = entries.size();
    bool recordSeen = false; // a line that is not blank came before
    counts.readComplete = readRecordLines(device, [&](QByteArrayView line) {
        if (counts.stop != ImportCounts::Stop::None)
            return; // the rest of the last chunk read
        ++lineNumber;
        bytesRead += line.size() + 1;
        if (lineNumber == LINES_BEFORE_RESERVING && fileBytes > 0 && entries.size() > entriesBefore)
            entries.reserveScaled(ROOM_TO_SPARE * double(fileBytes) / double(bytesRead));
        const bool firstRecord = !recordSeen;
        if (reader) {
            recordLineTextInto(line, text);
            const bool quoteInLine = std::memchr(line.data(), '"', std::size_t(line.size()));
            if (reader->read(text, entries, quoteInLine)) {
                recordSeen = true;
                if (++counts.added >= maxEntries) {
                    counts.stop = ImportCounts::Stop::EntryBound;
                    input.stop();
                }
                return;
            }
        }
        if (isBlank(line))
            return;
        recordSeen = true;
        if (firstRecord && reader && reader->isHeader(text)) {
            counts.headerSkipped = true;
            return;
        }
        if (counts.skipped++ == 0)
            counts.firstSkippedLine = lineNumber;
    });
    entries.squeeze();
    return counts;
}

} // namespace

ImportCounts readRecords(QIODevice& device, const std::optional<RecordLayout>& layout,
                         NavaidEntries& entries, qint64 maxEntries)
{
    // A device with a size is read to the size it has now: a file that
    // grows while it is read ends where it ended when it was opened.
    const bool sized = !device.isSequential() && device.size() > 0;
    BoundedInput input(device, sized ? device.size() - device.pos() : UNSIZED_INPUT_MAX_BYTES);
    if (maxEntries <= 0) {
        ImportCounts counts;
        counts.stop = ImportCounts::Stop::EntryBound;
        return counts;
    }

    ImportCounts counts;
    const InputEncoding encoding = inputEncoding(device.peek(ENCODING_SAMPLE_BYTES));
    switch (encoding) {
    case InputEncoding::Utf16WithoutMark:
        counts.stop = ImportCounts::Stop::Utf16WithoutMark;
        return counts;
    case InputEncoding::ZeroBytes:
        counts.stop = ImportCounts::Stop::ZeroBytes;
        return counts;
    case InputEncoding::Utf16LittleEndian:
    case InputEncoding::Utf16BigEndian: {
        Utf16Input text(input, encoding == InputEncoding::Utf16BigEndian
                                   ? QStringConverter::Utf16BE
                                   : QStringConverter::Utf16LE);
        counts = readRecordsOf(text, input, layout, entries, maxEntries);
        break;
    }
    case InputEncoding::LineByLine:
        counts = readRecordsOf(input, input, layout, entries, maxEntries);
        break;
    }
    if (!sized && input.reachedBound() && counts.stop == ImportCounts::Stop::None)
        counts.stop = ImportCounts::Stop::SizeBound;
    return counts;
}

ImportCounts readRecords(QIODevice& device, const std::optional<RecordLayout>& layout,
                         QList<NavaidEntry>& entries, qint64 maxEntries)
{
    NavaidEntries read;
    const ImportCounts counts = readRecords(device, layout, read, maxEntries);
    for (qsizetype i = 0; i < read.size(); ++i)
        entries.append(read.entry(i));
    return counts;
}
