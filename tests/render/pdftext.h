#pragma once
// The text of a PDF file as the program's printer writes it: every text
// object (BT ... ET) of the content streams, its glyph codes turned back into
// characters through the fonts' ToUnicode maps, one line per text object.
// Enough for the files this program writes through QPrinter; not a general
// PDF reader.

#include <QString>

// The empty text when the file cannot be read or holds no text.
QString pdfText(const QString& path);
