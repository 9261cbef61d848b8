/*
 * Turns the pick lists of the three kinds into one text and back, and keeps that text in a file.
 * Saving packs the lists into bytes and hands them to a QSaveFile; loading opens a plain file,
 * reads a bounded number of bytes and unpacks them. Packing and unpacking walk the kinds in the
 * same order, the full list before the picked one, and take their headings from the same function,
 * so that order is part of the format. Failures travel as text: the unpacker names a line and a
 * reason, and the file reader puts the path in front.
 */
#include "settings/picklistfile.h"

#include "settings/plainfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

namespace {

// Compared whole when reading, so a change here makes the files already written unreadable.
const QByteArray FIRST_LINE = QByteArrayLiteral("Kartovo pick lists 1");
// Indexed by the position of a kind in PickLists; the captions are stored in the file as part of
// the headings.
const std::array<const char*, 3> KIND_CAPTIONS = {"Airport List", "VOR List", "NDB List"};

// A file beyond this is no file the program wrote for lists it can hold.
constexpr qint64 MAX_FILE_SIZE = qint64(512) << 20;

// Kind 1 with `picked` set gives "[VOR List: picked]". `kind` is not checked and must be below 3.
// The reader takes the leading bracket as the end of the list before.
QByteArray headerOf(std::size_t kind, bool picked)
{
    return QByteArray("[") + KIND_CAPTIONS[kind] + (picked ? ": picked]" : ": all]");
}

void appendHex4(QString& out, char16_t c)
{
    out += QStringLiteral("\\u%1").arg(unsigned(c), 4, 16, QLatin1Char('0'));
}

// The result holds no tab, carriage return or line feed, so a label can split neither its line nor
// its fields.
QString escapedLabel(QStringView label)
{
    QString out;
    out.reserve(label.size());
    for (qsizetype i = 0; i < label.size(); ++i) {
        const QChar c = label[i];
        // A whole surrogate pair is copied as it is, and the extra step of `i` keeps its low half
        // from being escaped as a broken one.
        if (c.isHighSurrogate() && i + 1 < label.size() && label[i + 1].isLowSurrogate()) {
            out += c;
            out += label[++i];
            continue;
        }
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            // A lone surrogate has no UTF-8 form and would be replaced by toUtf8(), so it travels
            // as an escape.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSurrogate())
                appendHex4(out, c.unicode());
            else
                out += c;
        }
    }
    return out;
}

// Undoes escapedLabel. A backslash at the end, an unknown letter after one, or fewer than four hex
// digits gives nothing.
std::optional<QString> unescapedLabel(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\':
            out += u'\\';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'n':
            out += u'\n';
            break;
        case u't':
            out += u'\t';
            break;
        case u'u': {
            // mid() gives what there is: fewer than four digits at the end.
            const QStringView hex = text.mid(i + 1, 4);
            // Checked digit by digit, since toUInt() alone would also accept spaces around the
            // number. An empty piece passes this test, which is why the length is tested too.
            const bool allHex = std::all_of(hex.begin(), hex.end(), [](QChar h) {
                return (h >= u'0' && h <= u'9') || (h >= u'a' && h <= u'f')
                       || (h >= u'A' && h <= u'F');
            });
            if (hex.size() != 4 || !allHex)
                return std::nullopt;
            out += QChar(char16_t(hex.toUInt(nullptr, 16)));
            // `i` stands on the "u"; this moves it to the last digit, and the loop steps past it.
            i += 4;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

// A coordinate text as the import writes it: a decimal number, within
// `low` to `high`.
bool isCoordinateText(QStringView text, double low, double high)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'e' || c == u'+'))
            return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) && value >= low && value <= high;
}

// `lineNumber` counts from 1, while the unpacker's index counts from 0, hence the "next + 1" in
// its calls. `lists` stays unset, which marks the failure.
PickListsRead damaged(qsizetype lineNumber, const char* reason)
{
    return {.problem = QStringLiteral("line %1: %2").arg(lineNumber).arg(QLatin1String(reason))};
}

QString shownName(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

QByteArray packPickLists(const PickLists& lists)
{
    QString text = QString::fromLatin1(FIRST_LINE) + u'\n';
    // An empty list still gets its heading, because the reader asks for all six.
    for (std::size_t kind = 0; kind < lists.size(); ++kind)
        for (const bool picked : {false, true}) {
            const NavaidEntries& entries = picked ? lists[kind].picked : lists[kind].all;
            text += QString::fromLatin1(headerOf(kind, picked)) + u'\n';
            // Coordinates held as numbers are written from them, not kept.
            TextList::TextBuffer buffer;
            for (qsizetype i = 0; i < entries.size(); ++i) {
                // Copied into `text` before the longitude uses the same buffer.
                text += entries.latTexts.at(i, buffer);
                text += u'\t';
                text += entries.lonTexts.at(i, buffer);
                text += u'\t';
                text += escapedLabel(entries.labels.at(i));
                text += u'\n';
            }
        }
    return text.toUtf8();
}

PickListsRead unpackPickLists(QByteArrayView bytes)
{
    // Stateless makes a character cut off at the end of the bytes an error instead of keeping it
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return {.problem = QStringLiteral("it is not UTF-8 text")};
    // The pieces are views into `text`, which has to outlive them.
    QList<QStringView> lines = QStringView(text).split(u'\n');
    // The last line ends with a line feed, which leaves one empty piece.
    if (lines.isEmpty() || !lines.constLast().isEmpty())
        return damaged(lines.size(), "the file ends in the middle of a line");
    lines.removeLast();
    // Empty input leaves no line at all here, so that is asked before the first line is looked at.
    if (lines.isEmpty() || lines[0] != QLatin1String(FIRST_LINE))
        return damaged(1, "this is no pick-list file of this program");

    PickLists lists;
    qsizetype next = 1;
    for (std::size_t kind = 0; kind < lists.size(); ++kind)
        for (const bool picked : {false, true}) {
            if (next >= lines.size() || lines[next] != QLatin1String(headerOf(kind, picked)))
                return damaged(next + 1, "a list's heading is missing");
            ++next;
            NavaidEntries& entries = picked ? lists[kind].picked : lists[kind].all;
            // No valid entry starts with a bracket, as it begins with a number. An empty line does
            // not end the list: it has one field and is refused.
            for (; next < lines.size() && !lines[next].startsWith(u'['); ++next) {
                const QList<QStringView> fields = lines[next].split(u'\t');
                if (fields.size() != 3)
                    return damaged(next + 1, "an entry needs latitude, longitude and label");
                // Longitudes run from 0 to 360, so 10 degrees west has to stand as 350; "-10" is
                // refused.
                if (!isCoordinateText(fields[0], -90, 90) || !isCoordinateText(fields[1], 0, 360))
                    return damaged(next + 1, "a coordinate is no number on the earth");
                const std::optional<QString> label = unescapedLabel(fields[2]);
                if (!label)
                    return damaged(next + 1, "a label holds a broken escape");
                // Appended only after every check, so the three columns keep one length and an
                // index means the same entry in each.
                entries.latTexts.append(fields[0]);
                entries.lonTexts.append(fields[1]);
                entries.labels.append(*label);
            }
        }
    // Only a line starting with a bracket can be left over here, such as a seventh heading.
    if (next != lines.size())
        return damaged(next + 1, "a heading is out of place");
    return {.lists = std::move(lists)};
}

PickListsRead readPickListFile(const QString& path)
{
    // Opened as a plain file: a pipe of that name would hold the start-up.
    const PlainFileForReading plain(path);
    // Asked first, because a missing file is not open either and would get the general message.
    if (plain.missing())
        return {.problem = QStringLiteral("%1 is missing").arg(shownName(path))};
    if (!plain.isOpen())
        return {.problem =
                    QStringLiteral("%1 cannot be read: %2").arg(shownName(path), plain.error())};
    if (plain.size() > MAX_FILE_SIZE)
        return {.problem = QStringLiteral("%1 is no pick-list file").arg(shownName(path))};
    QFile file;
    // The descriptor stays the property of `plain`, which is declared earlier and so outlives
    // `file`.
    if (!file.open(plain.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {
            .problem =
                QStringLiteral("%1 cannot be read: %2").arg(shownName(path), file.errorString())};
    // Bounded again, as the file may have grown since its size was taken.
    const QByteArray bytes = file.read(MAX_FILE_SIZE + 1);
    PickListsRead read = unpackPickLists(bytes);
    if (!read.lists)
        read.problem = QStringLiteral("%1 is damaged (%2)").arg(shownName(path), read.problem);
    return read;
}

QString writePickListFile(const QString& path, const PickLists& lists)
{
    QSaveFile file(path);
    const QByteArray bytes = packPickLists(lists);
    // Nothing replaces the old file before commit(); a failed open or a short write returns
    // without reaching it, and the QSaveFile drops what it wrote.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("The pick lists could not be saved to %1: %2")
            .arg(shownName(path), file.errorString());
    return {};
}
