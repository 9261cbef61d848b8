#include "pdftext.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>

namespace {

struct PdfObject
{
    QByteArray dictionary;
    QByteArray stream; // inflated when it was compressed
};

QByteArray inflate(const QByteArray& data)
{
    // qUncompress wants the inflated size in front; it grows a short guess.
    QByteArray framed(4, '\0');
    qToBigEndian<quint32>(quint32(data.size() * 4 + 64), framed.data());
    framed.append(data);
    return qUncompress(framed);
}

QHash<int, PdfObject> readObjects(const QByteArray& file)
{
    QHash<int, PdfObject> objects;
    static const QRegularExpression objectStart(QStringLiteral("(\\d+) 0 obj\\b"));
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
            qsizetype dataBegin = streamAt + 6;
            if (body.mid(dataBegin, 2) == "\r\n")
                dataBegin += 2;
            else if (body.mid(dataBegin, 1) == "\n")
                dataBegin += 1;
            const qsizetype dataEnd = body.lastIndexOf("endstream");
            QByteArray data = body.mid(dataBegin, dataEnd - dataBegin);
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
    const auto unicode = [](const QString& hex) {
        QString s;
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
            s.append(QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16))));
        return s;
    };
    static const QRegularExpression chars(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression section(QStringLiteral("beginbf(char|range)(.*?)endbf\\1"),
                                            QRegularExpression::DotMatchesEverythingOption);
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
            if (!e.captured(3).isNull()) {
                auto targets = hex.globalMatch(e.captured(3));
                for (uint code = first; code <= last && targets.hasNext(); ++code)
                    map.insert(code, unicode(targets.next().captured(1)));
            } else {
                const QString start = unicode(e.captured(4));
                for (uint code = first; code <= last && !start.isEmpty(); ++code)
                    map.insert(code, QString(QChar(char16_t(start[0].unicode() + code - first))));
            }
        }
    }
    return map;
}

} // namespace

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
    QHash<QString, int> fontNames;
    static const QRegularExpression fontRef(QStringLiteral("/(\\w+) (\\d+) 0 R"));
    for (const PdfObject& object : objects) {
        const QString dictionary = QString::fromLatin1(object.dictionary);
        auto refs = fontRef.globalMatch(dictionary);
        while (refs.hasNext()) {
            const QRegularExpressionMatch r = refs.next();
            if (fontMaps.contains(r.captured(2).toInt()))
                fontNames.insert(r.captured(1), r.captured(2).toInt());
        }
    }

    QStringList lines;
    static const QRegularExpression token(
        QStringLiteral("\\bBT\\b|\\bET\\b|/"
                       "(\\w+)\\s+[-\\d.]+\\s+Tf|<([0-9A-Fa-f]*)>\\s*Tj|\\[([^\\]]*)\\]\\s*TJ"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]*)>"));
    for (const PdfObject& object : objects) {
        if (!object.stream.contains("BT"))
            continue;
        const QString content = QString::fromLatin1(object.stream);
        QHash<uint, QString> font;
        QString line;
        const auto decode = [&](const QString& codes) {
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
                font = fontMaps.value(fontNames.value(t.captured(1), -1));
            } else if (!t.captured(2).isNull()) {
                decode(t.captured(2));
            } else {
                auto parts = hex.globalMatch(t.captured(3));
                while (parts.hasNext())
                    decode(parts.next().captured(1));
            }
        }
    }
    // Blanks may come out as tabs.
    return lines.join(u'\n').replace(u'\t', u' ');
}
