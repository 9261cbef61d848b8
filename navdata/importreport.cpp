/*
 * Turns the counters of an import into English sentences for the user. It works from the
 * ImportCounts it is handed and reads no file itself. One text sums up entries added and lines
 * skipped, another explains an early stop and is empty when there was none, and a yes-or-no answer
 * tells a refused file from one whose entries were kept. The numbers in these texts go through one
 * shared formatter, so they are grouped alike.
 */
#include "navdata/importreport.h"

#include "navdata/importinput.h"

#include <QLocale>

namespace {

// The report is English text, so its numbers are grouped the English way
// whatever the user's locale: "7,184".
QString count(qint64 n)
{
    // Built on the first call and shared by later ones.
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
    const QString header = QStringLiteral("header line skipped");
    if (counts.added == 0) {
        // The header is reported apart from the skipped count, so a file with nothing but a header
        // also lands here.
        if (counts.skipped == 0)
            return counts.headerSkipped
                       ? QStringLiteral("No entries added to the %1: %2, the file holds no "
                                        "record lines.")
                             .arg(listCaption, header)
                       : QStringLiteral("No entries added to the %1: the file holds no record "
                                        "lines.")
                             .arg(listCaption);
        // Both values go into one arg() call, which fills the places in a single pass: a "%2"
        // inside the caption stays as it is.
        return QStringLiteral("No entries added to the %1: %2. Check the delimiter and the field "
                              "positions.")
            .arg(listCaption, counts.headerSkipped
                                  ? header + QStringLiteral("; ") + skippedText(counts)
                                  : skippedText(counts));
    }
    const QString added = counts.added == 1
                              ? QStringLiteral("1 entry added")
                              : QStringLiteral("%1 entries added").arg(count(counts.added));
    // With a header and no other line skipped, the clause "no lines skipped" is left out, as it
    // would contradict the header's.
    if (counts.headerSkipped)
        return counts.skipped == 0
                   ? QStringLiteral("%1 to the %2; %3.").arg(added, listCaption, header)
                   : QStringLiteral("%1 to the %2; %3; %4.")
                         .arg(added, listCaption, header, skippedText(counts));
    const QString skipped =
        counts.skipped == 0 ? QStringLiteral("no lines skipped") : skippedText(counts);
    return QStringLiteral("%1 to the %2; %3.").arg(added, listCaption, skipped);
}

QString importStopText(const QString& shownName, const QString& listCaption,
                       const ImportCounts& counts)
{
    switch (counts.stop) {
    case ImportCounts::Stop::None:
        return {};
    case ImportCounts::Stop::SizeBound:
        // The bound is written out as 2,147,483,648.
        return QStringLiteral("Reading %1 stopped after %2 bytes (2 GB): it tells no size, as a "
                              "regular file does.\nThe entries read up to there have been kept.")
            .arg(shownName, count(UNSIZED_INPUT_MAX_BYTES));
    case ImportCounts::Stop::EntryBound:
        return QStringLiteral("Reading %1 stopped when the %2 reached %3 entries, the most a list "
                              "takes in.\nThe entries read up to there have been kept.")
            .arg(shownName, listCaption, count(IMPORT_ENTRIES_MAX));
    case ImportCounts::Stop::Utf16WithoutMark:
        return QStringLiteral("The file %1 was not imported.\nThis file looks like UTF-16 without "
                              "a byte order mark; save it as UTF-8.")
            .arg(shownName);
    case ImportCounts::Stop::NotReadable:
        return QStringLiteral("The file %1 cannot be read on as GPX: %2.\nThe entries read before "
                              "have been kept.")
            .arg(shownName, counts.stopDetail);
    case ImportCounts::Stop::ZeroBytes:
        return QStringLiteral("The file %1 was not imported.\nIt begins with nothing but zero "
                              "bytes: it holds no text.")
            .arg(shownName);
    }
    // Reached only by a value that matches no case; it reads as no stop.
    return {};
}

bool importRefused(const ImportCounts& counts)
{
    // These are the stops whose message says "was not imported"; a new refusing stop belongs here
    // as well as in the switch above.
    return counts.stop == ImportCounts::Stop::Utf16WithoutMark
           || counts.stop == ImportCounts::Stop::ZeroBytes;
}
