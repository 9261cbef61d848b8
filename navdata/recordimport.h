#pragma once
// From the bytes of a navaid file to pick-list entries: the file's line ends
// and the reading of one record line.

#include "navdata/navaidentry.h"
#include "navdata/recordfields.h"
#include "navdata/recordtext.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;

// Where the coordinates stand in a record line.
struct RecordLayout
{
    std::int16_t latPosition = 1; // first field of the latitude
    std::int16_t lonPosition = 2; // first field of the longitude
    std::int16_t fieldCount = 1;  // fields each coordinate occupies
    QString delimiter = QStringLiteral(",");
    // The fields, by their numbers, that make the label lines in this
    // order; empty: every field the coordinates leave, in its order.
    QList<std::int16_t> labelFields;
};

// Where a line's delimiters stand, in order.
using DelimiterPositions = std::vector<qsizetype>;

// The entry a record line gives, or nothing when its latitude or longitude
// text is rejected (a minus sign on a longitude is west, by the west rule) or names no point of the
// earth (a latitude outside -90..90, a longitude outside 0..360 once a west longitude is 360 minus
// its value). The label is what is left once both coordinate runs are cut out, its fields one per
// line.
[[nodiscard]] std::optional<NavaidEntry> entryFromRecord(QStringView line,
                                                         const RecordLayout& layout);

// The same for line after line, each entry appended to the lists of
// `entries`; its working texts keep their room from one line to the next.
class RecordReader
{
public:
    explicit RecordReader(const RecordLayout& layout);
    // False, and nothing appended, when the line gives no entry.
    bool read(QStringView line, NavaidEntries& entries);
    // The same for a line whose bytes are known: `quoteInLine` tells whether
    // they hold a double quote, so that the line need not be searched again.
    bool read(QStringView line, NavaidEntries& entries, bool quoteInLine);
    // The same for a line as the file holds it, its text read as
    // recordLineText reads it. A line of fields cut at a delimiter of one
    // ASCII character (without quotes, no label fields chosen) is read from
    // its bytes: its label written once, straight into the list. Any other
    // line is read through its text.
    bool readBytes(QByteArrayView line, NavaidEntries& entries);
    // True when the latitude and longitude texts of `line` are there but
    // hold no digit: the names of the columns, not a record.
    bool isHeader(QStringView line);

private:
    // A line with quoted fields, or any line when label fields are chosen:
    // cut into its fields first.
    bool readSplit(QStringView line, NavaidEntries& entries);
    // What reading a line as a plain one gave.
    enum class PlainRead
    {
        Entry,
        NoEntry,
        NotPlain, // the line needs the general reading
    };
    // A line of ASCII bytes without quotes, whose coordinates are one field
    // each, read in one pass over its bytes: the most common line by far.
    PlainRead readPlain(QByteArrayView line, NavaidEntries& entries);
    void appendDegrees(double lat, double lon, NavaidEntries& entries);
    // A coordinate run of a line read from its bytes, as text.
    QStringView runText(QByteArrayView run, LineEncoding encoding,
                        QVarLengthArray<char16_t, 64>& room);

    RecordLayout m_layout;
    bool m_quotes; // the delimiter is the comma: quoted fields are read
    bool m_split;  // label fields chosen: every line is cut into fields
    // The delimiter as its one ASCII byte; 0 when it is none, and lines are
    // read through their text.
    char m_byteDelimiter;
    // Lines may be read as plain ones: a delimiter byte, no label fields,
    // each coordinate one field and the two in different fields.
    bool m_plain;
    QString m_text;                  // the text of a line read through its text
    DelimiterPositions m_delimiters; // of the line at hand
    QVarLengthArray<char16_t, 64> m_latRoom;
    QVarLengthArray<char16_t, 64> m_lonRoom;
    RecordFieldList m_fields;
    QString m_laterCut; // the line without its later coordinate run
    QString m_rest;     // and without the earlier one
    QString m_label;
};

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
    // The first record line named the columns: not an entry, not counted.
    bool headerSkipped = false;
    // Why the reading stopped before the end of the file or did not start.
    enum class Stop
    {
        None,
        SizeBound,        // a file that tells no size, at UNSIZED_INPUT_MAX_BYTES
        EntryBound,       // the list reached IMPORT_ENTRIES_MAX entries
        Utf16WithoutMark, // refused: looks like UTF-16 without a byte order mark
        ZeroBytes,        // refused: begins with nothing but zero bytes
        NotReadable,      // a GPX file whose XML cannot be read on: stopDetail says why
    };
    Stop stop = Stop::None;
    QString stopDetail;
};

// Entries one import may bring a list to; reading stops there, so that a
// file without end never takes all memory.
inline constexpr qint64 IMPORT_ENTRIES_MAX = 20'000'000;

// Reads `device` to its end and appends the entry of every record line to
// `entries`. Without a layout (a field setting that does not fit 16 bits) no
// line gives an entry. On a failed read the entries of the lines read before
// it are kept. A device with a size is read to the size it had at the start,
// one without (a pipe) to at most UNSIZED_INPUT_MAX_BYTES; reading stops
// once `maxEntries` entries are added. A file in UTF-16 with its byte order
// mark is read as such; one without the mark, or one of zero bytes, is
// refused unread.
ImportCounts readRecords(QIODevice& device, const std::optional<RecordLayout>& layout,
                         NavaidEntries& entries, qint64 maxEntries = IMPORT_ENTRIES_MAX);
ImportCounts readRecords(QIODevice& device, const std::optional<RecordLayout>& layout,
                         QList<NavaidEntry>& entries, qint64 maxEntries = IMPORT_ENTRIES_MAX);
