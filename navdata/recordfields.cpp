#include "navdata/recordfields.h"

#include "numtext/numtext.h"

#include <algorithm>
#include <array>

namespace {

constexpr qsizetype NOT_FOUND = -1;

// Index of `c` at or after `from`; NOT_FOUND when there is none. Fields are
// a few characters long: a plain loop finds the next delimiter in less time
// than the general search takes to set out.
qsizetype indexOfChar(QStringView text, qsizetype from, QChar c)
{
    for (qsizetype i = from; i < text.size(); ++i)
        if (text[i] == c)
            return i;
    return NOT_FOUND;
}

// Index of the next delimiter at or after `from`; NOT_FOUND at the end of the
// line. Without a delimiter the whole line is one field.
qsizetype nextDelimiter(QStringView line, qsizetype from, QStringView delimiter)
{
    if (delimiter.isEmpty())
        return NOT_FOUND;
    if (delimiter.size() == 1)
        return indexOfChar(line, from, delimiter[0]);
    return line.indexOf(delimiter, from);
}

// Where field `position` starts: right after the (position-1)-th delimiter,
// field 1 at the first character. NOT_FOUND when the line ends before.
qsizetype fieldStart(QStringView line, std::int16_t position, QStringView delimiter)
{
    qsizetype start = 0;
    for (int passed = 1; passed < position; ++passed) {
        const qsizetype found = nextDelimiter(line, start, delimiter);
        if (found == NOT_FOUND)
            return NOT_FOUND;
        start = found + delimiter.size();
    }
    return start;
}

// Characters from `from` on as long as they are digits or points.
qsizetype digitsOrPointsEnd(QStringView text, qsizetype from)
{
    while (from < text.size() && isDigitOrPoint(text[from]))
        ++from;
    return from;
}

// The number the digits from `from` on, at most `length` of them, write; 0
// when the text ends before. The same as leadingNumber of those digits: a
// whole number of at most three digits is exact in a double.
int digitsValue(QStringView digits, qsizetype from, qsizetype length)
{
    int value = 0;
    for (qsizetype i = from; i < std::min(from + length, digits.size()); ++i)
        value = value * 10 + (digits[i].unicode() - u'0');
    return value;
}

// n / divisor for n = 0 to 99, each quotient the double a division gives:
// looked up, the packed form costs no division.
constexpr std::array<double, 100> quotients(double divisor)
{
    std::array<double, 100> table{};
    for (std::size_t n = 0; n < table.size(); ++n)
        table[n] = double(n) / divisor;
    return table;
}
constexpr std::array<double, 100> MINUTES_IN_DEGREES = quotients(60);
constexpr std::array<double, 100> SECONDS_IN_DEGREES = quotients(3600);

} // namespace

QString getFields(QStringView line, std::int16_t position, std::int16_t count,
                  QStringView delimiter)
{
    return fieldRun(line, position, count, delimiter).toString();
}

QStringView fieldRun(QStringView line, std::int16_t position, std::int16_t count,
                     QStringView delimiter)
{
    if (count <= 0)
        return {};
    const qsizetype start = fieldStart(line, position, delimiter);
    if (start == NOT_FOUND)
        return {};
    qsizetype end = start;
    for (int field = 1;; ++field) {
        const qsizetype found = nextDelimiter(line, end, delimiter);
        if (found == NOT_FOUND)
            return line.mid(start);
        if (field == count)
            return line.mid(start, found - start);
        end = found + delimiter.size();
    }
}

QString cutFields(QStringView line, std::int16_t position, std::int16_t count,
                  QStringView delimiter)
{
    QString result;
    cutFieldsInto(line, position, count, delimiter, result);
    return result;
}

void cutFieldsInto(QStringView line, std::int16_t position, std::int16_t count,
                   QStringView delimiter, QString& result)
{
    const FieldCut cut = cutFieldParts(line, position, count, delimiter);
    result.resize(cut.left.size() + cut.between.size() + cut.right.size());
    QChar* out = result.data();
    for (const QStringView part : {cut.left, cut.between, cut.right})
        out = std::copy(part.begin(), part.end(), out);
}

FieldCut cutFieldParts(QStringView line, std::int16_t position, std::int16_t count,
                       QStringView delimiter)
{
    const qsizetype start = fieldStart(line, position, delimiter);
    if (start == NOT_FOUND)
        return {line, {}, {}};

    const QStringView left = position <= 1 ? QStringView() : line.left(start - delimiter.size());

    QStringView right = line.mid(start);
    for (int field = 0; field < count; ++field) {
        const qsizetype found = nextDelimiter(right, 0, delimiter);
        if (found == NOT_FOUND) {
            right = QStringView();
            break;
        }
        right = right.mid(found + delimiter.size());
    }
    return {left, !left.isEmpty() && !right.isEmpty() ? delimiter : QStringView(), right};
}

QString replaceAll(QStringView text, QStringView search, QStringView replacement)
{
    QString result;
    replaceAllInto(text, search, replacement, result);
    return result;
}

void replaceAllInto(QStringView text, QStringView search, QStringView replacement, QString& result)
{
    result.truncate(0);
    if (search.isEmpty()) {
        result.append(text);
        return;
    }
    if (search.size() == 1) {
        result.resize(replacedSize(text, search[0], replacement));
        writeReplaced(text, search[0], replacement, result.data());
        return;
    }
    qsizetype from = 0;
    for (qsizetype found; (found = text.indexOf(search, from)) >= 0; from = found + search.size()) {
        result.append(text.sliced(from, found - from));
        result.append(replacement);
    }
    result.append(text.sliced(from));
}

qsizetype replacedSize(QStringView text, QChar search, QStringView replacement)
{
    return text.size() + std::count(text.begin(), text.end(), search) * (replacement.size() - 1);
}

QChar* writeReplaced(QStringView text, QChar search, QStringView replacement, QChar* out)
{
    for (const QChar c : text) {
        if (c == search)
            out = std::copy(replacement.begin(), replacement.end(), out);
        else
            *out++ = c;
    }
    return out;
}

bool readDegrees(QStringView text, double& degrees)
{
    if (text.isEmpty())
        return false;
    const QChar mark = text[0];

    // Leading marks: a hemisphere letter, a sign or a blank, at most two.
    QStringView rest = text;
    if (!isDigitOrPoint(rest[0])) {
        rest = rest.mid(1);
        if (rest.isEmpty())
            return false;
        if (!isDigitOrPoint(rest[0]))
            rest = rest.mid(1);
    }

    double value = 0;
    if (std::all_of(rest.begin(), rest.end(), isDigitChar)) {
        // Packed DDDMMSS; characters after the seventh are ignored.
        value = digitsValue(rest, 0, 3) + MINUTES_IN_DEGREES[std::size_t(digitsValue(rest, 3, 2))]
                + SECONDS_IN_DEGREES[std::size_t(digitsValue(rest, 5, 2))];
    } else {
        // Degrees, minutes and seconds with a separator after each of the
        // first two; the seconds run to the end of the text.
        const qsizetype degreesEnd = digitsOrPointsEnd(rest, 0);
        const double degrees = leadingNumber(rest.left(degreesEnd));
        if (degreesEnd == rest.size()) {
            value = degrees;
        } else {
            const qsizetype minutesStart = degreesEnd + 1;
            if (minutesStart == rest.size())
                return false;
            const qsizetype minutesEnd = digitsOrPointsEnd(rest, minutesStart);
            const double minutes = leadingNumber(rest.mid(minutesStart, minutesEnd - minutesStart));
            if (minutesEnd == rest.size()) {
                value = degrees + minutes / 60;
            } else {
                const double seconds = leadingNumber(rest.mid(minutesEnd + 1));
                value = degrees + minutes / 60 + seconds / 3600;
            }
        }
    }

    if (mark == u's' || mark == u'S')
        degrees = -value;
    else if (mark == u'w' || mark == u'W')
        degrees = 360 - value;
    else
        degrees = value;
    return true;
}

Degrees coordToDegrees(QStringView text)
{
    double degrees = 0;
    if (!readDegrees(text, degrees))
        return RECORD_REJECTED;
    return degrees;
}

bool isDigitChar(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isDigitOrPoint(QChar c)
{
    return isDigitChar(c) || c == u'.';
}
