#include "navdata/listbox.h"

#include "navdata/listboxaccessible.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString LINE_BREAK_SHOWN = QStringLiteral(" / ");
const QChar CUT_MARK(0x2026); // horizontal ellipsis

// A list line shows at most this many characters of its item, and so does
// its tooltip: no screen is that wide, and measuring or drawing a text of
// megabytes, which the view does for its size alone, would stall the window
// for seconds. The item itself keeps its whole text.
constexpr qsizetype SHOWN_CHARACTERS_MAX = 1000;

// Cuts a shown text that goes on past the most a line shows, never between
// the two halves of a character outside the basic plane, and marks the cut.
void cutShown(QString& shown)
{
    qsizetype end = SHOWN_CHARACTERS_MAX;
    if (shown.at(end - 1).isHighSurrogate())
        --end;
    shown.truncate(end);
    shown.append(CUT_MARK);
}

QString shortened(QStringView item)
{
    if (item.size() <= SHOWN_CHARACTERS_MAX)
        return item.toString();
    QString shown = item.left(SHOWN_CHARACTERS_MAX).toString();
    cutShown(shown);
    return shown;
}

QString onOneLine(QStringView item)
{
    if (!item.contains(u'\r') && !item.contains(u'\n'))
        return shortened(item);
    QString shown;
    shown.reserve(std::min(item.size(), SHOWN_CHARACTERS_MAX) + 8);
    for (qsizetype i = 0; i < item.size(); ++i) {
        if (shown.size() >= SHOWN_CHARACTERS_MAX) {
            cutShown(shown);
            break;
        }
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
        return parent.isValid() ? 0 : static_cast<int>(m_items.size());
    }

    // The view asks for the index of every row, twice, each time it lays out
    // the list: the base's answer, without its calls back for the counts.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override
    {
        if (row < 0 || row >= m_items.size() || column != 0 || parent.isValid())
            return {};
        return createIndex(row, column);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_items.size())
            return {};
        if (role == Qt::DisplayRole)
            return shown(index.row());
        if (role == Qt::ToolTipRole && inlineLineBreaks)
            return shortened(m_items.at(index.row()));
        return {};
    }

    QString shown(int row) const
    {
        return inlineLineBreaks ? onOneLine(m_items.at(row)) : shortened(m_items.at(row));
    }

    const TextList& items() const { return m_items; }

    const QStringList& texts() const
    {
        if (!m_texts)
            m_texts = m_items.toStringList();
        return *m_texts;
    }

    void append(TextList added)
    {
        if (added.isEmpty())
            return;
        conform(added);
        const int first = static_cast<int>(m_items.size());
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(added.size()) - 1);
        m_texts.reset();
        m_items.append(std::move(added));
        endInsertRows();
    }

    void removeAt(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        m_texts.reset();
        m_items.removeAt(row);
        endRemoveRows();
    }

    // Puts `replacement` in place of all items and gives the old ones back.
    TextList reset(TextList replacement)
    {
        conform(replacement);
        beginResetModel();
        m_texts.reset();
        std::swap(m_items, replacement);
        endResetModel();
        return replacement;
    }

    bool inlineLineBreaks = false;

    void keepNumbers()
    {
        m_keepsNumbers = true;
        m_items.keepNumbers();
    }

private:
    // A list coming in keeps numbers where this one does, and only there.
    void conform(TextList& list) const
    {
        if (m_keepsNumbers)
            list.keepNumbers();
        else if (list.keepsNumbers())
            list.dropNumbers();
    }

    bool m_keepsNumbers = false;
    TextList m_items;
    mutable std::optional<QStringList> m_texts;
};

ListBox::ListBox(QWidget* parent)
    : QListView(parent)
    , m_model(new ListBoxModel(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of the same height: the view need not measure
    // each item, which keeps long lists fast.
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    makeListBoxAccessible(*this);
}

int ListBox::count() const
{
    return static_cast<int>(m_model->items().size());
}

QString ListBox::text(int index) const
{
    return m_model->items().text(index);
}

const QStringList& ListBox::texts() const
{
    return m_model->texts();
}

const TextList& ListBox::items() const
{
    return m_model->items();
}

QString ListBox::displayText(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return m_model->shown(index);
}

void ListBox::append(const QString& item)
{
    TextList one;
    one.append(item);
    m_model->append(std::move(one));
}

void ListBox::append(const QStringList& items)
{
    m_model->append(TextList::fromStringList(items));
}

void ListBox::appendItems(TextList items)
{
    m_model->append(std::move(items));
}

void ListBox::keepNumbers()
{
    m_model->keepNumbers();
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
    return m_model->reset({}).toStringList();
}

TextList ListBox::takeItems()
{
    return m_model->reset({});
}

void ListBox::setTexts(QStringList items)
{
    m_model->reset(TextList::fromStringList(items));
}

void ListBox::setItems(TextList items)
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

void ListBox::mousePressEvent(QMouseEvent* event)
{
    // The view would clear the selection; the focus has come to the list
    // before the press arrives, so nothing else is lost by not passing it on.
    if (!indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}
