/*
 * Recognises GPX by name or by first bytes and turns its waypoints and route points into list
 * entries. readGpx pulls XML through a BoundedInput in a single forward pass: it finds a point,
 * notes its position, reads its children for the label, and then appends label, latitude text and
 * longitude text together, so the three lists stay in step. Why the reading ended is worked out
 * after the loop from the state of the input and of the XML reader.
 */
#include "navdata/gpximport.h"

#include "navdata/importinput.h"
#include "numtext/numtext.h"

#include <QIODevice>
#include <QXmlStreamReader>
#include <cmath>

namespace {

constexpr qsizetype GPX_SNIFF_BYTES = 4096;

bool isPoint(QStringView name)
{
    return name == u"wpt" || name == u"rtept";
}

// A child text on one label line: line breaks and runs of blanks one blank.
QString oneLine(const QString& text)
{
    return text.simplified();
}

bool readAttribute(const QXmlStreamAttributes& attributes, QLatin1StringView name, double& value)
{
    if (!attributes.hasAttribute(name))
        return false;
    bool ok = false;
    value = attributes.value(name).trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

bool isGpxName(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".gpx"), Qt::CaseInsensitive);
}

bool isGpxContent(QByteArrayView head)
{
    head = head.first(std::min(head.size(), GPX_SNIFF_BYTES));
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    while (!head.isEmpty()
           && (head[0] == ' ' || head[0] == '\t' || head[0] == '\r' || head[0] == '\n'))
        head = head.sliced(1);
    if (head.startsWith("<gpx"))
        return true;
    // An XML declaration opens many kinds of file, so "<gpx" must also occur within the bytes
    // looked at.
    return head.startsWith("<?xml") && head.indexOf(QByteArrayView("<gpx")) >= 0;
}

ImportCounts readGpx(QIODevice& device, NavaidEntries& entries, qint64 maxEntries,
                     std::vector<GpxRoutePoint>* routePoints)
{
    ImportCounts counts;
    const bool sized = !device.isSequential() && device.size() > 0;
    // For a sized device the bound is what remains from the current position, so a file that grows
    // during the reading is not followed.
    BoundedInput input(device, sized ? device.size() - device.pos() : UNSIZED_INPUT_MAX_BYTES);
    if (maxEntries <= 0) {
        counts.stop = ImportCounts::Stop::EntryBound;
        return counts;
    }

    QXmlStreamReader xml(&input);
    bool gpxSeen = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The first element decides: a root other than gpx ends the reading before any entry is
        // made. The name compared has no namespace prefix.
        if (!gpxSeen) {
            if (xml.name() != u"gpx") {
                counts.stop = ImportCounts::Stop::NotReadable;
                counts.stopDetail =
                    QStringLiteral("it holds no gpx element but %1").arg(xml.name().toString());
                return counts;
            }
            gpxSeen = true;
            continue;
        }
        if (!isPoint(xml.name()))
            continue;

        // Kind, line and attributes are taken now, because reading the children moves the reader
        // on to other elements.
        const bool routePoint = xml.name() == u"rtept";
        const qint64 line = xml.lineNumber();
        double lat = 0;
        double lon = 0;
        // Both ways of writing a west longitude pass: -75.5 becomes 284.5 further down, and 284.5
        // stays as it is.
        const bool placed = readAttribute(xml.attributes(), QLatin1StringView("lat"), lat)
                            && readAttribute(xml.attributes(), QLatin1StringView("lon"), lon)
                            && lat >= -90 && lat <= 90 && lon >= -180 && lon <= 360;
        QString name;
        QString desc;
        QString cmt;
        // The children of the point, to its end tag.
        while (xml.readNextStartElement()) {
            // Child elements inside a text are included, as markup there would otherwise raise an
            // error. Other children are skipped whole, so that a name nested in them is not taken
            // for the point's own.
            if (xml.name() == u"name")
                name = oneLine(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            else if (xml.name() == u"desc")
                desc = oneLine(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            else if (xml.name() == u"cmt")
                cmt = oneLine(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            else
                xml.skipCurrentElement();
        }
        // An error inside a point drops that point, since its label may be incomplete; it does not
        // count as skipped.
        if (xml.hasError())
            break;
        // Tested only after the children are read, so the reader already stands at the point's end
        // tag.
        if (!placed) {
            if (counts.skipped++ == 0)
                counts.firstSkippedLine = line;
            continue;
        }
        // West by its sign, stored as 360 minus the magnitude.
        if (std::signbit(lon))
            lon += 360;
        const QString second = desc.isEmpty() ? cmt : desc;
        QString label = name;
        if (!second.isEmpty())
            label = name.isEmpty() ? second : name + QStringLiteral("\r\n") + second;
        entries.labels.append(label);
        const QString latText = decimalText(lat);
        const QString lonText = decimalText(lon);
        entries.latTexts.append(latText);
        entries.lonTexts.append(lonText);
        // The numbers are read back from the texts, so the route gets exactly the position the
        // list entry shows, including any rounding.
        if (routePoint && routePoints)
            routePoints->push_back({label, leadingNumber(latText), leadingNumber(lonText)});
        if (++counts.added >= maxEntries) {
            counts.stop = ImportCounts::Stop::EntryBound;
            break;
        }
    }
    // A failed read also leaves the XML cut short, so it is tested first; otherwise it would be
    // reported as bad XML. A stop already set in the loop is not overwritten.
    if (input.failed()) {
        counts.readComplete = false;
    } else if (xml.hasError() && counts.stop == ImportCounts::Stop::None) {
        counts.stop = ImportCounts::Stop::NotReadable;
        counts.stopDetail =
            QStringLiteral("%1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber());
    } else if (!gpxSeen && counts.stop == ImportCounts::Stop::None) {
        counts.stop = ImportCounts::Stop::NotReadable;
        counts.stopDetail = QStringLiteral("it holds no gpx element");
    }
    if (!sized && input.reachedBound() && counts.stop == ImportCounts::Stop::None)
        counts.stop = ImportCounts::Stop::SizeBound;
    entries.squeeze();
    return counts;
}
