#pragma once
// The text of one record line from its bytes. Navaid files come in UTF-8 or in
// the 8-bit code page of older systems, and the converter's lines carry
// scenery names byte for byte: a line that is valid UTF-8 is read as UTF-8,
// any other line as Windows-1252. A lone 8-bit letter such as 0xFC ("ü") is
// never valid UTF-8, so an old file reads as it was written.

#include <QByteArrayView>
#include <QString>

// `line` as UTF-8 when it is valid UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF), otherwise as Windows-1252. A byte order mark at
// its start is dropped.
QString recordLineText(QByteArrayView line);
// The same written into `text`, whose room is used again from line to line.
void recordLineTextInto(QByteArrayView line, QString& text);

// `bytes` as Windows-1252: Latin-1 with the printable characters of 0x80 to
// 0x9F (euro sign, quotation marks, dashes, ...). The five bytes that code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the control
// characters of the same code, so that no byte is lost or replaced.
QString fromWindows1252(QByteArrayView bytes);

// How the bytes of one line are read: the line as recordLineText reads it,
// told once so that its pieces can be read one by one.
enum class LineEncoding
{
    Ascii,       // every byte below 0x80: one character a byte
    Utf8,        // valid UTF-8 with some byte above 0x7F
    Windows1252, // anything else: one character a byte
};
// The encoding of `line`, whose byte order mark is already dropped.
LineEncoding lineEncoding(QByteArrayView line);
// `line` without the UTF-8 byte order mark at its start, where it has one.
QByteArrayView withoutByteOrderMark(QByteArrayView line);
// The characters of `bytes`, a piece of a line of that encoding which
// begins and ends between characters (next to an ASCII byte or at an end of
// the line): how many there are, and those characters written to `out`,
// which has room for them; returns the end of what was written. The same
// characters as the same piece of recordLineText of the line.
qsizetype recordTextSize(QByteArrayView bytes, LineEncoding encoding);
char16_t* writeRecordText(QByteArrayView bytes, LineEncoding encoding, char16_t* out);
