#pragma once
// The items of a list box that contain a find text, case ignored (see
// LabelFinder), shown in a second list box in the first one's order.
//
// The filter follows the list it reads through the list's own change signals:
// items added at the end are looked at one by one, removed items leave the
// found ones, and anything else (a sort, "Clear", a list handed over whole)
// has the list searched again.
//
// The folded copy of the list is kept while the list lives, also while no
// text is set, so that the first letter typed costs only the search: with no
// text set, items removed leave the copy, items added are folded at the next
// search, and a list replaced whole is folded again then; an emptied list
// lets go of the copy.

#include "navdata/labelfinder.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class ListBox;

class ListFilter final : public QObject
{
public:
    // `source` is only read; `shown` holds nothing but the items found.
    ListFilter(ListBox& source, ListBox& shown, QObject* parent = nullptr);

    // Finds the items that contain `text`. The item selected in the shown
    // list stays selected when it is found again.
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    // A text is set.
    bool isFinding() const { return !m_text.isEmpty(); }

    // The items found, by their index in the source, ascending: row r of the
    // shown list is item found()[r] of the source.
    const std::vector<int>& found() const { return m_found; }
    // -1 where the row or item is not there.
    int sourceIndex(int shownRow) const;
    int shownRow(int sourceIndex) const;

    // The source is about to be replaced, in one reset, by its items that
    // were not found, in their order: the found ones leave the folded copy
    // now, so that the reset needs no new search. Any other change of the
    // source that comes first, or a reset to another number of items, has
    // it searched again.
    void foundLeaving();

private:
    // Whether a change of the source is dealt with as the end of what
    // foundLeaving() announced: the announced reset needs nothing more, and
    // any other change brings the copy back in step by a new search.
    bool handledAsAnnounced(bool isReset);
    void sourceRowsInserted(int first, int last);
    void sourceRowsRemoved(int first, int last);
    // Folds the whole source again and finds the text in it.
    void searchAgain();
    // Folds the source's items behind those folded already.
    void catchUp();
    // The source has changed as a whole: the folded copy is dropped.
    void forget();
    // Shows the items `found`; with `keepSelection` the item selected before
    // stays selected when it is among them.
    void show(std::vector<int> found, bool keepSelection);

    ListBox& m_source;
    ListBox& m_shown;
    QString m_text;
    std::string m_foldedText;
    LabelFinder m_finder;
    std::vector<int> m_found;
    bool m_foundLeaving = false;
};
