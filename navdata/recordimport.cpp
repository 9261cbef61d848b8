#include "navdata/recordimport.h"

#include "navdata/importinput.h"
#include "navdata/recordfields.h"
#include "navdata/recordtext.h"
#include "numtext/numtext.h"

#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    , m_byteDelimiter(layout.delimiter.size() == 1 && layout.delimiter[0].unicode() < 0x80
                          ? char(layout.delimiter[0].unicode())
                          : 0)
    , m_plain(m_byteDelimiter != 0 && !m_split && layout.fieldCount == 1
              && std::max<int>(layout.latPosition, 1) != std::max<int>(layout.lonPosition, 1))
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
    appendDegrees(lat, lon, entries);
    return true;
}

void RecordReader::appendDegrees(double lat, double lon, NavaidEntries& entries)
{
    // Each coordinate's text is its decimalText: the lists hold the number
    // alone and make the text when it is read.
    entries.latTexts.appendNumber(lat);
    entries.lonTexts.appendNumber(lon);
}

namespace {

constexpr qsizetype NO_DELIMITER = -1;

// The index of the first `c` in `bytes` from `from` to `to`; NO_DELIMITER
// when there is none.
qsizetype indexOfByte(QByteArrayView bytes, qsizetype from, qsizetype to, char c)
{
    if (from >= to)
        return NO_DELIMITER;
    const void* found = std::memchr(bytes.data() + from, c, std::size_t(to - from));
    return found ? static_cast<const char*>(found) - bytes.data() : NO_DELIMITER;
}

// Hands the position of every `delimiter` in `line` to `add`, in order, in
// one pass over its bytes, sixteen at a time where the processor can. With
// `plainOnly` a byte from 0x80 on, or a double quote where `quotes`, ends
// the pass with false; so does `add` returning false.
template <class Add>
bool scanDelimiters(QByteArrayView line, char delimiter, bool plainOnly, bool quotes, Add add)
{
    const char* const bytes = line.data();
    const qsizetype size = line.size();
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(delimiter);
    const __m128i quote = _mm_set1_epi8('"');
    // The sixteen bytes at `block`, the line's from `start` on, of which
    // those whose bits `valid` holds count.
    const auto scan = [&](const char* block, qsizetype start, unsigned valid) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        if (plainOnly) {
            unsigned other = unsigned(_mm_movemask_epi8(b)); // bytes from 0x80 on
            if (quotes)
                other |= unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, quote)));
            if ((other & valid) != 0)
                return false;
        }
        auto at = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, wanted))) & valid;
        for (; at != 0; at &= at - 1)
            if (!add(start + std::countr_zero(at)))
                return false;
        return true;
    };
    qsizetype i = 0;
    for (; i + 16 <= size; i += 16)
        if (!scan(bytes + i, i, 0xFFFF))
            return false;
    if (i == size)
        return true;
    if (size >= 16) {
        // The last sixteen bytes, those seen already left out.
        const qsizetype start = size - 16;
        return scan(bytes + start, start, (0xFFFFu << (i - start)) & 0xFFFF);
    }
    std::array<char, 16> shortLine{};
    std::memcpy(shortLine.data(), bytes, std::size_t(size));
    return scan(shortLine.data(), 0, (1u << size) - 1);
#else
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (plainOnly && ((c & 0x80) != 0 || (quotes && c == '"')))
            return false;
        if (c == delimiter && !add(i))
            return false;
    }
    return true;
#endif
}

// The positions of every `delimiter` in `line`, in order.
void findDelimiters(QByteArrayView line, char delimiter, DelimiterPositions& positions)
{
    positions.clear();
    scanDelimiters(line, delimiter, false, false, [&positions](qsizetype at) {
        positions.push_back(at);
        return true;
    });
}

// A line's bytes without one run of fields, as cutFields leaves it: the
// line's first `prefix` bytes followed by its bytes from `suffixStart` on.
// Either part may be empty. Positions in this text are counted from its
// start, as if the two parts were one; so are its delimiters, those of the
// line that lie in the two parts.
class CutLine
{
public:
    CutLine(QByteArrayView line, const DelimiterPositions& delimiters, qsizetype prefix,
            qsizetype suffixStart)
        : m_line(line)
        , m_delimiters(delimiters)
        , m_prefix(prefix)
        , m_suffixStart(suffixStart)
        , m_beforeGap(std::lower_bound(delimiters.begin(), delimiters.end(), prefix)
                      - delimiters.begin())
        , m_afterGap(std::lower_bound(delimiters.begin(), delimiters.end(), suffixStart)
                     - delimiters.begin())
    {}
    // The whole line.
    CutLine(QByteArrayView line, const DelimiterPositions& delimiters)
        : CutLine(line, delimiters, line.size(), line.size())
    {}

    qsizetype size() const { return m_prefix + m_line.size() - m_suffixStart; }
    qsizetype delimiterCount() const { return m_beforeGap + m_delimiters.size() - m_afterGap; }
    // The position of delimiter `index`, counted from 0.
    qsizetype delimiter(qsizetype index) const
    {
        return index < m_beforeGap
                   ? m_delimiters[index]
                   : m_delimiters[index - m_beforeGap + m_afterGap] - m_suffixStart + m_prefix;
    }

    // Where field `position` starts, fields counted from 1 and 0 or below
    // meaning 1; NO_DELIMITER when the text has fewer fields.
    qsizetype fieldStart(std::int16_t position) const
    {
        if (position <= 1)
            return 0;
        return position - 2 < delimiterCount() ? delimiter(position - 2) + 1 : NO_DELIMITER;
    }
    // Where the run of `count` fields from `position` ends: at the delimiter
    // after its last field, or at the end of the text.
    qsizetype runEnd(std::int16_t position, std::int16_t count) const
    {
        const qsizetype last = std::max<qsizetype>(position, 1) - 1 + count - 1;
        return last < delimiterCount() ? delimiter(last) : size();
    }

    // The bytes of positions `from` to `to`, in at most two pieces.
    std::array<QByteArrayView, 2> pieces(qsizetype from, qsizetype to) const
    {
        std::array<QByteArrayView, 2> parts;
        if (from < m_prefix)
            parts[0] = m_line.sliced(from, std::min(to, m_prefix) - from);
        if (to > m_prefix) {
            const qsizetype start = std::max(from, m_prefix) - m_prefix + m_suffixStart;
            parts[1] = m_line.sliced(start, to - m_prefix + m_suffixStart - start);
        }
        return parts;
    }

private:
    QByteArrayView m_line;
    const DelimiterPositions& m_delimiters;
    qsizetype m_prefix;
    qsizetype m_suffixStart;
    qsizetype m_beforeGap; // delimiters of the line before the prefix ends
    qsizetype m_afterGap;  // the index of the first one in the suffix
};

// Where the run of `count` fields from `position` lies in `text`, as
// cutFieldParts tells it: the text before the run ends at `leftEnd`, the
// text after it begins at `rightStart`, and `joined` tells whether both are
// non-empty, so that one delimiter joins them.
struct RunCut
{
    qsizetype leftEnd;
    qsizetype rightStart;
    bool joined;
};

RunCut cutRun(const CutLine& text, std::int16_t position, std::int16_t count)
{
    const qsizetype size = text.size();
    const qsizetype start = text.fieldStart(position);
    if (start == NO_DELIMITER)
        return {size, size, false}; // fewer fields: the text is left whole
    const qsizetype leftEnd = position <= 1 ? 0 : start - 1;
    qsizetype rightStart = start;
    if (count > 0) {
        const qsizetype end = text.runEnd(position, count);
        rightStart = end == size ? size : end + 1;
    }
    return {leftEnd, rightStart, leftEnd > 0 && rightStart < size};
}

// The bytes of the run getFields gives, within `line`.
QByteArrayView byteFieldRun(const CutLine& line, QByteArrayView bytes, std::int16_t position,
                            std::int16_t count)
{
    if (count <= 0)
        return {};
    const qsizetype start = line.fieldStart(position);
    if (start == NO_DELIMITER)
        return {};
    return bytes.sliced(start, line.runEnd(position, count) - start);
}

// The delimiters of `line` that lie in `piece`, a part of it.
std::pair<const qsizetype*, const qsizetype*>
delimitersIn(QByteArrayView line, const DelimiterPositions& delimiters, QByteArrayView piece)
{
    const qsizetype start = piece.data() - line.data();
    const auto* const first =
        std::lower_bound(delimiters.data(), delimiters.data() + delimiters.size(), start);
    const auto* last = first;
    while (last != delimiters.data() + delimiters.size() && *last < start + piece.size())
        ++last;
    return {first, last};
}

// The characters of a piece of a line with each delimiter a label line end,
// and those characters written to `out`.
qsizetype labelSize(QByteArrayView line, const DelimiterPositions& delimiters, QByteArrayView piece,
                    LineEncoding encoding)
{
    if (piece.isEmpty())
        return 0;
    const auto [first, last] = delimitersIn(line, delimiters, piece);
    return recordTextSize(piece, encoding) + (last - first);
}

char16_t* writeLineEnd(char16_t* out)
{
    *out++ = u'\r';
    *out++ = u'\n';
    return out;
}

// Bytes `from` to `to` of `line` in `encoding`, the delimiters at `first` to
// `last` (positions within them) written as line ends.
char16_t* writeWithLineEnds(QByteArrayView line, qsizetype from, qsizetype to,
                            const qsizetype* first, const qsizetype* last, LineEncoding encoding,
                            char16_t* out)
{
    for (const qsizetype* at = first; at != last; ++at) {
        out = writeLineEnd(writeRecordText(line.sliced(from, *at - from), encoding, out));
        from = *at + 1;
    }
    return writeRecordText(line.sliced(from, to - from), encoding, out);
}

char16_t* writeLabel(QByteArrayView line, const DelimiterPositions& delimiters,
                     QByteArrayView piece, LineEncoding encoding, char16_t* out)
{
    if (piece.isEmpty())
        return out;
    const auto [first, last] = delimitersIn(line, delimiters, piece);
    const qsizetype from = piece.data() - line.data();
    return writeWithLineEnds(line, from, from + piece.size(), first, last, encoding, out);
}

// The most delimiters a plain line holds; a line with more is read the
// general way.
constexpr int PLAIN_DELIMITERS_MAX = 48;

// Where the delimiters of a plain line stand, in order.
struct PlainDelimiters
{
    std::array<qsizetype, PLAIN_DELIMITERS_MAX> at;
    int count = 0;
};

// The delimiters of `line` when it is plain: every byte ASCII, no double
// quote where `quotes`, at most PLAIN_DELIMITERS_MAX delimiters. False when
// it is not.
bool findPlainDelimiters(QByteArrayView line, char delimiter, bool quotes, PlainDelimiters& found)
{
    found.count = 0;
    return scanDelimiters(line, delimiter, true, quotes, [&found](qsizetype at) {
        if (found.count == PLAIN_DELIMITERS_MAX)
            return false;
        found.at[std::size_t(found.count++)] = at;
        return true;
    });
}

// A part of a plain line that goes into its label: bytes `from` to `to`,
// holding the delimiters first to end (indices into the line's delimiters).
struct LabelPiece
{
    qsizetype from;
    qsizetype to;
    int firstDelimiter;
    int endDelimiter;

    // Its characters in the label: a delimiter becomes a line end of two.
    qsizetype labelSize() const { return to - from + (endDelimiter - firstDelimiter); }
};

char16_t* writePiece(QByteArrayView line, const PlainDelimiters& delimiters,
                     const LabelPiece& piece, char16_t* out)
{
    return writeWithLineEnds(line, piece.from, piece.to,
                             delimiters.at.data() + piece.firstDelimiter,
                             delimiters.at.data() + piece.endDelimiter, LineEncoding::Ascii, out);
}

} // namespace

QStringView RecordReader::runText(QByteArrayView run, LineEncoding encoding,
                                  QVarLengthArray<char16_t, 64>& room)
{
    room.resize(recordTextSize(run, encoding));
    writeRecordText(run, encoding, room.data());
    return QStringView(room.data(), room.size());
}

RecordReader::PlainRead RecordReader::readPlain(QByteArrayView line, NavaidEntries& entries)
{
    PlainDelimiters delimiters;
    if (!findPlainDelimiters(line, m_byteDelimiter, m_quotes, delimiters))
        return PlainRead::NotPlain;
    const int n = delimiters.count;
    const auto& at = delimiters.at;
    const qsizetype size = line.size();
    // Fields are counted from 1, a position of 0 or below meaning the first;
    // a line of n delimiters has n + 1.
    const int latField = std::max<int>(m_layout.latPosition, 1);
    const int lonField = std::max<int>(m_layout.lonPosition, 1);
    const auto field = [&](int k) {
        if (k > n + 1)
            return QByteArrayView();
        const qsizetype start = k == 1 ? 0 : at[std::size_t(k - 2)] + 1;
        return line.sliced(start, (k - 1 < n ? at[std::size_t(k - 1)] : size) - start);
    };
    const QByteArrayView latRun = field(latField);
    const QByteArrayView lonRun = field(lonField);
    double lat = 0;
    double lon = 0;
    if (!(readPackedDegrees(latRun, lat)
          || readDegrees(runText(latRun, LineEncoding::Ascii, m_latRoom), lat))
        || !(readPackedDegrees(lonRun, lon)
             || readLongitude(runText(lonRun, LineEncoding::Ascii, m_lonRoom), lon))
        || !onEarth(lat, lon))
        return PlainRead::NoEntry;
    // An empty text is never a coordinate: both fields are there.
    Q_ASSERT(latField <= n + 1 && lonField <= n + 1);

    // The label is the line without both fields: the fields before the
    // earlier one, those between the two and those after the later one,
    // each delimiter a line end. Cutting the later field first leaves a line
    // end between the fields before it and those after it when the text
    // after it is not empty (the text before holds the earlier coordinate);
    // cutting the earlier one then leaves one between the text before it
    // and the text after it when neither is empty.
    const bool latLater = m_layout.latPosition > m_layout.lonPosition;
    const int later = latLater ? latField : lonField;
    const int earlier = latLater ? lonField : latField;
    const LabelPiece before{0, earlier >= 2 ? at[std::size_t(earlier - 2)] : 0, 0,
                            std::max(earlier - 2, 0)};
    const bool between = later - earlier >= 2;
    const LabelPiece middle{between ? at[std::size_t(earlier - 1)] + 1 : 0,
                            between ? at[std::size_t(later - 2)] : 0, earlier,
                            std::max(later - 2, earlier)};
    const bool after = later <= n && at[std::size_t(later - 1)] + 1 < size;
    const LabelPiece last{after ? at[std::size_t(later - 1)] + 1 : size, size, later,
                          std::max(n, later)};
    const bool afterEarlier = between ? middle.to > middle.from || after : after;
    const bool joined = before.to > 0 && afterEarlier;
    const bool middleJoined = between && after;

    qsizetype labelSize = (joined ? 2 : 0) + (middleJoined ? 2 : 0);
    labelSize += before.to > 0 ? before.labelSize() : 0;
    labelSize += between ? middle.labelSize() : 0;
    labelSize += after ? last.labelSize() : 0;
    auto* out = reinterpret_cast<char16_t*>(entries.labels.appendUninitialized(labelSize));
    if (before.to > 0)
        out = writePiece(line, delimiters, before, out);
    if (joined)
        out = writeLineEnd(out);
    if (between)
        out = writePiece(line, delimiters, middle, out);
    if (middleJoined)
        out = writeLineEnd(out);
    if (after)
        writePiece(line, delimiters, last, out);
    appendDegrees(lat, lon, entries);
    return PlainRead::Entry;
}

bool RecordReader::readBytes(QByteArrayView line, NavaidEntries& entries)
{
    if (m_plain) {
        switch (readPlain(line, entries)) {
        case PlainRead::Entry:
            return true;
        case PlainRead::NoEntry:
            return false;
        case PlainRead::NotPlain:
            break;
        }
    }
    const char delimiter = m_byteDelimiter;
    const bool quoteInLine = m_quotes && indexOfByte(line, 0, line.size(), '"') != NO_DELIMITER;
    if (m_split || quoteInLine || delimiter == 0) {
        recordLineTextInto(line, m_text);
        return read(m_text, entries, quoteInLine);
    }

    line = withoutByteOrderMark(line);
    const LineEncoding encoding = lineEncoding(line);
    // Qt's UTF-8 conversion, which the text of such a line goes through,
    // drops a byte order mark at the start of what it converts: a second
    // one.
    if (encoding == LineEncoding::Utf8)
        line = withoutByteOrderMark(line);
    const RecordLayout& layout = m_layout;
    const std::int16_t count = layout.fieldCount;
    double lat = 0;
    double lon = 0;
    // The packed form straight from the bytes; any other as text.
    findDelimiters(line, delimiter, m_delimiters);
    const CutLine whole(line, m_delimiters);
    const QByteArrayView latRun = byteFieldRun(whole, line, layout.latPosition, count);
    const QByteArrayView lonRun = byteFieldRun(whole, line, layout.lonPosition, count);
    if (!(readPackedDegrees(latRun, lat) || readDegrees(runText(latRun, encoding, m_latRoom), lat))
        || !(readPackedDegrees(lonRun, lon)
             || readLongitude(runText(lonRun, encoding, m_lonRoom), lon))
        || !onEarth(lat, lon))
        return false;

    // The later run is cut first, so that the earlier position still names the
    // same field. The first cut leaves the line as two pieces of its bytes
    // (a delimiter joining them is the one before the run); the second cut
    // leaves the label's bytes as at most four.
    const bool latLater = layout.latPosition > layout.lonPosition;
    const std::int16_t first = latLater ? layout.latPosition : layout.lonPosition;
    const std::int16_t second = latLater ? layout.lonPosition : layout.latPosition;
    const RunCut later = cutRun(whole, first, count);
    const CutLine rest(line, m_delimiters, later.leftEnd + (later.joined ? 1 : 0),
                       later.rightStart);
    const RunCut earlier = cutRun(rest, second, count);
    const std::array<QByteArrayView, 2> before = rest.pieces(0, earlier.leftEnd);
    const std::array<QByteArrayView, 2> after = rest.pieces(earlier.rightStart, rest.size());

    qsizetype size = earlier.joined ? LABEL_LINE_END.size() : 0;
    for (const auto& part : {before, after})
        for (const QByteArrayView piece : part)
            size += labelSize(line, m_delimiters, piece, encoding);
    auto* out = reinterpret_cast<char16_t*>(entries.labels.appendUninitialized(size));
    for (const QByteArrayView piece : before)
        out = writeLabel(line, m_delimiters, piece, encoding, out);
    if (earlier.joined)
        out = writeLineEnd(out);
    for (const QByteArrayView piece : after)
        out = writeLabel(line, m_delimiters, piece, encoding, out);
    appendDegrees(lat, lon, entries);
    return true;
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

namespace {

// readRecordLines for any callable, so that the import loop's own call is
// made in place.
template <class OnLine>
bool forEachRecordLine(QIODevice& device, OnLine&& onLine)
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

} // namespace

bool readRecordLines(QIODevice& device, const std::function<void(QByteArrayView line)>& onLine)
{
    return forEachRecordLine(device, onLine);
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
    QString text; // the text of a first record line, read to tell a header
    // Once some lines are read, the room for the entries of the whole file
    // is taken at once, from what those lines gave and the part of the file
    // they took: growing a few megabytes by doubling copies each of them.
    const qint64 fileBytes = device.isSequential() ? 0 : device.size() - device.pos();
    qint64 bytesRead = 0;
    const qsizetype entriesBefore = entries.size();
    bool recordSeen = false; // a line that is not blank came before
    counts.readComplete = forEachRecordLine(device, [&](QByteArrayView line) {
        if (counts.stop != ImportCounts::Stop::None)
            return; // the rest of the last chunk read
        ++lineNumber;
        bytesRead += line.size() + 1;
        if (lineNumber == LINES_BEFORE_RESERVING && fileBytes > 0 && entries.size() > entriesBefore)
            entries.reserveScaled(ROOM_TO_SPARE * double(fileBytes) / double(bytesRead));
        const bool firstRecord = !recordSeen;
        if (reader) {
            if (reader->readBytes(line, entries)) {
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
        if (firstRecord && reader) {
            recordLineTextInto(line, text);
            if (reader->isHeader(text)) {
                counts.headerSkipped = true;
                return;
            }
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
