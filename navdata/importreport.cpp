#include "navdata/importreport.h"

#include <QLocale>

namespace {

// The report is English text, so its numbers are grouped the English way
// whatever the user's locale: "7,184".
QString count(qint64 n)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(n);
}

QString skippedText(const ImportCounts& counts)
{
    if (counts.skipped == 1)
        return QStringLiteral("1 line skipped (line %1)").arg(count(counts.firstSkippedLine));
    return QStringLiteral("%1 lines skipped (first: line %2)")
        .arg(count(counts.skipped), count(counts.firstSkippedLine));
}

} // namespace

QString importReportText(const QString& listCaption, const ImportCounts& counts)
{
    if (counts.added == 0) {
        if (counts.skipped == 0)
            return QStringLiteral("No entries added to the %1: the file holds no record lines.")
                .arg(listCaption);
        return QStringLiteral("No entries added to the %1: %2. Check the delimiter and the field "
                              "positions.")
            .arg(listCaption, skippedText(counts));
    }
    const QString added = counts.added == 1
                              ? QStringLiteral("1 entry added")
                              : QStringLiteral("%1 entries added").arg(count(counts.added));
    const QString skipped =
        counts.skipped == 0 ? QStringLiteral("no lines skipped") : skippedText(counts);
    return QStringLiteral("%1 to the %2; %3.").arg(added, listCaption, skipped);
}
