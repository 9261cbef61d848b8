#pragma once
// A list box: text items kept in the order they were added (it never sorts by
// itself), at most one of them selected.
//
// The items live in one list behind a view that draws only the rows on
// screen, so a list of a hundred thousand items fills, empties and hands its
// items over in one step. Counts and indices are plain ints: there is no
// limit of 32767 items.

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
    const QStringList& texts() const;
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
