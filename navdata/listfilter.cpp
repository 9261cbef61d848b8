/*
 * Keeps a second list box filled with the items of a source box that contain the find text. A
 * folded copy of the source in m_finder is searched, and m_found holds the source indices that
 * matched, ascending, in step with the rows shown. Signals of the source's model update both;
 * where the change cannot be followed item by item, the source is folded and searched anew. The
 * copy may lag behind the source while no text is set, and catchUp() closes that gap before a
 * search.
 */
#include "navdata/listfilter.h"

#include "navdata/listbox.h"

#include <QAbstractItemModel>

#include <algorithm>

ListFilter::ListFilter(ListBox& source, ListBox& shown, QObject* parent)
    : QObject(parent)
    , m_source(source)
    , m_shown(shown)
{
    const QAbstractItemModel* model = source.model();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { sourceRowsInserted(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { sourceRowsRemoved(first, last); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        if (!isFinding())
            forget();
        else if (!handledAsAnnounced(true))
            searchAgain();
    });
    const auto rearranged = [this] {
        if (!isFinding())
            forget();
        else if (!handledAsAnnounced(false))
            searchAgain();
    };
    connect(model, &QAbstractItemModel::rowsMoved, this, rearranged);
    connect(model, &QAbstractItemModel::layoutChanged, this, rearranged);
}

void ListFilter::setText(const QString& text)
{
    if (text == m_text)
        return;
    if (text.isEmpty()) {
        // The folded copy stays for the next search.
        m_foundLeaving = false;
        m_text.clear();
        m_foldedText.clear();
        m_found.clear();
        m_shown.clear();
        return;
    }
    const bool wasFinding = isFinding();
    std::string foldedText = LabelFinder::folded(text);
    // A text that holds the last one can only be in the items that held that.
    const bool narrower = wasFinding && foldedText.find(m_foldedText) != std::string::npos;
    m_text = text;
    m_foldedText = std::move(foldedText);
    if (!wasFinding) {
        // Items added while no text was set are not folded yet and would be missed by the search.
        catchUp();
        show(m_finder.find(m_foldedText), false);
    } else
        show(narrower ? m_finder.findAmong(m_foldedText, m_found) : m_finder.find(m_foldedText),
             true);
}

int ListFilter::sourceIndex(int shownRow) const
{
    if (shownRow < 0 || std::size_t(shownRow) >= m_found.size())
        return -1;
    return m_found[std::size_t(shownRow)];
}

int ListFilter::shownRow(int sourceIndex) const
{
    // Works because m_found is ascending. With {2, 5, 9}, item 5 is row 1; item 6 lands on the 9,
    // which differs, and gives -1.
    const auto at = std::lower_bound(m_found.begin(), m_found.end(), sourceIndex);
    return at != m_found.end() && *at == sourceIndex ? int(at - m_found.begin()) : -1;
}

void ListFilter::foundLeaving()
{
    if (!isFinding())
        return;
    // The finder needs the found indices, so they are cleared after this. Its count is then the
    // number of items expected to remain.
    m_finder.remove(m_found);
    m_found.clear();
    m_shown.clear();
    m_foundLeaving = true;
}

bool ListFilter::handledAsAnnounced(bool isReset)
{
    if (!m_foundLeaving)
        return false;
    // Cleared before anything else, so one announcement answers for one change of the source.
    m_foundLeaving = false;
    // The copy already lacks the items that left, so an equal count means it matches the new list.
    if (isReset && m_source.count() == m_finder.count())
        return true;
    searchAgain();
    return true;
}

void ListFilter::sourceRowsInserted(int first, int last)
{
    if (!isFinding()) {
        // Items behind the folded ones are folded at the next search.
        if (first < m_finder.count())
            m_finder.remove(first, m_finder.count() - 1);
        return;
    }
    if (handledAsAnnounced(false))
        return;
    if (first != m_finder.count()) {
        // Not behind the last item: every later index moves.
        searchAgain();
        return;
    }
    const TextList& source = m_source.items();
    TextList added;
    for (int i = first; i <= last; ++i) {
        const QStringView label = source.at(i);
        // The copy ends right before `first` here, so each label appended gets index i, and
        // pushing i keeps m_found ascending.
        m_finder.append(label);
        if (m_finder.contains(i, m_foldedText)) {
            m_found.push_back(i);
            added.append(label);
        }
    }
    m_shown.appendItems(std::move(added));
}

void ListFilter::sourceRowsRemoved(int first, int last)
{
    if (!isFinding()) {
        // The copy may be shorter than the list was, so the range is cut to what is folded.
        if (first < m_finder.count())
            m_finder.remove(first, std::min(last, m_finder.count() - 1));
        return;
    }
    if (handledAsAnnounced(false))
        return;
    m_finder.remove(first, last);
    // With found items {2, 5, 6, 9} and 5 to 6 removed, rows 1 and 2 leave, and the 9 becomes 7,
    // as two items before it went.
    const auto from = std::lower_bound(m_found.begin(), m_found.end(), first);
    const auto to = std::lower_bound(from, m_found.end(), last + 1);
    const int fromRow = int(from - m_found.begin());
    const int removedRows = int(to - from);
    const auto next = m_found.erase(from, to);
    for (auto later = next; later != m_found.end(); ++later)
        *later -= last - first + 1;
    if (removedRows == 1) {
        m_shown.removeAt(fromRow);
    } else if (removedRows > 1) {
        // Several rows are taken out by replacing the shown list once. `shown` refers to the list
        // in place, so it is read to the end before setItems().
        const TextList& shown = m_shown.items();
        TextList kept;
        for (qsizetype row = 0; row < shown.size(); ++row)
            if (row < fromRow || row >= fromRow + removedRows)
                kept.append(shown.at(row));
        m_shown.setItems(std::move(kept));
    }
}

void ListFilter::searchAgain()
{
    m_finder.clear();
    catchUp();
    // The items are not where they were: nothing stays selected.
    show(m_finder.find(m_foldedText), false);
}

void ListFilter::catchUp()
{
    const TextList& source = m_source.items();
    for (qsizetype i = m_finder.count(); i < source.size(); ++i)
        m_finder.append(source.at(i));
}

void ListFilter::forget()
{
    if (m_source.count() == 0)
        m_finder = LabelFinder(); // a million labels hold tens of megabytes
    else
        m_finder.clear();
}

void ListFilter::show(std::vector<int> found, bool keepSelection)
{
    // The selected row is turned into a source index through the old m_found, so this comes before
    // the new one is moved in; shownRow() below turns it back.
    const int selected = keepSelection ? sourceIndex(m_shown.selectedIndex()) : -1;
    m_found = std::move(found);
    // The items found share the list's characters, not copied.
    const TextList& all = m_source.items();
    m_shown.setItems(m_found.size() == std::size_t(all.size()) ? all : all.sharedItems(m_found));
    if (const int row = shownRow(selected); row >= 0) {
        m_shown.setSelectedIndex(row);
        m_shown.scrollTo(m_shown.model()->index(row, 0));
    }
}
