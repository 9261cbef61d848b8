#pragma once
// Cutting a delimited record line into fields and reading a coordinate field
// as degrees. Pure functions of their arguments: no state, no windows.
//
// Fields are numbered from 1; a position of 0 or below means field 1. Every
// occurrence of the delimiter separates two fields: there is no quoting, so
// two delimiters in a row enclose an empty field.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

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
// 360 minus its magnitude. The first character is the hemisphere mark ("S"
// negates, "W" gives 360 minus the value, in either case); up to two leading
// characters that are neither digits nor points are dropped. What remains is
// either all digits, the packed form DDDMMSS (three degree digits, also for a
// latitude), or degrees, minutes and seconds with any separators between them.
// RECORD_REJECTED for an empty text, for a lone mark, and when the first
// separator is the last character.
[[nodiscard]] Degrees coordToDegrees(QStringView text);
// The same as a flag and the degrees, for a caller that reads many: false,
// and `degrees` untouched, where coordToDegrees gives RECORD_REJECTED.
[[nodiscard]] bool readDegrees(QStringView text, double& degrees);

// "0" to "9" and nothing else: no sign, no blank, no full-width digit.
bool isDigitChar(QChar c);
// A digit or ".".
bool isDigitOrPoint(QChar c);
