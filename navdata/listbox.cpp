#include "navdata/listbox.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>

namespace {

const QString LINE_BREAK_SHOWN = QStringLiteral(" / ");

QString onOneLine(const QString& item)
{
    if (!item.contains(u'\r') && !item.contains(u'\n'))
        return item;
    QString shown;
    shown.reserve(item.size() + 8);
    for (qsizetype i = 0; i < item.size(); ++i) {
        const QChar c = item[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < item.size() && item[i + 1] == u'\n')
                ++i;
            shown.append(LINE_BREAK_SHOWN);
        } else {
            shown.append(c);
        }
    }
    return shown;
}

} // namespace

class ListBoxModel final : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(items.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= items.size())
            return {};
        if (role == Qt::DisplayRole)
            return shown(index.row());
        if (role == Qt::ToolTipRole && inlineLineBreaks)
            return items[index.row()];
        return {};
    }

    QString shown(int row) const
    {
        return inlineLineBreaks ? onOneLine(items[row]) : items[row];
    }

    void append(const QStringList& added)
    {
        if (added.isEmpty())
            return;
        const int first = static_cast<int>(items.size());
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(added.size()) - 1);
        items.append(added);
        endInsertRows();
    }

    void removeAt(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        items.removeAt(row);
        endRemoveRows();
    }

    // Puts `replacement` in place of all items and gives the old ones back.
    QStringList reset(QStringList replacement)
    {
        beginResetModel();
        items.swap(replacement);
        endResetModel();
        return replacement;
    }

    QStringList items;
    bool inlineLineBreaks = false;
};

ListBox::ListBox(QWidget* parent) : QListView(parent), m_model(new ListBoxModel(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of the same height: the view need not measure
    // each item, which keeps long lists fast.
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
}

int ListBox::count() const
{
    return static_cast<int>(m_model->items.size());
}

QString ListBox::text(int index) const
{
    return m_model->items.value(index);
}

const QStringList& ListBox::texts() const
{
    return m_model->items;
}

QString ListBox::displayText(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return m_model->shown(index);
}

void ListBox::append(const QString& item)
{
    m_model->append(QStringList{item});
}

void ListBox::append(const QStringList& items)
{
    m_model->append(items);
}

void ListBox::removeAt(int index)
{
    if (index < 0 || index >= count())
        return;
    // The view would hand the selection on to a neighbour; a list box whose
    // selected item is removed has no item selected.
    const bool selected = selectedIndex() == index;
    m_model->removeAt(index);
    if (selected)
        selectionModel()->clearSelection();
}

void ListBox::clear()
{
    m_model->reset({});
}

QStringList ListBox::takeAll()
{
    return m_model->reset({});
}

void ListBox::setTexts(QStringList items)
{
    m_model->reset(std::move(items));
}

int ListBox::selectedIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBox::setSelectedIndex(int index)
{
    if (index < 0 || index >= count()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex item = m_model->index(index);
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
}

void ListBox::showLineBreaksInline(bool on)
{
    m_model->inlineLineBreaks = on;
    if (count() > 0)
        emit m_model->dataChanged(m_model->index(0), m_model->index(count() - 1));
}
