#include "navdata/recordfields.h"

#include "numtext/numtext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

namespace {

bool isBlankChar(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The value of a coordinate text once its marks are dropped: all digits, the
// packed form DDDMMSS, or degrees, minutes and seconds with a separator after
// each of the first two. False when it holds no digit at all (a header word,
// a lone point) or ends in its first separator.
[[gnu::always_inline]] inline bool unsignedDegrees(QStringView rest, double& value)
{
    // The digit test as a lambda, not a function pointer, so that it is
    // inlined: two coordinates a line pass here.
    const auto digit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    if (std::all_of(rest.begin(), rest.end(), digit)) {
        if (rest.isEmpty())
            return false;
        // Packed DDDMMSS; characters after the seventh are ignored.
        value = digitsValue(rest, 0, 3) + MINUTES_IN_DEGREES[std::size_t(digitsValue(rest, 3, 2))]
                + SECONDS_IN_DEGREES[std::size_t(digitsValue(rest, 5, 2))];
        return true;
    }
    if (std::none_of(rest.begin(), rest.end(), digit))
        return false;
    // The seconds run to the end of the text.
    const qsizetype degreesEnd = digitsOrPointsEnd(rest, 0);
    const double degrees = leadingNumber(rest.left(degreesEnd));
    if (degreesEnd == rest.size()) {
        value = degrees;
        return true;
    }
    const qsizetype minutesStart = degreesEnd + 1;
    if (minutesStart == rest.size())
        return false;
    const qsizetype minutesEnd = digitsOrPointsEnd(rest, minutesStart);
    const double minutes = leadingNumber(rest.mid(minutesStart, minutesEnd - minutesStart));
    if (minutesEnd == rest.size()) {
        value = degrees + minutes / 60;
        return true;
    }
    const double seconds = leadingNumber(rest.mid(minutesEnd + 1));
    value = degrees + minutes / 60 + seconds / 3600;
    return true;
}

// The degrees of a coordinate text as written, and whether a minus sign made
// them negative. Inlined into each reader: the import reads two a line.
[[gnu::always_inline]] inline bool signedDegrees(QStringView text, double& degrees, bool& minus)
{
    minus = false;
    if (text.isEmpty())
        return false;
    const QChar mark = text[0];
    enum class Sign
    {
        None,
        Minus,
        Plus
    } sign = Sign::None;

    QStringView rest = text;
    if (!isDigitOrPoint(mark)) {
        // A sign after any blanks (CSV files often have a blank after the
        // comma): a minus makes the value negative, a plus is dropped. The
        // number follows the sign directly.
        qsizetype first = 0;
        while (first < text.size() && isBlankChar(text[first]))
            ++first;
        if (first < text.size() && (text[first] == u'-' || text[first] == u'+')) {
            sign = text[first] == u'-' ? Sign::Minus : Sign::Plus;
            rest = text.sliced(first + 1);
            if (rest.isEmpty() || !isDigitOrPoint(rest[0]))
                return false;
        } else {
            // Leading marks: a hemisphere letter or a blank, at most two. A
            // minus behind a mark (S-33.5) contradicts or doubles the letter:
            // refused.
            rest = rest.mid(1);
            if (rest.isEmpty())
                return false;
            if (!isDigitOrPoint(rest[0])) {
                if (rest[0] == u'-')
                    return false;
                rest = rest.mid(1);
            }
        }
    }

    double value = 0;
    if (!unsignedDegrees(rest, value))
        return false;
    minus = sign == Sign::Minus;
    if (sign == Sign::Minus)
        degrees = -value;
    else if (sign == Sign::None && (mark == u's' || mark == u'S'))
        degrees = -value;
    else if (sign == Sign::None && (mark == u'w' || mark == u'W'))
        degrees = 360 - value;
    else
        degrees = value;
    return true;
}

} // namespace

bool readDegrees(QStringView text, double& degrees)
{
    bool minus = false;
    return signedDegrees(text, degrees, minus);
}

bool readLongitude(QStringView text, double& degrees)
{
    bool minus = false;
    if (!signedDegrees(text, degrees, minus))
        return false;
    // West by its sign: stored by the west rule, 360 minus the magnitude.
    if (minus)
        degrees += 360;
    return true;
}

bool readPackedDegrees(QByteArrayView text, double& degrees)
{
    // Neither sign rule applies: the mark is a letter or there is none.
    constexpr qsizetype PACKED_DIGITS = 7;
    const qsizetype markSize = text.size() - PACKED_DIGITS;
    if (markSize != 0 && markSize != 1)
        return false;
    const char mark = markSize == 1 ? text[0] : '0';
    if (markSize == 1 && !((mark >= 'A' && mark <= 'Z') || (mark >= 'a' && mark <= 'z')))
        return false;
    // The seven digits and a '0' after them as one 64-bit word, the first
    // digit in its lowest byte, loaded without a copy through memory.
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        if (markSize == 1) {
            std::memcpy(&word, text.data(), sizeof word);
            word >>= 8;
        } else {
            std::uint32_t low = 0;
            std::uint32_t high = 0;
            std::memcpy(&low, text.data(), sizeof low);
            std::memcpy(&high, text.data() + 3, sizeof high);
            word = low | std::uint64_t(high) << 24;
        }
    } else {
        for (qsizetype i = PACKED_DIGITS - 1; i >= 0; --i)
            word = word << 8 | static_cast<unsigned char>(text[markSize + i]);
    }
    word = (word & 0x00FFFFFFFFFFFFFF) | std::uint64_t('0') << 56;
    // Every byte is a digit when its high half is 3 and adding 6 leaves it
    // so. A carry out of a byte comes only from a byte that fails itself.
    constexpr std::uint64_t HIGH_HALVES = 0xF0F0F0F0F0F0F0F0;
    constexpr std::uint64_t SIXES = 0x0606060606060606;
    constexpr std::uint64_t THREES = 0x3333333333333333;
    if (((word & HIGH_HALVES) | (((word + SIXES) & HIGH_HALVES) >> 4)) != THREES)
        return false;
    const auto digit = [word](int i) { return int((word >> (8 * i)) & 0xFF) - '0'; };
    // As unsignedDegrees reads the packed form, in the same order.
    const double value = (digit(0) * 100 + digit(1) * 10 + digit(2))
                         + MINUTES_IN_DEGREES[std::size_t(digit(3) * 10 + digit(4))]
                         + SECONDS_IN_DEGREES[std::size_t(digit(5) * 10 + digit(6))];
    if (mark == 's' || mark == 'S')
        degrees = -value;
    else if (mark == 'w' || mark == 'W')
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

Degrees coordToLongitude(QStringView text)
{
    double degrees = 0;
    if (!readLongitude(text, degrees))
        return RECORD_REJECTED;
    return degrees;
}

void RecordFieldList::split(QStringView line, QStringView delimiter)
{
    m_text.resize(0);
    m_spans.resize(0);
    const bool quotes = delimiter == u",";
    qsizetype i = 0;
    for (;;) {
        const qsizetype start = m_text.size();
        if (quotes && i < line.size() && line[i] == u'"') {
            for (++i; i < line.size(); ++i) {
                if (line[i] != u'"') {
                    m_text.append(line[i]);
                } else if (i + 1 < line.size() && line[i + 1] == u'"') {
                    m_text.append(u'"');
                    ++i;
                } else {
                    ++i; // the closing quote
                    break;
                }
            }
        }
        const qsizetype end = nextDelimiter(line, i, delimiter);
        const qsizetype stop = end == NOT_FOUND ? line.size() : end;
        m_text.append(line.sliced(i, stop - i));
        m_spans.append({start, m_text.size() - start});
        if (end == NOT_FOUND)
            return;
        i = end + delimiter.size();
    }
}

QList<QStringView> RecordFieldList::views() const
{
    QList<QStringView> fields;
    fields.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        fields.append(at(i));
    return fields;
}

bool hasQuotedFields(QStringView line, QStringView delimiter)
{
    return delimiter.size() == 1 && delimiter[0] == u',' && mayHoldQuotedField(line);
}

QString fieldRunOf(const QList<QStringView>& fields, std::int16_t position, std::int16_t count,
                   QStringView delimiter)
{
    const qsizetype start = std::max<qsizetype>(position, 1) - 1;
    if (count <= 0 || start >= fields.size())
        return {};
    const qsizetype end = std::min<qsizetype>(start + count, fields.size());
    QString run;
    for (qsizetype i = start; i < end; ++i) {
        if (i > start)
            run.append(delimiter);
        run.append(fields[i]);
    }
    return run;
}

QList<QStringView> cutFieldsOf(const QList<QStringView>& fields, std::int16_t position,
                               std::int16_t count)
{
    const qsizetype start = std::max<qsizetype>(position, 1) - 1;
    if (start >= fields.size())
        return fields;
    const qsizetype passed = std::max<qsizetype>(count, 0);
    QList<QStringView> left = fields.first(start);
    QList<QStringView> right =
        start + passed >= fields.size() ? QList<QStringView>() : fields.sliced(start + passed);
    // A side that is one empty field has the empty text.
    const auto emptyText = [](const QList<QStringView>& side) {
        return side.isEmpty() || (side.size() == 1 && side[0].isEmpty());
    };
    if (emptyText(left))
        left.clear();
    if (emptyText(right))
        right.clear();
    left.append(right);
    if (left.isEmpty())
        left.append(QStringView());
    return left;
}

std::optional<QList<std::int16_t>> labelFieldNumbers(QStringView text)
{
    QList<std::int16_t> numbers;
    if (text.trimmed().isEmpty())
        return numbers;
    // A number of one to five digits, blanks around it allowed.
    const auto number = [](QStringView item) -> std::optional<std::int16_t> {
        item = item.trimmed();
        if (item.isEmpty() || item.size() > 5
            || !std::all_of(item.begin(), item.end(), isDigitChar))
            return std::nullopt;
        const int value = item.toInt();
        if (value < 1 || value > 32767)
            return std::nullopt;
        return std::int16_t(value);
    };
    for (const QStringView item : text.tokenize(u',')) {
        const qsizetype dash = item.indexOf(u'-');
        const std::optional<std::int16_t> from = number(dash < 0 ? item : item.left(dash));
        const std::optional<std::int16_t> to = dash < 0 ? from : number(item.mid(dash + 1));
        if (!from || !to)
            return std::nullopt;
        const int step = *to >= *from ? 1 : -1;
        if (std::abs(*to - *from) + 1 > LABEL_FIELDS_MAX - numbers.size())
            return std::nullopt;
        for (int n = *from;; n += step) {
            numbers.append(std::int16_t(n));
            if (n == *to)
                break;
        }
    }
    return numbers;
}

bool holdsDigit(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isDigitChar);
}

bool isDigitChar(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isDigitOrPoint(QChar c)
{
    return isDigitChar(c) || c == u'.';
}
