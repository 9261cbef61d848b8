#pragma once
// The pick lists kept from one run to the next: every kind's all-list and
// picked list, in their order, with their labels exactly as they were, in a
// text file of our own beside the settings file.
//
// The file is UTF-8 with one line per entry, under a header line per list:
//
//   Kartovo pick lists 1
//   [Airport List: all]
//   35.5125<TAB>139.75<TAB>HANEDA\r\nElev 35
//   [Airport List: picked]
//   ...
//   [NDB List: picked]
//
// An entry line holds the latitude text, the longitude text and the label,
// separated by tabs. In the label a backslash is written "\\", a carriage
// return "\r", a line feed "\n", a tab "\t", and any other control character
// (or half of a broken surrogate pair) "\uXXXX", so that every label comes
// back character for character.

#include "navdata/navaidentry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>

inline constexpr char PICK_LIST_FILE_NAME[] = "kartovo-lists.txt";

// The lists of one kind's window.
struct KindLists
{
    NavaidEntries all;
    NavaidEntries picked;

    friend bool operator==(const KindLists& a, const KindLists& b)
    {
        return a.all.labels == b.all.labels && a.all.latTexts == b.all.latTexts
               && a.all.lonTexts == b.all.lonTexts && a.picked.labels == b.picked.labels
               && a.picked.latTexts == b.picked.latTexts && a.picked.lonTexts == b.picked.lonTexts;
    }
};

// Airport, VOR, NDB, in this order.
using PickLists = std::array<KindLists, 3>;

QByteArray packPickLists(const PickLists& lists);

struct PickListsRead
{
    // The lists; nothing when the file is missing or damaged.
    std::optional<PickLists> lists{};
    // Why nothing was read, for the user; empty when the lists were read.
    QString problem{};
};

// Reads the bytes of a pick-list file. Anything out of its form (an unknown
// or missing header, a line without its three fields, a coordinate that is
// no number on the earth, a broken escape, bytes that are not UTF-8) makes
// the whole file damaged: nothing is read.
PickListsRead unpackPickLists(QByteArrayView bytes);

// Reads the file at `path`; a missing file is a problem too.
PickListsRead readPickListFile(const QString& path);

// Writes the file whole: the old one is replaced only once the new one is
// complete. Gives the empty text on success, else a text naming the file and
// the reason.
QString writePickListFile(const QString& path, const PickLists& lists);
