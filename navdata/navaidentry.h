#pragma once
// One navigation aid of a pick list.

#include <QString>

struct NavaidEntry
{
    // The record's remaining fields, one per line, joined by carriage return
    // and line feed.
    QString label;
    // Degrees north (negative south) as decimal text.
    QString latText;
    // Degrees east as decimal text; a west longitude is 360 minus its
    // magnitude, never folded into another range.
    QString lonText;
};
