/*
 * Reads a PDF back so that its content can be checked: its text, the strokes and white boxes of a
 * page, and the words with their places. pdfText and pdfPage both split the file into numbered
 * objects with inflated streams; the first then turns glyph codes into characters through the
 * fonts' maps, and the second follows the drawing operators with a small graphics state. pdfWords
 * instead runs the external pdftotext and parses its output. Positions and lengths are given in
 * millimetres, with y growing downward from the top of the page. A file that cannot be read gives
 * an empty result.
 */
#include "pdftext.h"

#include <QProcess>

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QTransform>
#include <QtEndian>
#include <cmath>

namespace {

// One numbered object. The dictionary is everything ahead of the stream keyword, or the whole body
// when the object has no stream.
struct PdfObject
{
    QByteArray dictionary;
    QByteArray stream; // inflated when it was compressed
};

QByteArray inflate(const QByteArray& data)
{
    // qUncompress wants the inflated size in front; it grows a short guess.
    QByteArray framed(4, '\0');
    // The size is written big-endian, as qUncompress expects. The guess is four times the
    // compressed size plus 64, so 100 bytes announce 464.
    qToBigEndian<quint32>(quint32(data.size() * 4 + 64), framed.data());
    framed.append(data);
    return qUncompress(framed);
}

// Finds objects by their "N 0 obj" heads instead of the cross-reference table, so they must stand
// openly in the file with generation 0. A number that occurs twice keeps its last object.
QHash<int, PdfObject> readObjects(const QByteArray& file)
{
    QHash<int, PdfObject> objects;
    static const QRegularExpression objectStart(QStringLiteral("(\\d+) 0 obj\\b"));
    // Latin-1 turns each byte into exactly one character, so a position matched in the text is
    // also the position in the bytes of the file.
    const QString text = QString::fromLatin1(file);
    auto it = objectStart.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype begin = match.capturedEnd();
        const qsizetype end = file.indexOf("endobj", begin);
        if (end < 0)
            break;
        const QByteArray body = file.mid(begin, end - begin);
        PdfObject object;
        const qsizetype streamAt = body.indexOf("stream");
        if (streamAt < 0) {
            object.dictionary = body;
        } else {
            object.dictionary = body.left(streamAt);
            // Six is the length of the keyword. The line end behind it belongs to the keyword and
            // must go, or the compressed data would not start with its header.
            qsizetype dataBegin = streamAt + 6;
            if (body.mid(dataBegin, 2) == "\r\n")
                dataBegin += 2;
            else if (body.mid(dataBegin, 1) == "\n")
                dataBegin += 1;
            // The last occurrence is taken, so the same letters inside the data do not cut it
            // short.
            const qsizetype dataEnd = body.lastIndexOf("endstream");
            QByteArray data = body.mid(dataBegin, dataEnd - dataBegin);
            // Only this compression is undone; a stream with another filter stays as it is in the
            // file.
            if (object.dictionary.contains("/FlateDecode"))
                data = inflate(data);
            object.stream = data;
        }
        objects.insert(match.captured(1).toInt(), object);
    }
    return objects;
}

// Glyph code to character, from a ToUnicode map's bfchar and bfrange parts.
QHash<uint, QString> readCMap(const QByteArray& cmap)
{
    QHash<uint, QString> map;
    const QString text = QString::fromLatin1(cmap);
    // Each four hex digits are one UTF-16 unit, so one glyph can stand for several characters:
    // "00660069" gives "fi". A shorter rest is ignored.
    const auto unicode = [](const QString& hex) {
        QString s;
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
            s.append(QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16))));
        return s;
    };
    static const QRegularExpression chars(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    // The back reference pairs a beginbfchar with endbfchar and a beginbfrange with endbfrange.
    // The match is lazy because a map can hold several sections, and the dot must cross line ends.
    static const QRegularExpression section(QStringLiteral("beginbf(char|range)(.*?)endbf\\1"),
                                            QRegularExpression::DotMatchesEverythingOption);
    // The target of a range is either a bracketed list, group 3, or a single start value, group 4.
    static const QRegularExpression range(QStringLiteral(
        "<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(?:\\[([^\\]]*)\\]|<([0-9A-Fa-f]+)>)"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    auto sections = section.globalMatch(text);
    while (sections.hasNext()) {
        const QRegularExpressionMatch s = sections.next();
        if (s.captured(1) == QLatin1String("char")) {
            auto entries = chars.globalMatch(s.captured(2));
            while (entries.hasNext()) {
                const QRegularExpressionMatch e = entries.next();
                map.insert(e.captured(1).toUInt(nullptr, 16), unicode(e.captured(2)));
            }
            continue;
        }
        auto entries = range.globalMatch(s.captured(2));
        while (entries.hasNext()) {
            const QRegularExpressionMatch e = entries.next();
            const uint first = e.captured(1).toUInt(nullptr, 16);
            const uint last = e.captured(2).toUInt(nullptr, 16);
            // A group that took no part in the match is null, which tells the two forms apart even
            // when the list is empty.
            if (!e.captured(3).isNull()) {
                auto targets = hex.globalMatch(e.captured(3));
                // Each code takes the next entry of the list; a list shorter than the range ends
                // the loop.
                for (uint code = first; code <= last && targets.hasNext(); ++code)
                    map.insert(code, unicode(targets.next().captured(1)));
            } else {
                const QString start = unicode(e.captured(4));
                // The targets count up with the codes: <0003> <0005> <0041> maps 3 to A, 4 to B
                // and 5 to C.
                for (uint code = first; code <= last && !start.isEmpty(); ++code)
                    map.insert(code, QString(QChar(char16_t(start[0].unicode() + code - first))));
            }
        }
    }
    return map;
}

} // namespace

// Gives one line for each BT to ET block. Lines of one stream keep their order, but the order of
// the streams follows the hash and is not to be relied on.
QString pdfText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QHash<int, PdfObject> objects = readObjects(file.readAll());

    // Font objects with their maps, and the resource names that refer to them.
    QHash<int, QHash<uint, QString>> fontMaps;
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const QRegularExpressionMatch m = toUnicode.match(QString::fromLatin1(it->dictionary));
        if (m.hasMatch())
            fontMaps.insert(it.key(), readCMap(objects.value(m.captured(1).toInt()).stream));
    }
    // Filled in a second pass, because the hash may yield a resource dictionary before the font it
    // refers to.
    QHash<QString, int> fontNames;
    static const QRegularExpression fontRef(QStringLiteral("/(\\w+) (\\d+) 0 R"));
    for (const PdfObject& object : objects) {
        const QString dictionary = QString::fromLatin1(object.dictionary);
        auto refs = fontRef.globalMatch(dictionary);
        while (refs.hasNext()) {
            const QRegularExpressionMatch r = refs.next();
            // The pattern also matches references such as /Contents 5 0 R; only those that lead to
            // a font with a map are kept.
            if (fontMaps.contains(r.captured(2).toInt()))
                fontNames.insert(r.captured(1), r.captured(2).toInt());
        }
    }

    QStringList lines;
    // Group 1 is the font name before Tf, group 2 the single string of Tj and group 3 the array of
    // TJ. BT and ET fill no group and are told apart by their whole text.
    static const QRegularExpression token(
        QStringLiteral("\\bBT\\b|\\bET\\b|/"
                       "(\\w+)\\s+[-\\d.]+\\s+Tf|<([0-9A-Fa-f]*)>\\s*Tj|\\[([^\\]]*)\\]\\s*TJ"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]*)>"));
    for (const PdfObject& object : objects) {
        if (!object.stream.contains("BT"))
            continue;
        const QString content = QString::fromLatin1(object.stream);
        // Declared outside the blocks because a font stays selected after ET; a block without its
        // own Tf goes on with it.
        QHash<uint, QString> font;
        QString line;
        const auto decode = [&](const QString& codes) {
            // Glyph codes are read as two bytes, four hex digits each. A code the map lacks
            // becomes a question mark, so it shows in the text instead of vanishing.
            for (qsizetype i = 0; i + 4 <= codes.size(); i += 4)
                line.append(font.value(codes.mid(i, 4).toUInt(nullptr, 16), QStringLiteral("?")));
        };
        auto tokens = token.globalMatch(content);
        while (tokens.hasNext()) {
            const QRegularExpressionMatch t = tokens.next();
            const QString whole = t.captured(0);
            if (whole == QLatin1String("BT")) {
                line.clear();
            } else if (whole == QLatin1String("ET")) {
                lines.append(line);
            } else if (!t.captured(1).isNull()) {
                // An unknown font name leads to -1 and so to an empty map, which turns its glyphs
                // into question marks.
                font = fontMaps.value(fontNames.value(t.captured(1), -1));
            } else if (!t.captured(2).isNull()) {
                decode(t.captured(2));
            } else {
                // The numbers between the strings of an array only shift the glyphs, so the
                // strings are joined without a gap.
                auto parts = hex.globalMatch(t.captured(3));
                while (parts.hasNext())
                    decode(parts.next().captured(1));
            }
        }
    }
    // Blanks may come out as tabs.
    return lines.join(u'\n').replace(u'\t', u' ');
}

namespace {

// There are 72 points to an inch of 25.4 mm, so a width of 595 points is 209.9 mm.
constexpr double MM_PER_POINT = 25.4 / 72;

// The tokens of a content stream: numbers, names, operators, and the
// brackets of arrays; strings are skipped.
QStringList contentTokens(const QByteArray& content)
{
    QStringList tokens;
    qsizetype i = 0;
    const qsizetype n = content.size();
    const auto isDelimiter = [](char c) {
        return QByteArrayView("()<>[]{}/%").contains(c) || QChar::isSpace(uchar(c));
    };
    while (i < n) {
        const char c = content[i];
        if (QChar::isSpace(uchar(c))) {
            ++i;
        } else if (c == '%') {
            while (i < n && content[i] != '\n' && content[i] != '\r')
                ++i;
        } else if (c == '[' || c == ']') {
            tokens.append(QString(QLatin1Char(c)));
            ++i;
        } else if (c == '(') {
            // Strings may hold balanced parentheses, so the end is where the depth is back at 0. A
            // backslash skips the character after it, which keeps an escaped parenthesis out of
            // the count.
            int depth = 0;
            for (; i < n; ++i) {
                if (content[i] == '\\') {
                    ++i;
                    continue;
                }
                depth += content[i] == '(' ? 1 : content[i] == ')' ? -1 : 0;
                if (depth == 0)
                    break;
            }
            ++i;
        } else if (c == '<') {
            const qsizetype end = content.indexOf('>', i);
            // Without a closing bracket the scan ends here.
            i = end < 0 ? n : end + 1;
        } else {
            // The first character is taken unconditionally. This keeps the slash with its name, as
            // in "/F1", and moves on even when the character is itself a delimiter; without it the
            // loop would not end.
            const qsizetype start = i++;
            while (i < n && !isDelimiter(content[i]))
                ++i;
            tokens.append(QString::fromLatin1(content.mid(start, i - start)));
        }
    }
    return tokens;
}

// The part of the graphics state that the strokes and boxes depend on. q saves a full copy and Q
// puts it back. The starting values are the defaults of PDF: width 1, a solid line and a fill that
// is not white.
struct GraphicsState
{
    QTransform ctm; // user space to page points
    double lineWidth = 1;
    QList<double> dashes;
    bool whiteFill = false;
};

} // namespace

PdfPage pdfPage(const QString& path)
{
    PdfPage page;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return page;
    const QHash<int, PdfObject> objects = readObjects(file.readAll());

    // The word boundary keeps out /Pages, the nodes of the page tree.
    static const QRegularExpression pageType(QStringLiteral("/Type\\s*/Page\\b"));
    static const QRegularExpression contents(QStringLiteral("/Contents\\s+(\\d+) 0 R"));
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)"));
    QByteArray content;
    double paperHeightPt = 0;
    // Stops at the first page object the hash yields, so the result is definite only for a file
    // with one page.
    for (const PdfObject& object : objects) {
        const QString dictionary = QString::fromLatin1(object.dictionary);
        const QRegularExpressionMatch c = contents.match(dictionary);
        if (!pageType.match(dictionary).hasMatch() || !c.hasMatch())
            continue;
        content = objects.value(c.captured(1).toInt()).stream;
        QRegularExpressionMatch box = mediaBox.match(dictionary);
        if (!box.hasMatch()) // inherited from the page tree
            for (const PdfObject& other : objects)
                if ((box = mediaBox.match(QString::fromLatin1(other.dictionary))).hasMatch())
                    break;
        if (box.hasMatch()) {
            // The box lists left, bottom, right and top. For 0 0 595 842 the height is 842 points
            // and the paper about 209.9 by 297 mm.
            paperHeightPt = box.captured(4).toDouble() - box.captured(2).toDouble();
            page.paper =
                QSizeF((box.captured(3).toDouble() - box.captured(1).toDouble()) * MM_PER_POINT,
                       paperHeightPt * MM_PER_POINT);
        }
        break;
    }

    // PDF counts y upward from the bottom, the result downward from the top: at a height of 842, y
    // = 842 becomes 0. The height is copied into the lambda, so the box must have been read before
    // this.
    const auto toPaper = [paperHeightPt](QPointF pt) {
        return QPointF(pt.x() * MM_PER_POINT, (paperHeightPt - pt.y()) * MM_PER_POINT);
    };
    std::vector<GraphicsState> saved;
    GraphicsState state;
    QList<double> operands;
    QList<double> array;
    bool inArray = false;
    std::vector<QPointF> pathPoints; // page millimetres
    std::vector<QRectF> pathRects;
    bool pathHasLines = false;
    bool pathCurved = false;
    // Points are mapped as soon as they are read, because a later cm does not move the part of a
    // path already built.
    const auto userPoint = [&](double x, double y) {
        return toPaper(state.ctm.map(QPointF(x, y)));
    };
    // The root of the determinant is the mean of both directions: scales of 2 and 8 give 4. It is
    // exact when both are equal.
    const auto scale = [&] { return std::sqrt(std::abs(state.ctm.determinant())) * MM_PER_POINT; };
    const auto endPath = [&] {
        pathPoints.clear();
        pathRects.clear();
        pathHasLines = false;
        pathCurved = false;
    };
    const auto stroke = [&] {
        QRectF bounds;
        // A rectangle without any size would be ignored when uniting, so each point gets a tiny
        // one.
        for (const QPointF& p : pathPoints)
            bounds |= QRectF(p, QSizeF(1e-9, 1e-9));
        QList<double> dashes;
        // Widths and dashes are scaled at the stroke and not when they are set, since the matrix
        // in force at the stroke applies to them.
        for (const double d : state.dashes)
            dashes.append(d * scale());
        page.strokes.push_back({state.lineWidth * scale(), dashes, bounds, pathPoints, pathCurved});
    };
    const auto fill = [&] {
        // Only a path made purely of rectangles counts as a box; one line or curve in it rules it
        // out.
        if (state.whiteFill && !pathHasLines)
            for (const QRectF& r : pathRects)
                page.whiteBoxes.push_back(r);
    };

    for (const QString& token : contentTokens(content)) {
        bool isNumber = false;
        const double number = token.toDouble(&isNumber);
        if (isNumber) {
            (inArray ? array : operands).append(number);
            continue;
        }
        if (token == QLatin1String("[")) {
            inArray = true;
            array.clear();
            continue;
        }
        // The list is kept after the bracket closes: in "[3 2] 0 d" the operator comes later, and
        // the 0 goes to the ordinary operands.
        if (token == QLatin1String("]")) {
            inArray = false;
            continue;
        }
        if (token.startsWith(u'/'))
            continue;
        // Counts from the last operand: in "1 0 0 1 10 20 cm", arg(0) is 20 and arg(5) is 1.
        const auto arg = [&](int i) { return operands.value(operands.size() - 1 - i); };
        if (token == QLatin1String("q")) {
            saved.push_back(state);
        } else if (token == QLatin1String("Q")) {
            if (!saved.empty()) {
                state = saved.back();
                saved.pop_back();
            }
        } else if (token == QLatin1String("cm") && operands.size() >= 6) {
            const QTransform m(arg(5), arg(4), arg(3), arg(2), arg(1), arg(0));
            // Qt applies the left factor first, so the new matrix acts before the older one. With
            // a scale of 2 in force, a shift by 10 moves the drawing by 20 points.
            state.ctm = m * state.ctm;
        } else if (token == QLatin1String("w") && !operands.isEmpty()) {
            state.lineWidth = arg(0);
        } else if (token == QLatin1String("d")) {
            state.dashes = array;
        } else if ((token == QLatin1String("scn") || token == QLatin1String("sc")
                    || token == QLatin1String("rg") || token == QLatin1String("g"))
                   && !operands.isEmpty()) {
            // White means that all components are 1, as in "1 g" or "1 1 1 rg"; "1 0 0 rg" is not
            // white.
            state.whiteFill =
                std::all_of(operands.begin(), operands.end(), [](double v) { return v == 1; });
        } else if ((token == QLatin1String("m") || token == QLatin1String("l"))
                   && operands.size() >= 2) {
            pathPoints.push_back(userPoint(arg(1), arg(0)));
            pathHasLines = pathHasLines || token == QLatin1String("l");
        } else if (token == QLatin1String("c") && operands.size() >= 6) {
            // Both control points are kept along with the end point, so the bounds can be wider
            // than the curve itself.
            for (int k = 5; k > 0; k -= 2)
                pathPoints.push_back(userPoint(arg(k), arg(k - 1)));
            pathHasLines = true;
            pathCurved = true;
        } else if (token == QLatin1String("re") && operands.size() >= 4) {
            // The operands are x, y, width and height. Flipping y swaps top and bottom, and sizes
            // may be negative, so the rectangle is normalized. pathHasLines stays as it was, which
            // lets the path count as a box.
            const QPointF a = userPoint(arg(3), arg(2));
            const QPointF b = userPoint(arg(3) + arg(1), arg(2) + arg(0));
            pathRects.push_back(QRectF(a, b).normalized());
            pathPoints.push_back(a);
            pathPoints.push_back(b);
        } else if (token == QLatin1String("S") || token == QLatin1String("s")) {
            stroke();
            endPath();
        } else if (token == QLatin1String("f") || token == QLatin1String("F")
                   || token == QLatin1String("f*")) {
            fill();
            endPath();
        } else if (token == QLatin1String("B") || token == QLatin1String("B*")
                   || token == QLatin1String("b") || token == QLatin1String("b*")) {
            fill();
            stroke();
            endPath();
        } else if (token == QLatin1String("n")) {
            // Ends a path without painting, as after clipping. Left in place, its points would
            // join the next stroke.
            endPath();
        }
        // Done after unknown operators too; leftover numbers would otherwise spoil the operand
        // counts and the test for white.
        operands.clear();
    }
    return page;
}

// Has pdftotext write the first page with word boxes to standard output, so the tool must be on
// the path.
std::vector<PdfWord> pdfWords(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                   QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
    // A tool that does not start, takes more than 60 seconds or reports an error gives an empty
    // list, the same as a page without words.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                       "yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
        // The boxes are in points and already count down from the top, so unlike in pdfPage y is
        // only scaled.
        const auto mm = [&](int i) { return m.captured(i).toDouble() * MM_PER_POINT; };
        QString text = m.captured(5);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"));
        words.push_back({text, QRectF(QPointF(mm(1), mm(2)), QPointF(mm(3), mm(4)))});
    }
    return words;
}
