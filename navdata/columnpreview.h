#pragma once
// The first lines of a navaid file cut into their fields, for the import
// window's "Columns" table: which field is where, and what a header line
// calls it.

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Lines shown, and bytes of the file read for them at most.
inline constexpr int PREVIEW_LINES = 5;
inline constexpr qint64 PREVIEW_MAX_BYTES = 64 * 1024;

// The texts of the first `maxLines` lines of `device`, read as the import
// reads them (UTF-8 or Windows-1252 line by line, UTF-16 with its byte order
// mark); at most PREVIEW_MAX_BYTES are read, so a longer first line is cut.
// Empty for a file the import would refuse unread.
QStringList previewLines(QIODevice& device, int maxLines = PREVIEW_LINES);

struct ColumnPreview
{
    QList<QStringList> rows; // the fields of each line, quoted fields read
    qsizetype columns = 0;   // fields of the longest line
    // The header's name of each column when the first line names them (no
    // field of it holds a digit); otherwise empty.
    QStringList names;
};
ColumnPreview columnPreview(const QStringList& lines, QStringView delimiter);
