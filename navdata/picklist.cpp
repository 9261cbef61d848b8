/*
 * Builds the pick list windows, in which entries move between a list of all and a list of picked
 * ones, and runs what their controls do. Each side is a triple of list boxes for labels, latitudes
 * and longitudes, where entry i is item i of each box; moving, clearing and sorting therefore act
 * on all three. While a find text is set, a filter shows matching labels in a further box in place
 * of the all-list, and its rows are turned into source indices before entries move. The windows
 * share one record of which was used last.
 */
#include "navdata/picklist.h"

#include "navdata/labelorder.h"
#include "navdata/listfilter.h"
#include "numtext/numtext.h"
#include "shell/dialogs.h"
#include "shell/formcontrols.h"
#include "shell/hourglass.h"
#include "shell/originconfirm.h"
#include "shell/twips.h"

#include <QAction>
#include <QCollator>
#include <QEvent>
#include <QItemSelectionModel>
#include <QResizeEvent>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Positions and sizes here are in twips, 1440 to the inch, and turned into pixels when a control
// is placed.
constexpr double WINDOW_WIDTH = 6780;
constexpr double LIST_TOP = 840;
constexpr double LIST_WIDTH = 2415;
constexpr double LIST_HEIGHT = 3120;
constexpr double ALL_LIST_LEFT = 360;
constexpr double PICKED_LIST_LEFT = 3960;
constexpr double BUTTON_HEIGHT = 375;
// The find field stands where the picked list begins, the all-list below it:
// the two columns start level.
constexpr double FIND_HEIGHT = 315;
// 840 + 315 + 60 = 1215: the list begins 60 twips below the find field.
constexpr double ALL_LIST_TOP = LIST_TOP + FIND_HEIGHT + 60;
// Room kept below the lowest control when the window's frame leaves less.
constexpr double BOTTOM_MARGIN = 120;
// 1215 + 3120 + 60 = 4395, again 60 twips below the list.
constexpr double REPORT_TOP = ALL_LIST_TOP + LIST_HEIGHT + 60;
constexpr double REPORT_GAP = 120; // between the report and "Set to Origin point"
constexpr int REPORT_LINES = 3;

const QString MESSAGE_TITLE = QStringLiteral("Kartovo");

// Makes the three boxes of one side, children of the window. Only box 0, the labels, is placed and
// seen; boxes 1 and 2 hold latitude and longitude texts and stay hidden.
std::array<ListBox*, 3> makeTriple(QWidget* window, const char* name, double left, double top,
                                   double visibleHeight)
{
    std::array<ListBox*, 3> triple{};
    for (std::size_t k = 0; k < triple.size(); ++k) {
        auto* list = new ListBox(window);
        list->setObjectName(QStringLiteral("%1[%2]").arg(QLatin1String(name)).arg(k));
        triple[k] = list;
    }
    setGeometryTwips(*triple[0], left, top, LIST_WIDTH, visibleHeight);
    triple[0]->showLineBreaksInline(true);
    triple[1]->hide();
    triple[2]->hide();
    // The chart reads the coordinates as numbers.
    triple[1]->keepNumbers();
    triple[2]->keepNumbers();
    return triple;
}

// Moves item `index` of every box of `from` to the end of the same box of `to`.
void moveEntry(std::array<ListBox*, 3>& from, std::array<ListBox*, 3>& to, int index)
{
    // A double-click handler passes -1 when nothing is selected; nothing moves then.
    if (index < 0 || index >= from[0]->count())
        return;
    for (std::size_t k = 0; k < from.size(); ++k) {
        // The text is read before removeAt() takes the item away. Until the loop has ended the
        // boxes of a side differ in length, and entry i is not yet item i of each.
        to[k]->append(from[k]->text(index));
        from[k]->removeAt(index);
    }
}

// Moves every entry of `from`, in order, to the end of `to`: one step per box,
// the items handed over whole.
void moveEntries(std::array<ListBox*, 3>& from, std::array<ListBox*, 3>& to)
{
    if (from[0]->count() == 0)
        return;
    for (std::size_t k = 0; k < from.size(); ++k)
        to[k]->appendItems(from[k]->takeItems());
}

} // namespace

// Builds the controls, then fixes the layout, then connects the signals. The filter reads List1[0]
// and fills foundList, so both have to exist before it. The places recorded for resizing are taken
// only after the last control has its final size.
PickListWindow::PickListWindow(const PickListLayout& layout)
    : List1(makeTriple(this, "List1", ALL_LIST_LEFT, ALL_LIST_TOP, LIST_HEIGHT))
    , List2(makeTriple(this, "List2", PICKED_LIST_LEFT, LIST_TOP, layout.pickedListHeight))
    , Cclear(makeCommandButton(*this, "Cclear", QStringLiteral("Clear"),
                               {600, 360, 1095, BUTTON_HEIGHT}))
    , Command1(makeCommandButton(*this, "Command1", QStringLiteral("Sort"),
                                 {2040, 360, 615, BUTTON_HEIGHT}))
    , Command2(makeCommandButton(*this, "Command2", QStringLiteral("Sort"),
                                 {layout.command2Left, 360, 615, BUTTON_HEIGHT}))
    , Calladd(makeCommandButton(*this, "Calladd", QStringLiteral(">>"),
                                {3000, 1560, 735, BUTTON_HEIGHT}))
    , calldel(makeCommandButton(*this, "calldel", QStringLiteral("<<"),
                                {3000, layout.calldelTop, 735, BUTTON_HEIGHT}))
    , cclose(makeCommandButton(*this, "cclose", QStringLiteral("Close"),
                               {5640, 240, 735, BUTTON_HEIGHT}))
    , Command3(makeCommandButton(*this, "Command3", QStringLiteral("Set to Origin point"),
                                 {layout.command3Left, layout.command3Top, 1815, BUTTON_HEIGHT}))
    , findField(makeTextBox(*this, "findField", QString(),
                            {ALL_LIST_LEFT, LIST_TOP, LIST_WIDTH, FIND_HEIGHT}))
    , foundList(new ListBox(this))
    , m_filter(new ListFilter(*List1[0], *foundList, this))
{
    setWindowTitle(QString::fromLatin1(layout.caption));
    // For a screen reader: which list is which, and what the arrows do.
    List1[0]->setAccessibleName(windowTitle() + QStringLiteral(": all entries"));
    List2[0]->setAccessibleName(windowTitle() + QStringLiteral(": picked entries"));
    Calladd->setAccessibleName(QStringLiteral("Pick all entries"));
    findField->setAccessibleName(QStringLiteral("Find in ") + windowTitle());
    findField->setAccessibleDescription(
        QStringLiteral("Shows only the entries whose label contains the text; \">>\" then "
                       "moves the entries shown."));
    foundList->setAccessibleName(windowTitle() + QStringLiteral(": entries found"));
    calldel->setAccessibleName(QStringLiteral("Give all picked entries back"));
    removeCloseBox(*this);
    useFormLook(*this);
    setOuterSizeTwips(*this, WINDOW_WIDTH, layout.height);

    // The import report stands below the all-list, left of "Set to Origin
    // point", with room for the longest report, three lines of the form's font.
    importReport = makeLabel(*this, "importReport", QString(),
                             {ALL_LIST_LEFT, REPORT_TOP,
                              layout.command3Left - REPORT_GAP - ALL_LIST_LEFT, BUTTON_HEIGHT});
    importReport->setWordWrap(true);
    // The label was made one button high; now that its font can be measured it gets the height of
    // three lines. The height needed by the window, worked out next, depends on this.
    importReport->resize(importReport->width(),
                         REPORT_LINES * importReport->fontMetrics().lineSpacing());

    // "Set to Origin point" and the report stand below the lists; a window
    // frame taller than the one the sizes were made for would cut them off, so
    // the client area grows to hold them.
    const int neededHeight = std::max(twipsToPixels(layout.command3Top + BUTTON_HEIGHT),
                                      importReport->geometry().bottom() + 1)
                             + twipsToPixels(BOTTOM_MARGIN);
    // The 1 is added above because bottom() names the last pixel row inside a rectangle: top 300
    // and height 60 give 359, while the space needed is 360.
    if (height() < neededHeight)
        resize(width(), neededHeight);

    findField->setPlaceholderText(QStringLiteral("Find an entry"));
    findField->setClearButtonEnabled(true);
    auto* clearFind = new QAction(findField);
    clearFind->setShortcut(Qt::Key_Escape);
    // Escape clears the field only while the field itself has the focus. The clearing then reaches
    // find() as any other change of the text does.
    clearFind->setShortcutContext(Qt::WidgetShortcut);
    findField->addAction(clearFind);
    connect(clearFind, &QAction::triggered, findField, &QLineEdit::clear);
    // Ctrl+F from anywhere in the window goes to the field, its text selected.
    auto* goToFind = new QAction(this);
    goToFind->setShortcut(QKeySequence::Find);
    addAction(goToFind);
    connect(goToFind, &QAction::triggered, this, [this] {
        findField->setFocus(Qt::ShortcutFocusReason);
        findField->selectAll();
    });
    foundList->setObjectName(QStringLiteral("foundList"));
    // It lies exactly over the all-list. One of the two is hidden, and find() swaps them.
    foundList->setGeometry(List1[0]->geometry());
    foundList->showLineBreaksInline(true);
    foundList->hide();
    // Read from top to bottom: the find field comes before the list below it.
    QWidget* previous = findField;
    for (QWidget* next :
         std::initializer_list<QWidget*>{List1[0], foundList, List2[0], Cclear, Command1, Command2,
                                         Calladd, calldel, cclose, Command3}) {
        // Each call puts `next` right after `previous`, so the order of the list above is the tab
        // order.
        setTabOrder(previous, next);
        previous = next;
    }

    // The form's size is the smallest; each list takes half the width added.
    m_formSize = size();
    setMinimumSize(m_formSize);
    const auto follow = [this](QWidget* control, Share moveX, Share growX, bool moveDown,
                               bool growDown) {
        // Stores the place the control has now, so a control must have its final place in the form
        // before it is followed.
        m_followers.push_back({control, control->geometry(), moveX, growX, moveDown, growDown});
    };
    // The controls of the left column widen by the left half of the added width, and those between
    // the columns move by the same amount, so the gaps stay as they were.
    follow(findField, Share::None, Share::LeftHalf, false, false);
    follow(List1[0], Share::None, Share::LeftHalf, false, true);
    follow(foundList, Share::None, Share::LeftHalf, false, true);
    follow(importReport, Share::None, Share::LeftHalf, true, false);
    follow(Calladd, Share::LeftHalf, Share::None, false, false);
    follow(calldel, Share::LeftHalf, Share::None, false, false);
    follow(Command2, Share::LeftHalf, Share::None, false, false);
    // Moves by one half and grows by the other, so its right edge moves by the whole added width,
    // as the Close button does.
    follow(List2[0], Share::LeftHalf, Share::RightHalf, false, true);
    follow(Command3, Share::LeftHalf, Share::None, true, false);
    follow(cclose, Share::Whole, Share::None, false, false);

    connect(findField, &QLineEdit::textChanged, this, &PickListWindow::find);
    connect(Calladd, &QPushButton::clicked, this, [this] {
        // With a find text set, the button takes only the entries shown, even when that is none.
        if (isFinding())
            moveFoundToPicked(*this);
        else
            moveAllToPicked(*this);
    });
    connect(calldel, &QPushButton::clicked, this, [this] { moveAllToAll(*this); });
    connect(List1[0], &QListView::doubleClicked, this,
            [this] { moveToPicked(*this, List1[0]->selectedIndex()); });
    connect(List2[0], &QListView::doubleClicked, this,
            [this] { moveToAll(*this, List2[0]->selectedIndex()); });
    // A row of the found list is not a row of the all-list, so the filter translates it first. No
    // selection stays -1 through this and moves nothing.
    connect(foundList, &QListView::doubleClicked, this,
            [this] { moveToPicked(*this, m_filter->sourceIndex(foundList->selectedIndex())); });
    connect(Cclear, &QPushButton::clicked, this, [this] {
        // All three boxes are emptied, or labels and coordinates would no longer match. The picked
        // entries and the find text stay.
        for (ListBox* list : List1)
            list->clear();
        importReport->clear();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        // Lives until the handler returns, so it spans the whole sort.
        Hourglass hourglass(*this);
        sortEntries(*List1[0], *List1[1], *List1[2]);
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        Hourglass hourglass(*this);
        sortEntries(*List2[0], *List2[1], *List2[2]);
    });
    connect(Command3, &QPushButton::clicked, this, &PickListWindow::setToOrigin);
    // A selection in the picked list makes this the window last used.
    connect(List2[0]->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { lastUsed() = this; });
    // The window is hidden and not destroyed, so its entries are still there for those who read
    // the picked list.
    connect(cclose, &QPushButton::clicked, this, &QWidget::hide);
}

// Places each follower from its recorded place in the form and the space added since, not from
// where it stands now. Repeated resizing therefore adds up no rounding errors, and going back to
// the form's size restores the form exactly.
void PickListWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int extraWidth = std::max(0, width() - m_formSize.width());
    const int extraHeight = std::max(0, height() - m_formSize.height());
    const auto part = [extraWidth](Share share) {
        switch (share) {
        case Share::None:
            return 0;
        case Share::LeftHalf:
            return extraWidth / 2;
        case Share::RightHalf:
            // The rest after the left half, so that the two always make the whole: 101 added
            // pixels are split into 50 and 51.
            return extraWidth - extraWidth / 2;
        case Share::Whole:
            return extraWidth;
        }
        return 0;
    };
    for (const Follower& f : m_followers) {
        QRect place = f.formPlace;
        place.translate(part(f.moveX), f.moveDown ? extraHeight : 0);
        // setWidth() leaves the left edge alone, so moving and growing do not disturb each other.
        // With 101 added, the picked list moves by 50 and grows by 51.
        place.setWidth(place.width() + part(f.growX));
        place.setHeight(place.height() + (f.growDown ? extraHeight : 0));
        f.control->setGeometry(place);
    }
}

bool PickListWindow::isFinding() const
{
    return m_filter->isFinding();
}

const std::vector<int>& PickListWindow::foundEntries() const
{
    return m_filter->found();
}

// Hands the text to the filter and, when finding starts or ends, swaps the two boxes on the left
// and carries selection and focus over.
void PickListWindow::find(const QString& text)
{
    const bool wasFinding = m_filter->isFinding();
    // Read before setText(): an emptied text clears the found list, and with it both the selection
    // and the indices needed to translate it.
    const int selected = m_filter->sourceIndex(foundList->selectedIndex());
    m_filter->setText(text);
    // From one find text to another the same box stays in view, and the filter has already kept
    // its selection.
    if (m_filter->isFinding() == wasFinding)
        return;
    // The entry selected in one list is selected in the other, so that the
    // one found is seen among the others when the field is emptied.
    ListBox* const hidden = wasFinding ? foundList : List1[0];
    ListBox* const shown = wasFinding ? List1[0] : foundList;
    // When finding ends, `selected` is already an index of the all-list. When it starts, the
    // all-list's selection is looked up among the rows found, and -1 means it was not found.
    const int row = wasFinding ? selected : m_filter->shownRow(List1[0]->selectedIndex());
    if (row >= 0) {
        shown->setSelectedIndex(row);
        shown->scrollTo(shown->model()->index(row, 0));
    }
    // Asked before hide(), since a hidden box loses the focus and the answer would be lost.
    const bool hadFocus = hidden->hasFocus();
    shown->show();
    hidden->hide();
    if (hadFocus)
        shown->setFocus();
}

int PickListWindow::pickedCount() const
{
    return List2[0]->count();
}

QString PickListWindow::pickedLabel(int index) const
{
    return List2[0]->text(index);
}

QString PickListWindow::pickedLatText(int index) const
{
    return List2[1]->text(index);
}

QString PickListWindow::pickedLonText(int index) const
{
    return List2[2]->text(index);
}

std::span<const double> PickListWindow::pickedLatitudes() const
{
    // A view of the numbers the box holds, not a copy, so it is valid only until that box changes.
    // The numbers are there because makeTriple() had the coordinate boxes keep them.
    return List2[1]->items().numbers();
}

std::span<const double> PickListWindow::pickedLongitudes() const
{
    return List2[2]->items().numbers();
}

std::array<std::uint64_t, 2> PickListWindow::pickedPositionsMark() const
{
    // Latitudes first, then longitudes. The box of labels has no part in the mark.
    return {List2[1]->items().contentMark(), List2[2]->items().contentMark()};
}

void PickListWindow::appendToAll(const QList<NavaidEntry>& entries)
{
    NavaidEntries lists;
    // The number of entries is known, so room is made once instead of while appending.
    lists.reserve(entries.size());
    for (const NavaidEntry& entry : entries) {
        lists.labels.append(entry.label);
        lists.latTexts.append(entry.latText);
        lists.lonTexts.append(entry.lonText);
    }
    // The std::move picks the overload for packed lists, which hands them to the boxes.
    appendToAll(std::move(lists));
}

void PickListWindow::appendToAll(NavaidEntries&& entries)
{
    // Labels go in first. The filter follows that box and runs while the coordinate boxes still
    // lack the new entries, so code reacting to the labels cannot count on coordinates yet.
    List1[0]->appendItems(std::move(entries.labels));
    List1[1]->appendItems(std::move(entries.latTexts));
    List1[2]->appendItems(std::move(entries.lonTexts));
}

void PickListWindow::appendToPicked(NavaidEntries&& entries)
{
    List2[0]->appendItems(std::move(entries.labels));
    List2[1]->appendItems(std::move(entries.latTexts));
    List2[2]->appendItems(std::move(entries.lonTexts));
}

void PickListWindow::showImportReport(const QString& text)
{
    importReport->setText(text);
}

QPointer<PickListWindow>& PickListWindow::lastUsed()
{
    // One pointer for all pick list windows. It turns null by itself when the window it names is
    // destroyed, so callers have to expect null.
    static QPointer<PickListWindow> window;
    return window;
}

PickListWindow* lastUsedPickList()
{
    return PickListWindow::lastUsed();
}

void PickListWindow::changeEvent(QEvent* event)
{
    // The event comes when a window becomes active and also when it stops being so; the second
    // test lets only the first case count.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        lastUsed() = this;
    QWidget::changeEvent(event);
}

void PickListWindow::setToOrigin()
{
    // Works on the picked list alone; a selection in the all-list or among the found entries does
    // not count.
    const int index = List2[0]->selectedIndex();
    if (index < 0) {
        // Nothing happening at all would leave the user guessing.
        dialogs().message(this,
                          List2[0]->count() == 0
                              ? QStringLiteral("The right-hand list holds no entry: move one there "
                                               "with \">>\" or a double-click, select it, then "
                                               "press \"Set to Origin point\".")
                              : QStringLiteral("Select an entry in the right-hand list first: its "
                                               "latitude and longitude become the chart origin."),
                          MESSAGE_TITLE);
        return;
    }
    // Taken as stored: a longitude of 350 or 360 is not folded.
    confirmOrigin(*this, leadingNumber(List2[1]->text(index)), leadingNumber(List2[2]->text(index)),
                  List2[0]->text(index));
}

// Only passes its caption and measures, in twips, to the base, which builds the controls from
// them.
airportlist::airportlist()
    : PickListWindow({"Airport List", 4665, 2880, 4080, 4320, 4080, LIST_HEIGHT})
{}

vorlist::vorlist()
    : PickListWindow({"VOR List", 4605, 2640, 4080, 4200, 3960, 2940})
{}

ndblist::ndblist()
    : PickListWindow({"NDB List", 4605, 2880, 4200, 4200, 4080, LIST_HEIGHT})
{}

// `index` counts in the all-list, so a row of the found list has to go through the filter's
// sourceIndex() first.
void moveToPicked(PickListWindow& window, int index)
{
    moveEntry(window.List1, window.List2, index);
}

void moveToAll(PickListWindow& window, int index)
{
    moveEntry(window.List2, window.List1, index);
}

void moveAllToPicked(PickListWindow& window)
{
    // Takes the whole all-list, whatever the find field says; moveFoundToPicked() is the one that
    // heeds it.
    moveEntries(window.List1, window.List2);
}

void moveAllToAll(PickListWindow& window)
{
    moveEntries(window.List2, window.List1);
}

// Splits each box of the all-list into what was found and the rest in one pass, then hands both
// over whole. With items A, B, C, D and found {1, 3}, B and D are picked while A and C stay, both
// in their old order.
void moveFoundToPicked(PickListWindow& window)
{
    // A copy: emptying the all-list's box of labels changes what is found.
    const std::vector<int> found = window.foundEntries();
    if (found.empty())
        return;
    // Must come before the first setItems() below: the filter then takes the reset of the label
    // box as the one announced and needs no new search. It also empties the found indices, which
    // is why the copy above is used from here on.
    window.m_filter->foundLeaving();
    for (std::size_t k = 0; k < window.List1.size(); ++k) {
        const TextList& from = window.List1[k]->items();
        // Boxes 1 and 2 keep numbers and box 0 does not, so the split lists are made the way the
        // list they come from was.
        const TextList::Numbers numbers =
            from.keepsNumbers() ? TextList::Numbers::Kept : TextList::Numbers::None;
        TextList moved(numbers);
        TextList kept(numbers);
        // The found indices are ascending, so one step forward per match is enough and no search
        // is needed.
        auto next = found.begin();
        for (qsizetype i = 0; i < from.size(); ++i) {
            if (next != found.end() && *next == i) {
                moved.appendItemOf(from, i);
                ++next;
            } else {
                kept.appendItemOf(from, i);
            }
        }
        window.List2[k]->appendItems(std::move(moved));
        // Comes last in the pass, because `from` refers to the very list that this replaces.
        window.List1[k]->setItems(std::move(kept));
    }
}

// Sorts the three boxes by label. One order is worked out from the labels and applied to each box,
// which keeps entry i together; it is finished before the first box is replaced, as the labels it
// is read from change then.
void sortEntries(ListBox& labels, ListBox& latTexts, ListBox& lonTexts)
{
    if (labels.count() <= 1)
        return;
    // The locale of a QCollator made now: the user's collation.
    const std::vector<int> order = ascendingByLabel(labels.items(), QCollator().locale());
    labels.setItems(labels.items().permuted(order));
    latTexts.setItems(latTexts.items().permuted(order));
    lonTexts.setItems(lonTexts.items().permuted(order));
}
