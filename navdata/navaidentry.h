#pragma once
// One navigation aid of a pick list, and many of them as the lists hold them.

#include "navdata/textlist.h"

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

// Entries as three lists of the same length: entry i is item i of each. The
// coordinate lists keep the numbers of their texts, which the chart reads.
struct NavaidEntries
{
    TextList labels;
    TextList latTexts{TextList::Numbers::Kept};
    TextList lonTexts{TextList::Numbers::Kept};

    qsizetype size() const { return labels.size(); }
    // Room for `count` more entries.
    void reserve(qsizetype count)
    {
        labels.reserve(count, 0);
        latTexts.reserve(count, 0);
        lonTexts.reserve(count, 0);
    }
    // Room for `factor` times the entries held, and their characters.
    void reserveScaled(double factor)
    {
        for (TextList* list : {&labels, &latTexts, &lonTexts})
            list->reserve(qsizetype(double(list->size()) * factor),
                          qsizetype(double(list->chars()) * factor));
    }
    void squeeze()
    {
        for (TextList* list : {&labels, &latTexts, &lonTexts})
            list->squeeze();
    }
    NavaidEntry entry(qsizetype index) const
    {
        return {labels.text(index), latTexts.text(index), lonTexts.text(index)};
    }
};
