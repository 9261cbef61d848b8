#pragma once
// The text of a PDF file as the program's printer writes it: every text
// object (BT ... ET) of the content streams, its glyph codes turned back into
// characters through the fonts' ToUnicode maps, one line per text object.
// Enough for the files this program writes through QPrinter; not a general
// PDF reader.

#include <QList>
#include <QRectF>
#include <QString>
#include <vector>

// The empty text when the file cannot be read or holds no text.
QString pdfText(const QString& path);

// The lines and filled boxes of the first page, in millimetres from the top-left
// corner of the paper (y downward): what the page's content stream strokes and
// fills, through its transformation matrices. Enough to measure line widths
// and the opaque boxes behind texts; curves count by their control points.
struct PdfPage
{
    struct Stroke
    {
        double width;                // millimetres
        QList<double> dashes;        // dash and gap lengths in millimetres; empty when solid
        QRectF bounds;               // of all points of the stroked path
        std::vector<QPointF> points; // the path's points, control points of curves too
        bool curved = false;         // the path has curves (a circle)
    };
    QSizeF paper;                // the media box
    std::vector<Stroke> strokes; // one per stroke operator
    std::vector<QRectF> whiteBoxes;
};

// An empty page when the file cannot be read.
PdfPage pdfPage(const QString& path);

// The words of the first page as poppler's pdftotext finds them, with their
// boxes in millimetres from the top-left corner of the paper; empty when the
// file cannot be read.
struct PdfWord
{
    QString text;
    QRectF box;
};
std::vector<PdfWord> pdfWords(const QString& path);
