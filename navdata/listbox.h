#pragma once
// A list box: text items kept in the order they were added (it never sorts by
// itself), at most one of them selected.
//
// The items live in one packed list (TextList) behind a view that draws only
// the rows on screen, so a list of a million items fills, empties and hands
// its items over in one step, at the cost of its characters and a few bytes
// an item. Counts and indices are plain ints: there is no limit of 32767
// items.

#include "navdata/textlist.h"

#include <QListView>
#include <QString>
#include <QStringList>

class ListBoxModel;

class ListBox final : public QListView
{
public:
    explicit ListBox(QWidget* parent = nullptr);

    int count() const;
    // Item `index` as it was added, line breaks included.
    QString text(int index) const;
    // All items as strings of their own, made when first asked for after a
    // change and kept until the next one: a copy of every item. Prefer items().
    const QStringList& texts() const;
    // All items, in place; valid until the list changes.
    const TextList& items() const;
    // From now on the list keeps the number each item's text begins with
    // (leadingNumber), worked out when the item comes in; items() holds them.
    void keepNumbers();

    // Item `index` as the list shows it (see showLineBreaksInline). An item
    // of more than 1000 characters shows its first 1000 and an ellipsis;
    // the item keeps its whole text.
    QString displayText(int index) const;

    void append(const QString& item);
    void append(const QStringList& items);
    // Removes one item; when it was the selected one, no item is selected.
    void removeAt(int index);
    void clear();
    // All items, in their order; the list is empty afterwards.
    QStringList takeAll();
    // Replaces all items at once.
    void setTexts(QStringList items);
    // The same for packed lists: added at the end, in their order (taken
    // over without a copy when this list is empty), taken out, replaced.
    void appendItems(TextList items);
    TextList takeItems();
    void setItems(TextList items);

    // The selected item, -1 when none is.
    int selectedIndex() const;
    void setSelectedIndex(int index);

    // A list box draws each item on one line: with this on, every line break
    // inside an item (CR LF, or a CR or LF alone) is shown as " / ". The items
    // themselves keep their line breaks.
    void showLineBreaksInline(bool on);

protected:
    // A click on the empty part of the list, below its last item, keeps the
    // selection, as a list box does.
    void mousePressEvent(QMouseEvent* event) override;

private:
    ListBoxModel* m_model;
};
