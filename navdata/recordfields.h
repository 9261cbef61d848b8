#pragma once
// Cutting a delimited record line into fields and reading a coordinate field
// as degrees. Pure functions of their arguments: no state, no windows.
//
// Fields are numbered from 1; a position of 0 or below means field 1. Every
// occurrence of the delimiter separates two fields: there is no quoting, so
// two delimiters in a row enclose an empty field.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <utility>

// Degrees read from a coordinate text, or RECORD_REJECTED when the text cannot
// be a coordinate. A record with a rejected coordinate is skipped.
using Degrees = std::optional<double>;
inline constexpr std::nullopt_t RECORD_REJECTED = std::nullopt;

// The text of `count` fields from field `position` on, with the delimiters
// between them. Empty when count is 0 or below or the line has fewer fields;
// runs to the end of the line when the line ends within the run.
QString getFields(QStringView line, std::int16_t position, std::int16_t count,
                  QStringView delimiter);
// The same run in place, within `line`.
QStringView fieldRun(QStringView line, std::int16_t position, std::int16_t count,
                     QStringView delimiter);

// The line without the field run that getFields returns, the parts before and
// after it joined by one delimiter. The line comes back unchanged when it has
// fewer fields than `position`.
QString cutFields(QStringView line, std::int16_t position, std::int16_t count,
                  QStringView delimiter);
// The same written into `result`, whose room is used again; `line` must not
// lie in `result`.
void cutFieldsInto(QStringView line, std::int16_t position, std::int16_t count,
                   QStringView delimiter, QString& result);
// The parts cutFields joins, in place within `line`: the text before the
// run, the delimiter when both that and the text after are non-empty
// (otherwise nothing), the text after the run.
struct FieldCut
{
    QStringView left;
    QStringView between;
    QStringView right;
};
FieldCut cutFieldParts(QStringView line, std::int16_t position, std::int16_t count,
                       QStringView delimiter);

// `text` with every occurrence of `search` replaced, left to right and never
// overlapping, compared exactly. An empty search text changes nothing.
QString replaceAll(QStringView text, QStringView search, QStringView replacement);
// The same written into `result`, whose room is used again; `text` must not
// lie in `result`.
void replaceAllInto(QStringView text, QStringView search, QStringView replacement, QString& result);
// For one character searched: the length of the text replaceAll gives, and
// that text written to `out`, which has room for it; returns the end of
// what was written.
qsizetype replacedSize(QStringView text, QChar search, QStringView replacement);
QChar* writeReplaced(QStringView text, QChar search, QStringView replacement, QChar* out);

// A coordinate text as degrees, north and east positive, a west longitude as
// 360 minus its magnitude. A text whose first character after any blanks is
// a minus sign is negative, a plus sign is dropped; the number follows the
// sign directly. Otherwise the first character is the hemisphere mark ("S"
// negates, "W" gives 360 minus the value, in either case) and up to two
// leading characters that are neither digits nor points are dropped; a minus
// among them (S-33.5) is refused. What remains is either all digits, the
// packed form DDDMMSS (three degree digits, also for a latitude), or degrees,
// minutes and seconds with any separators between them.
// RECORD_REJECTED for a text without a single digit, for a lone mark, and
// when the first separator is the last character.
[[nodiscard]] Degrees coordToDegrees(QStringView text);
// The same as a flag and the degrees, for a caller that reads many: false,
// and `degrees` untouched, where coordToDegrees gives RECORD_REJECTED.
[[nodiscard]] bool readDegrees(QStringView text, double& degrees);
// A longitude text: as coordToDegrees, but a minus sign means west and the
// value is stored by the west rule (-73.5 gives 286.5, -0 gives 360).
[[nodiscard]] Degrees coordToLongitude(QStringView text);
[[nodiscard]] bool readLongitude(QStringView text, double& degrees);
// readDegrees of the packed form as the converter writes it, read from its
// ASCII bytes: a hemisphere letter or none, then seven digits and nothing
// else. Without a sign it is readLongitude too. False, and `degrees`
// untouched, for any other text, which is then read as text.
[[nodiscard]] bool readPackedDegrees(QByteArrayView text, double& degrees);

// The fields of a record line one by one. With the delimiter "," a field
// that begins with a double quote is a quoted field: it runs to the closing
// quote, a doubled quote inside stands for one quote, delimiters inside
// belong to the field, and the quotes are not part of its text; what follows
// the closing quote up to the next delimiter is kept as it stands, and a
// quote left open runs to the end of the line. Unquoted fields, and every
// field with another delimiter, end at the next delimiter. A line always
// has at least one field (the empty line one empty field).
class RecordFieldList
{
public:
    // Splits `line`; the room of the last line is used again.
    void split(QStringView line, QStringView delimiter);
    qsizetype size() const { return m_spans.size(); }
    // Field `index`, counted from 0.
    QStringView at(qsizetype index) const
    {
        return QStringView(m_text).sliced(m_spans[index].first, m_spans[index].second);
    }
    QList<QStringView> views() const;

private:
    QString m_text; // the fields' texts one after the other
    QList<std::pair<qsizetype, qsizetype>> m_spans;
};

// True when a line must be split field by field: with the delimiter "," a
// double quote anywhere in it.
bool hasQuotedFields(QStringView line, QStringView delimiter);
// The same for a line already known to be cut at commas: a double quote in
// it. Looked for with Qt's own vectorised search, which the import's lines
// without quotes pass in a few dozen instructions.
inline bool mayHoldQuotedField(QStringView line)
{
    return QtPrivate::qustrchr(line, u'"') != line.utf16() + line.size();
}

// The field operations on a line already split: the run getFields gives,
// its fields joined by `delimiter`, and the fields cutFields leaves (the
// fields before and after the run; a side whose text is empty is left
// out, as cutFields leaves out its delimiter, and nothing left is one empty
// field).
QString fieldRunOf(const QList<QStringView>& fields, std::int16_t position, std::int16_t count,
                   QStringView delimiter);
QList<QStringView> cutFieldsOf(const QList<QStringView>& fields, std::int16_t position,
                               std::int16_t count);

// The field numbers of a "Label fields" text such as "3,4", "3-5" or
// "4, 2, 6-8", in the order written (a range may run down: "5-3"). Blanks
// around the numbers are allowed. The empty text, or one of blanks only,
// gives the empty list: every field the coordinates leave, as they stand.
// Nothing for a text that is not such a list, for a field number of 0 or
// above 32767, and for more than LABEL_FIELDS_MAX numbers.
inline constexpr qsizetype LABEL_FIELDS_MAX = 64;
std::optional<QList<std::int16_t>> labelFieldNumbers(QStringView text);

// True when `text` holds at least one digit "0" to "9".
bool holdsDigit(QStringView text);

// "0" to "9" and nothing else: no sign, no blank, no full-width digit.
bool isDigitChar(QChar c);
// A digit or ".".
bool isDigitOrPoint(QChar c);
