/*
 * Composes the texts that identify a printed chart, and draws them as a framed block on the chart
 * and at the head of a table of the route's legs. titleBlockLines makes the lines, titleBlockBox
 * measures them and picks a corner, and drawTitleBlock writes them there; it does not measure the
 * box again, so it needs the same lines and the box made from them. Both work in chart coordinates
 * at TITLE_FONT_POINTS and put the font back, whereas drawNavigationLog switches the surface to
 * millimetres and leaves it so.
 */
#include "render/titleblock.h"

#include "render/chartscale.h"
#include "render/chartsettings.h"
#include "render/drawingsurface.h"
#include "render/isogonic.h"
#include "render/magneticmodel.h"
#include "render/routedrawing.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// Page millimetres: the block's inner margin and its distance from the frame,
// which leaves room for the values along the edges.
constexpr double BLOCK_PADDING_MM = 1.5;
constexpr double BLOCK_INSET_MM = 5;
constexpr double LOG_FONT_POINTS = 9;
constexpr double LOG_ROW_MM = 8;

QString angleText(double degrees, QChar positive, QChar negative)
{
    const QChar hemisphere = degrees < 0 ? negative : positive;
    // Rounding the whole angle to minutes before splitting it carries into the degrees: 35.9999
    // gives 2160 minutes and so 36°00', where rounding the minutes alone would give 35°60'.
    const int minutes = int(std::lround(std::abs(degrees) * 60));
    return QStringLiteral("%1°%2'%3")
        .arg(minutes / 60)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .arg(hemisphere);
}

void textAt(DrawingSurface& surface, const QString& text, double x, double y)
{
    surface.setCurrentX(x);
    surface.setCurrentY(y);
    surface.print(text, false);
}

} // namespace

QString geoText(double lat, double lon)
{
    // fmod keeps the sign and leaves less than a full turn, so one shift either way is enough to
    // reach the range above -180 up to 180. 220.5 becomes -139.5 and is written 139°30'W; -180
    // becomes 180 and is written east.
    double east = std::fmod(lon, 360.0);
    if (east > 180)
        east -= 360;
    if (east <= -180)
        east += 360;
    return angleText(lat, u'N', u'S') + u' ' + angleText(east, u'E', u'W');
}

QString chartTitle(const ChartSettings& chart)
{
    // Splits at either line-end character and skips empty pieces, so a label that starts with a
    // line break still yields its first line with text. A label of blanks alone falls back to the
    // coordinates.
    const QString name = chart.originLabel.section(QRegularExpression(QStringLiteral("[\r\n]")), 0,
                                                   0, QString::SectionSkipEmpty);
    return name.trimmed().isEmpty() ? geoText(chart.originLat, chart.originLon) : name.trimmed();
}

QStringList titleBlockLines(const ChartSettings& chart, const MagneticModel* model)
{
    QStringList lines{chartTitle(chart),
                      QStringLiteral("Azimuthal equidistant about ")
                          + geoText(chart.originLat, chart.originLon),
                      scaleRatioText(scaleDenominator(chart.heightDeg, chart.page.heightMm))};
    if (chart.chartDate.isValid())
        lines << chart.chartDate.toString(Qt::ISODate);
    const double year = chartDecimalYear(chart);
    // The variation line needs both a model and a finite year; without either the block just has
    // one line fewer, and the box shrinks with it.
    if (model && std::isfinite(year))
        lines << QStringLiteral("VAR %1 (%2)")
                     .arg(variationText(
                              model->declination(chart.originLat, chart.originLon, 0, year), 1),
                          // "WMM-2025" in the file, as charts write it.
                          QString(model->name()).remove(u'-'));
    QStringList files;
    for (const QString& file : chart.navaidFiles)
        files << QFileInfo(file).fileName();
    if (!files.isEmpty())
        lines << QStringLiteral("Navaids: ") + files.join(QStringLiteral(", "));
    if (chart.baseMap)
        lines << QStringLiteral("Coasts and borders: GSHHG 2.3.7");
    return lines;
}

// Chart y grows up the page, so the rectangle starts at the frame's lower edge and its bottom(),
// the larger y, is the upper edge on paper. Text sizes are taken as absolute values because they
// can come out negative in such coordinates. printScale() turns the page millimetres of padding
// and inset into chart units.
QRectF titleBlockBox(DrawingSurface& surface, const ChartFrame& frame, const ChartSettings& chart,
                     const QStringList& lines, std::span<const QPointF> symbols)
{
    const QFont font = surface.font();
    surface.setFontSize(TITLE_FONT_POINTS);
    double width = 0;
    for (const QString& line : lines)
        width = std::max(width, std::abs(surface.textWidth(line)));
    const double height = std::abs(surface.textHeight(lines.join(u'\n')));
    surface.setFont(font);
    const double mm = chart.printScale();
    const double w = width + 2 * BLOCK_PADDING_MM * mm;
    const double h = height + 2 * BLOCK_PADDING_MM * mm;
    const double bottom = frame.yBottom + BLOCK_INSET_MM * mm;
    const QRectF left(frame.xLeft + BLOCK_INSET_MM * mm, bottom, w, h);
    const QRectF right(frame.xRight - BLOCK_INSET_MM * mm - w, bottom, w, h);
    // Symbols near a corner stand for the labels there: the block goes where
    // it covers fewer.
    const auto count = [&](const QRectF& box) {
        // The area searched is the box widened by half its width on each side and by its full
        // height upward: a box 40 wide and 20 high looks at 80 by 40, since labels reach beyond
        // their symbols.
        const QRectF near = box.adjusted(-box.width() / 2, 0, box.width() / 2, box.height());
        return std::count_if(symbols.begin(), symbols.end(),
                             [&](QPointF p) { return near.contains(p); });
    };
    return count(right) < count(left) ? right : left;
}

void drawTitleBlock(DrawingSurface& surface, const ChartSettings& chart, const QStringList& lines,
                    const QRectF& box)
{
    const QFont font = surface.font();
    const bool transparent = surface.fontTransparent();
    surface.setFontSize(TITLE_FONT_POINTS);
    // The box's white: each line blanks out what lies under it.
    surface.setFontTransparent(false);
    const double mm = chart.printScale();
    surface.line(box.left(), box.top(), box.right(), box.top());
    surface.line(box.right(), box.top(), box.right(), box.bottom());
    surface.line(box.right(), box.bottom(), box.left(), box.bottom());
    surface.line(box.left(), box.bottom(), box.left(), box.top());
    // Starts at the box's upper edge on paper and goes down: textHeight carries the sign of the y
    // axis, so adding it moves each line below the one before.
    double y = box.bottom() - BLOCK_PADDING_MM * mm;
    for (const QString& line : lines) {
        textAt(surface, line, box.left() + BLOCK_PADDING_MM * mm, y);
        y += surface.textHeight(line);
    }
    surface.setFontTransparent(transparent);
    surface.setFont(font);
}

// The scale mode, transparency, draw style, draw width and font size set here stay in force after
// the return; a caller drawing on must set its own.
void drawNavigationLog(DrawingSurface& surface, const ChartSettings& chart,
                       const std::vector<RouteLeg>& legs, bool withMagnetic)
{
    surface.setScaleMode(ScaleMode::Millimetre);
    surface.setFontTransparent(true);
    surface.setDrawStyle(DrawStyle::Solid);
    surface.setDrawWidth(1);
    surface.setFontSize(LOG_FONT_POINTS);
    textAt(surface, QStringLiteral("Navigation log: ") + chartTitle(chart), 0, 0);
    textAt(surface,
           (chart.chartDate.isValid()
                ? chart.chartDate.toString(Qt::ISODate) + QStringLiteral("   ")
                : QString())
               + QStringLiteral("Courses and distances on the WGS 84 geodesic"),
           0, LOG_ROW_MM * 0.75);

    struct Column
    {
        const char* title;
        double widthMm;
    };
    // The widths add up to 190 mm, the widest the table gets. A narrower page shrinks the columns
    // in proportion: at 171 mm the factor is 0.9 and "From" takes 32.4 mm. The font and row height
    // do not shrink.
    static constexpr Column columns[] = {{"From", 36}, {"To", 36},      {"TC", 14},
                                         {"MC", 14},   {"Dist NM", 20}, {"GS", 14},
                                         {"Time", 16}, {"Fuel", 16},    {"Notes", 24}};
    const double tableWidth = std::min(surface.scaleWidth(), 190.0);
    double x = 0;
    std::vector<double> lefts;
    for (const Column& column : columns) {
        lefts.push_back(x);
        x += column.widthMm;
    }
    const double scale = tableWidth / x;
    const double top = LOG_ROW_MM * 2;
    const int rows = int(legs.size()) + 2; // the titles, the legs, the totals
    // Writes a text 1 mm right of its column's line and 2 mm below its row's upper line; row 0
    // holds the titles. The column index must match the order of `columns`.
    const auto cell = [&](int row, std::size_t column, const QString& text) {
        textAt(surface, text, lefts[column] * scale + 1, top + row * LOG_ROW_MM + 2);
    };
    // One more line than there are rows, to close the table: three legs make 5 rows and 6 lines,
    // from 16 mm down to 56 mm.
    for (int row = 0; row <= rows; ++row)
        surface.line(0, top + row * LOG_ROW_MM, tableWidth, top + row * LOG_ROW_MM);
    for (const double left : lefts)
        surface.line(left * scale, top, left * scale, top + rows * LOG_ROW_MM);
    surface.line(tableWidth, top, tableWidth, top + rows * LOG_ROW_MM);
    for (std::size_t c = 0; c < std::size(columns); ++c)
        cell(0, c, QString::fromUtf8(columns[c].title));

    // Courses are padded to three digits, so 7 is written 007°.
    const auto course = [](double degrees) {
        return QStringLiteral("%1°").arg(wholeCourse(degrees), 3, 10, QLatin1Char('0'));
    };
    int row = 1;
    for (const RouteLeg& leg : legs) {
        cell(row, 0, waypointName(chart.route[leg.from]));
        cell(row, 1, waypointName(chart.route[leg.from + 1]));
        // A leg without a geodesic has no single course, so the word stands in the TC column and
        // MC and distance stay empty. With `withMagnetic`, each leg that has a geodesic must also
        // have a magnetic course, because it is dereferenced without a test.
        if (leg.geodesic) {
            cell(row, 2, course(leg.geodesic->trueCourseDeg));
            if (withMagnetic)
                cell(row, 3, course(*leg.magneticCourseDeg()));
            cell(row, 4, QString::number(leg.geodesic->distanceNm, 'f', 1));
        } else {
            cell(row, 2, QStringLiteral("antipodal"));
        }
        ++row;
    }
    // After the loop `row` is legs.size() + 1, the last row of the grid; with no legs that is the
    // row right below the titles.
    cell(row, 0, QStringLiteral("Total"));
    cell(row, 4, QString::number(routeDistanceNm(legs), 'f', 1));
}
