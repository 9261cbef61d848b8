/*
 * Presents a list box to screen readers as a list that is also a table of one column. The factory
 * at the end makes a ListBoxAccessible for a box; its child() finds or makes the object of a row,
 * registers it with Qt and remembers its id by row number together with the order of making.
 * Signals of the box's model drop the remembered rows whose numbers no longer hold. A row object
 * stores just its box and number, so text, state and place are read from the box at the moment
 * they are asked for.
 */
#include "navdata/listboxaccessible.h"

#include "navdata/listbox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_map>

namespace {

class ListBoxRow;

// The list: its children are its rows, one column, no headers; the view's
// scroll bars stay out of the reader's way, as the platform's lists do.
class ListBoxAccessible final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    // An accessible interface is no QObject, so the connections below hang on m_watcher instead.
    // When that object goes, they go with it, and no lambda can run on a destroyed `this`.
    explicit ListBoxAccessible(ListBox& box)
        : QAccessibleWidget(&box, QAccessible::List)
        , m_box(&box)
        , m_watcher(std::make_unique<QObject>())
    {
        // Row objects know their row by number: a change of the list lets go
        // of every row whose number it changes, and only of those (the
        // import appends at the end and moves no row).
        QAbstractItemModel* model = box.model();
        QObject* watcher = m_watcher.get();
        // `first` is the lowest row number that changed. With rows 3, 7 and 12 kept, an insertion
        // at 7 drops 7 and 12 and leaves 3. An append starts at the old count, a number no kept
        // row has.
        const auto dropFrom = [this](const QModelIndex&, int first, int) { dropRowsFrom(first); };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, watcher, dropFrom);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, watcher, dropFrom);
        // A move, a reset or a new layout can change the number of rows anywhere, so these three
        // drop every kept row.
        QObject::connect(model, &QAbstractItemModel::rowsMoved, watcher,
                         [this] { dropRowsFrom(0); });
        QObject::connect(model, &QAbstractItemModel::modelReset, watcher,
                         [this] { dropRowsFrom(0); });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, watcher,
                         [this] { dropRowsFrom(0); });
    }

    // The row objects are registered with Qt, which holds them by id. They are deleted here
    // through those ids, or they would outlive the list they belong to.
    ~ListBoxAccessible() override { dropRowsFrom(0); }

    ListBox* box() const { return m_box; }

    // m_box turns null once the box is destroyed, while Qt may still hold this interface: hence
    // the test here and in the methods below.
    int childCount() const override { return m_box ? m_box->count() : 0; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!m_box || !m_box->isVisible())
            return nullptr;
        // The reader gives screen coordinates, indexAt() wants those of the viewport. A point
        // below the last row has no valid index and so no child.
        const QModelIndex index = m_box->indexAt(m_box->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        if (!m_box || !m_box->hasFocus())
            return nullptr;
        // This is the view's current row, the one the keyboard moves from, which is not the same
        // question as which row is selected.
        const QModelIndex current = m_box->currentIndex();
        return current.isValid() ? child(current.row()) : nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller gets a bare void pointer and takes it for the table interface. Without the
        // cast it would point at the other base class, which lies at a different address.
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // One column of rows, at most one of them selected.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        return column == 0 ? child(row) : nullptr;
    }
    int selectedCellCount() const override { return selectedRow() < 0 ? 0 : 1; }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        // child() can answer null, and a null must not get into the list handed out.
        QAccessibleInterface* cell = selectedRow() < 0 ? nullptr : child(selectedRow());
        return cell ? QList<QAccessibleInterface*>{cell} : QList<QAccessibleInterface*>{};
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedCellCount(); }
    int columnCount() const override { return 1; }
    int rowCount() const override { return childCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        return selectedRow() < 0 ? QList<int>{} : QList<int>{selectedRow()};
    }
    bool isColumnSelected(int) const override { return false; }
    // With nothing selected selectedRow() is -1, so without the first test a question about row -1
    // would be answered with yes.
    bool isRowSelected(int row) const override { return row >= 0 && row == selectedRow(); }
    bool selectRow(int row) override
    {
        // The answer says whether the row exists. As the box holds one selection at most,
        // selecting a row replaces the one before.
        if (!m_box || row < 0 || row >= m_box->count())
            return false;
        m_box->setSelectedIndex(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override
    {
        if (!m_box || row < 0 || row >= m_box->count())
            return false;
        // Only the selected row clears the selection; for another existing row the call changes
        // nothing and still returns true, since that row is unselected as asked.
        if (row == selectedRow())
            m_box->setSelectedIndex(-1);
        return true;
    }
    bool unselectColumn(int) override { return false; }
    // The rows follow the list's own change signals, which come whether a
    // reader listens or not.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // The -1 stands both for no selection and for a box that is gone, so callers need one test for
    // the two.
    int selectedRow() const { return m_box ? m_box->selectedIndex() : -1; }
    void dropRowsFrom(int first) const;

    QPointer<ListBox> m_box;
    std::unique_ptr<QObject> m_watcher;
    // The row objects kept, by row, and the order they were made in.
    mutable std::unordered_map<int, QAccessible::Id> m_rows;
    // The oldest row is at the front. It holds the same numbers as m_rows, each once, so both must
    // be changed together.
    mutable std::deque<int> m_made;
};

// One row, read from the list each time it is asked.
class ListBoxRow final : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    ListBoxRow(ListBox& box, int row)
        : m_box(&box)
        , m_row(row)
    {}

    int row() const { return m_row; }
    const ListBox* box() const { return m_box; }

    // A row object can outlast its row: when the list shrinks below its number, or the box goes,
    // it answers as invalid instead of reading past the end.
    bool isValid() const override { return m_box && m_row < m_box->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_box ? m_box->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        // Asked from Qt by object, so the answer is the interface registered for the box and not a
        // second one.
        return m_box ? QAccessible::queryAccessibleInterface(m_box.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    // Only the name is answered; other kinds of text, and a row that is gone, give an empty
    // string.
    QString text(QAccessible::Text t) const override
    {
        // The line as the list shows it: a label of several lines on one.
        return t == QAccessible::Name && isValid() ? m_box->displayText(m_row) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid() || !m_box->isVisible())
            return {};
        // visualRect() counts from the viewport's corner, while a reader expects screen
        // coordinates. The size needs no mapping.
        const QRect shown = m_box->visualRect(m_box->model()->index(m_row, 0));
        return {m_box->viewport()->mapToGlobal(shown.topLeft()), shown.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // Must come first: everything after it uses m_box, which may be null here.
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = isSelected();
        s.focused = m_box->hasFocus() && m_box->currentIndex().row() == m_row;
        if (!m_box->isVisible()) {
            s.invisible = true;
        } else {
            const QRect shown = m_box->visualRect(m_box->model()->index(m_row, 0));
            // Both rectangles are in viewport coordinates. In a viewport 200 pixels high, a row
            // from 190 to 210 still counts as on screen, one from 240 on does not.
            s.offscreen = !m_box->viewport()->rect().intersects(shown);
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return isValid() && m_box->selectedIndex() == m_row; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<ListBox> m_box;
    int m_row;
};

// Finds the kept object of a row or makes one, and then brings the number kept back within its
// limit. An index outside the list gives null.
QAccessibleInterface* ListBoxAccessible::child(int index) const
{
    if (!m_box || index < 0 || index >= m_box->count())
        return nullptr;
    // The map holds ids, not pointers, so a row object that was deleted elsewhere shows up as a
    // null interface instead of a dangling pointer.
    if (const auto kept = m_rows.find(index); kept != m_rows.end()) {
        if (QAccessibleInterface* row = QAccessible::accessibleInterface(kept->second))
            return row;
        // Deleted from outside: made anew below.
        m_rows.erase(kept);
        // A number left in the queue would stand there twice after the push below, and its older
        // place would have the new object dropped too early.
        std::erase(m_made, index);
    }
    auto* row = new ListBoxRow(*m_box, index);
    // From here on Qt holds the object; the id is what is needed to find it again and to delete
    // it.
    m_rows[index] = QAccessible::registerAccessibleInterface(row);
    m_made.push_back(index);
    // The oldest rows go first; a reader that comes back to one is given a
    // new object for it.
    while (m_rows.size() > std::size_t(ACCESSIBLE_ROWS_KEPT) && !m_made.empty()) {
        // With 256 rows kept, making one more drops the front one. The new row stands at the back,
        // so the pointer returned below stays alive.
        const int oldest = m_made.front();
        m_made.pop_front();
        if (const auto dropped = m_rows.find(oldest); dropped != m_rows.end()) {
            QAccessible::deleteAccessibleInterface(dropped->second);
            m_rows.erase(dropped);
        }
    }
    return row;
}

int ListBoxAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // A foreign interface fails the cast, and a row of another box fails the comparison; both give
    // -1, as does a row past the end.
    const auto* row = dynamic_cast<const ListBoxRow*>(child);
    return row && m_box && row->box() == m_box && row->isValid() ? row->row() : -1;
}

void ListBoxAccessible::dropRowsFrom(int first) const
{
    for (auto row = m_rows.begin(); row != m_rows.end();) {
        if (row->first >= first) {
            QAccessible::deleteAccessibleInterface(row->second);
            // erase() returns the next entry; the iterator to the erased one can no longer be
            // advanced.
            row = m_rows.erase(row);
        } else {
            ++row;
        }
    }
    std::erase_if(m_made, [first](int row) { return row >= first; });
}

// Qt asks this for objects that need an interface. Null means the object is none of ours, and Qt
// goes on looking elsewhere.
QAccessibleInterface* listBoxFactory(const QString&, QObject* object)
{
    // Only a list box that is whole: one still being built is not one yet.
    if (auto* box = dynamic_cast<ListBox*>(object))
        return new ListBoxAccessible(*box);
    return nullptr;
}

} // namespace

// The factory has to be installed before the first query, or that query would make Qt's own
// interface. Installing it again for the next box is harmless, as Qt keeps a factory once.
void makeListBoxAccessible(ListBox& box)
{
    QAccessible::installFactory(listBoxFactory);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
    if (iface && !dynamic_cast<ListBoxAccessible*>(iface)) {
        // Qt remembers one interface per object and would go on returning the old one. Deleting it
        // lets the query below ask the factory.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
        QAccessible::queryAccessibleInterface(&box);
    }
}
