#pragma once
// The pick-list windows, one per kind of navaid: airportlist, vorlist and
// ndblist. Each holds two lists of entries side by side: on the left the
// all-list, which receives everything imported for its kind, on the right the
// picked list, whose entries the chart shows.
//
// A list is a triple of parallel list boxes: entry i is item i of the label
// box ([0], visible), the latitude box ([1], hidden) and the longitude box
// ([2], hidden). Every operation adds to and removes from all three, so they
// always hold the same number of items.

#include "navdata/listbox.h"
#include "navdata/navaidentry.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <span>
#include <vector>

class ListFilter;

// What sets the three windows apart, in twips.
struct PickListLayout
{
    const char* caption;
    double height;       // window height; all are 6780 wide
    double calldelTop;   // top of "<<"
    double command2Left; // left of the picked list's "Sort"
    double command3Left; // "Set to Origin point"
    double command3Top;
    double pickedListHeight; // height of the visible picked list
};

class PickListWindow : public QWidget
{
public:
    // All-list: List1[0] labels, List1[1] latitude texts, List1[2] longitude texts.
    std::array<ListBox*, 3> List1;
    // Picked list, in the same order.
    std::array<ListBox*, 3> List2;

    QPushButton* Cclear;   // "Clear": empties the all-list
    QPushButton* Command1; // "Sort": sorts the all-list
    QPushButton* Command2; // "Sort": sorts the picked list
    QPushButton* Calladd;  // ">>": moves the whole all-list to the picked list
    QPushButton* calldel;  // "<<": moves the whole picked list back
    QPushButton* cclose;   // "Close": hides the window
    QPushButton* Command3; // "Set to Origin point"
    // What the last import into this window did, below the all-list; empty
    // until an import and again after "Clear".
    QLabel* importReport;
    // The find field above the all-list. While it holds a text, foundList
    // stands in the all-list's place and shows only the entries whose label
    // contains that text, case ignored, in their order; ">>" and a
    // double-click then move entries shown. Empty, it changes nothing.
    QLineEdit* findField;
    ListBox* foundList;

    // The find field holds a text.
    bool isFinding() const;
    // The entries foundList shows, by their index in the all-list, ascending;
    // none while the find field is empty.
    const std::vector<int>& foundEntries() const;

    // The picked entries, as the chart drawing reads them, entry by entry
    // from index 0 up to pickedCount() - 1. The label is the entry's own,
    // its lines joined by CR LF (the list shows them on one line). The
    // latitude and longitude texts are decimal degrees, read back with
    // leadingNumber; an index out of range gives the empty text.
    int pickedCount() const;
    QString pickedLabel(int index) const;
    QString pickedLatText(int index) const;
    QString pickedLonText(int index) const;
    // leadingNumber of each picked entry's latitude and longitude text, in
    // the entries' order, pickedCount() of each: worked out as the entries
    // came into the lists, never parsed again.
    std::span<const double> pickedLatitudes() const;
    std::span<const double> pickedLongitudes() const;
    // The content marks of the picked latitudes and longitudes
    // (TextList::contentMark): while both stay the same, so do the numbers
    // above.
    std::array<std::uint64_t, 2> pickedPositionsMark() const;

    // Adds entries at the end of the all-list, in their order.
    void appendToAll(const QList<NavaidEntry>& entries);
    // The same, the lists handed over (without a copy when the all-list is
    // empty).
    void appendToAll(NavaidEntries&& entries);
    // Adds entries at the end of the picked list, in their order.
    void appendToPicked(NavaidEntries&& entries);
    // Shows the words that say what an import into this window did.
    void showImportReport(const QString& text);

    // The window whose picked list was used last: selected in, or the
    // window activated; nullptr before any.
    static QPointer<PickListWindow>& lastUsed();

protected:
    explicit PickListWindow(const PickListLayout& layout);
    void changeEvent(QEvent* event) override;

    // The window can be made larger than its form: the two lists share the
    // extra width and take the extra height; the buttons keep their places
    // beside, between and below the lists.
    void resizeEvent(QResizeEvent* event) override;

private:
    friend void moveFoundToPicked(PickListWindow& window);

    void setToOrigin();
    void find(const QString& text);

    // Parts of the width added to the form's: the left list takes the
    // smaller half of an odd number of pixels.
    enum class Share
    {
        None,
        LeftHalf,
        RightHalf,
        Whole,
    };
    // How a control follows the window's growth: the parts of the extra
    // width it moves and grows by, and whether it moves down or grows by
    // the extra height.
    struct Follower
    {
        QWidget* control;
        QRect formPlace;
        Share moveX;
        Share growX;
        bool moveDown;
        bool growDown;
    };

    ListFilter* m_filter;
    QSize m_formSize;
    std::vector<Follower> m_followers;
};

class airportlist final : public PickListWindow
{
public:
    static constexpr char windowName[] = "airportlist";
    airportlist();
};

class vorlist final : public PickListWindow
{
public:
    static constexpr char windowName[] = "vorlist";
    vorlist();
};

class ndblist final : public PickListWindow
{
public:
    static constexpr char windowName[] = "ndblist";
    ndblist();
};

// The pick-list window of any kind used last (see PickListWindow::lastUsed).
PickListWindow* lastUsedPickList();

// Moves entry `index` of the all-list to the end of the picked list.
void moveToPicked(PickListWindow& window, int index);
// Moves entry `index` of the picked list to the end of the all-list.
void moveToAll(PickListWindow& window, int index);
// Moves the whole all-list, in its order, behind the picked entries.
void moveAllToPicked(PickListWindow& window);
// Moves the whole picked list, in its order, behind the all-list's entries.
void moveAllToAll(PickListWindow& window);
// Moves the entries the find field shows, in their order, behind the picked
// entries; the other entries of the all-list stay, in their order.
void moveFoundToPicked(PickListWindow& window);

// Sorts one triple by label, ascending, ignoring case, in the collation of the
// user's locale; the whole label counts, its later lines too. Labels that
// compare equal keep their order. Latitude and longitude texts travel with
// their labels.
void sortEntries(ListBox& labels, ListBox& latTexts, ListBox& lonTexts);
