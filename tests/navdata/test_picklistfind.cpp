// The find field of the pick-list windows, driven through the real window:
// typing shows the all-list's entries that contain the text, ">>" and a
// double-click move entries shown, and emptying the field shows the rest of
// the all-list in its order.

#include "navdata/listfilter.h"
#include "navdata/picklist.h"
#include "shell/activation.h"
#include "shell/windowregistry.h"

#include <QAccessible>
#include <QtTest>

namespace {

// Coordinate texts are built from the label, so "X" carries "lat X" and "lon X" and labelsOf can
// tell an entry torn apart from one moved whole.
QList<NavaidEntry> entries(const QStringList& labels)
{
    QList<NavaidEntry> result;
    for (const QString& label : labels)
        result.append({label, "lat " + label, "lon " + label});
    return result;
}

// The labels of a triple, or a note of what went wrong: a count that differs
// or a coordinate text that left its label.
QStringList labelsOf(const std::array<ListBox*, 3>& triple)
{
    QStringList labels;
    for (int i = 0; i < triple[0]->count(); ++i) {
        const QString label = triple[0]->text(i);
        if (triple[1]->text(i) != "lat " + label || triple[2]->text(i) != "lon " + label)
            return {"<coordinates left " + label + ">"};
        labels.append(label);
    }
    // The loop above goes by the labels alone, so surplus coordinate texts behind the last label
    // are noticed only by this comparison of the counts.
    if (triple[1]->count() != labels.size() || triple[2]->count() != labels.size())
        return {QStringLiteral("<counts differ>")};
    return labels;
}

// What the window shows in the all-list's place.
QStringList shownLabels(const PickListWindow& w)
{
    const ListBox* shown = w.isFinding() ? w.foundList : w.List1[0];
    // isVisible() is true only when the window itself is shown, so showAndWait has to come before
    // this helper. The list that isFinding() calls for must be visible and its counterpart hidden.
    // Otherwise the marker text comes back, which matches no expected list and makes the caller's
    // QCOMPARE fail.
    if (!shown->isVisible() || (w.isFinding() ? w.List1[0] : w.foundList)->isVisible())
        return {QStringLiteral("<not one list shown>")};
    return shown->texts();
}

// The found list holds exactly the all-list's entries that contain the text,
// in their order.
void verifyFound(const PickListWindow& w)
{
    const QString text = w.findField->text();
    QStringList expected;
    std::vector<int> indices;
    // Works the result out afresh from the all-list, without using the filter. An empty text needs
    // the guard because contains("") is true for every label, while an empty field means that
    // nothing is found. With CITIES and "paris" the expected indices are 0, 2 and 4.
    for (int i = 0; !text.isEmpty() && i < w.List1[0]->count(); ++i)
        if (w.List1[0]->text(i).contains(text, Qt::CaseInsensitive)) {
            expected.append(w.List1[0]->text(i));
            indices.push_back(i);
        }
    QCOMPARE(w.foundList->texts(), expected);
    QCOMPARE(w.foundEntries(), indices);
}

void showAndWait(QWidget& w)
{
    showWindow(w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// The keys add to what the field already holds, so a test that starts a new search has to clear
// the field first.
void typeInto(PickListWindow& w, const QString& text)
{
    w.findField->setFocus();
    QTest::keyClicks(w.findField, text);
}

void doubleClickRow(ListBox& list, int row)
{
    // visualRect() is in the coordinates of the viewport, which is why the mouse events go there
    // and not to the list itself. The row has to be in view, as nothing scrolls to it here.
    const QRect item = list.visualRect(list.model()->index(row, 0));
    QVERIFY(item.isValid());
    // The single click comes first because a user's double-click starts with one, and that click
    // selects the row.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, item.center());
}

// Three spellings of one city stand between two entries of another, so a search for "paris" shows
// at once whether case is ignored, whether order is kept and whether found rows are mapped to the
// right all-list indices.
const QStringList CITIES{"Paris 1", "Amsterdam 1", "PARIS 2", "Amsterdam 2", "paris 3"};

} // namespace

// The tests reuse the same window types and count on their lists being empty at the start, which
// holds because cleanup unloads the windows after each test.
class TestPickListFind : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ActivationDispatcher::instance().install(); }
    void cleanup()
    {
        // The windows go before the dispatcher is reset, so whatever the unloading leaves in it is
        // dropped before the next test.
        unloadWindows();
        ActivationDispatcher::instance().reset();
    }

    void fieldStandsAboveTheAllList_data();
    void fieldStandsAboveTheAllList();
    void typingShowsTheEntriesFound();
    void pickAllMovesTheEntriesShown();
    void doubleClickMovesTheEntryClicked();
    void foundListFollowsTheAllList();
    void selectionCarriesAcross();
    void readersHearTheEntriesFound();
    void aChangeOtherThanTheOneAnnouncedIsFollowed();
    void changesWithTheFieldEmptyAreFollowed();
};

void TestPickListFind::fieldStandsAboveTheAllList_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("airportlist") << "airportlist"
                                 << "Airport List";
    QTest::newRow("vorlist") << "vorlist"
                             << "VOR List";
    QTest::newRow("ndblist") << "ndblist"
                             << "NDB List";
}

void TestPickListFind::fieldStandsAboveTheAllList()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // The casts give the branches one common type; pointers to three different window classes
    // could not stand in one conditional expression.
    PickListWindow* w = name == "airportlist" ? static_cast<PickListWindow*>(&window<airportlist>())
                        : name == "vorlist"   ? static_cast<PickListWindow*>(&window<vorlist>())
                                              : static_cast<PickListWindow*>(&window<ndblist>());
    // Set before the window is shown, so that the position and overlap checks below measure the
    // report with a long text in it.
    w->showImportReport(QStringLiteral("100,000 entries added to the %1; 99,999 lines skipped, "
                                       "the first of them line 123,456.")
                            .arg(caption));
    showAndWait(*w);

    const QRect field = w->findField->geometry();
    const QRect all = w->List1[0]->geometry();
    // Over the all-list, as wide, level with the picked list's top.
    QCOMPARE(field.left(), all.left());
    QCOMPARE(field.width(), all.width());
    // QRect::bottom() is the last pixel row inside the rectangle, so the strict comparison means
    // that field and list share no row.
    QVERIFY(field.bottom() < all.top());
    QCOMPARE(field.top(), w->List2[0]->y());
    // The found list takes the very place of the all-list. It is therefore left out of the overlap
    // check below, where it would collide with List1[0].
    QCOMPARE(w->foundList->geometry(), all);
    QVERIFY(w->importReport->y() > all.bottom());

    // No two of the controls shown overlap, and all lie in the window.
    const QList<QWidget*> shown{w->findField, w->List1[0], w->List2[0],    w->Cclear,
                                w->Command1,  w->Command2, w->Calladd,     w->calldel,
                                w->cclose,    w->Command3, w->importReport};
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // geometry() is relative to the parent, so it can be held against the window's rect() only
        // because these controls are direct children of the window.
        QVERIFY2(w->rect().contains(shown[i]->geometry()), qPrintable(shown[i]->objectName()));
        // Starting at i + 1 compares each pair once and no control with itself: 11 controls make
        // 55 pairs.
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                     qPrintable(shown[i]->objectName() + " " + shown[j]->objectName()));
    }

    QCOMPARE(w->findField->accessibleName(), "Find in " + caption);
    QVERIFY(!w->findField->placeholderText().isEmpty());
    QVERIFY(w->findField->text().isEmpty());
    // Tab goes from the field to the list under it; Ctrl+F comes back.
    w->findField->setFocus();
    QTest::keyClick(w->findField, Qt::Key_Tab);
    QVERIFY(w->List1[0]->hasFocus());
    QTest::keyClick(w->List1[0], Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w->findField->hasFocus());
}

void TestPickListFind::typingShowsTheEntriesFound()
{
    airportlist& w = window<airportlist>();
    w.appendToAll(entries({"Tokyo Haneda", "Narita", "TOKYO\r\nHELIPORT", "Kyoto", "Osaka"}));
    showAndWait(w);

    // "tok" is in both spellings of Tokyo but not in "Kyoto", which ends in "to" and so joins only
    // after the Backspace below. The labels keep their raw line break in texts(); only
    // displayText() turns it into " / ".
    typeInto(w, "tok");
    QCOMPARE(shownLabels(w), (QStringList{"Tokyo Haneda", "TOKYO\r\nHELIPORT"}));
    QCOMPARE(w.foundList->displayText(1), QStringLiteral("TOKYO / HELIPORT"));
    verifyFound(w);
    QTest::keyClick(w.findField, Qt::Key_Backspace); // "to": more are found
    QCOMPARE(shownLabels(w), (QStringList{"Tokyo Haneda", "TOKYO\r\nHELIPORT", "Kyoto"}));
    QTest::keyClicks(w.findField, "xyz"); // found nowhere
    // A search without a hit still counts as finding: the empty found list stays in place and the
    // all-list does not come back.
    QCOMPARE(shownLabels(w), QStringList());
    verifyFound(w);

    // Escape empties the field: the whole all-list again, in its order.
    QTest::keyClick(w.findField, Qt::Key_Escape);
    QVERIFY(w.findField->text().isEmpty());
    QVERIFY(!w.isFinding());
    QCOMPARE(shownLabels(w),
             (QStringList{"Tokyo Haneda", "Narita", "TOKYO\r\nHELIPORT", "Kyoto", "Osaka"}));
    // The found list is emptied when the search ends, not merely hidden, and its indices go with
    // it.
    QCOMPARE(w.foundList->count(), 0);
    QVERIFY(w.foundEntries().empty());
}

void TestPickListFind::pickAllMovesTheEntriesShown()
{
    ndblist& w = window<ndblist>();
    w.appendToAll(entries({"X"}));
    // Puts "X" in the picked list beforehand, so the later moves can be seen to append behind it.
    w.Calladd->click();
    w.appendToAll(entries(CITIES));
    showAndWait(w);

    typeInto(w, "zzz");
    w.Calladd->click(); // nothing shown: nothing moves
    QCOMPARE(labelsOf(w.List1), CITIES);
    QCOMPARE(labelsOf(w.List2), QStringList{"X"});

    w.findField->clear();
    typeInto(w, "paris");
    // Takes the all-list entries 0, 2 and 4 in one press. They must arrive in that order, and the
    // two Amsterdam entries must close up without changing theirs.
    w.Calladd->click();
    QCOMPARE(labelsOf(w.List2), (QStringList{"X", "Paris 1", "PARIS 2", "paris 3"}));
    QCOMPARE(labelsOf(w.List1), (QStringList{"Amsterdam 1", "Amsterdam 2"}));
    QCOMPARE(shownLabels(w), QStringList());
    // The text "paris" is still in the field, but no all-list entry contains it any more, so both
    // the found texts and their indices must be empty.
    verifyFound(w);

    w.findField->clear();
    QCOMPARE(shownLabels(w), (QStringList{"Amsterdam 1", "Amsterdam 2"}));
    // The field empty, ">>" moves the whole all-list again.
    w.Calladd->click();
    QCOMPARE(labelsOf(w.List2),
             (QStringList{"X", "Paris 1", "PARIS 2", "paris 3", "Amsterdam 1", "Amsterdam 2"}));
    QCOMPARE(labelsOf(w.List1), QStringList());
}

void TestPickListFind::doubleClickMovesTheEntryClicked()
{
    vorlist& w = window<vorlist>();
    w.appendToAll(entries(CITIES));
    showAndWait(w);
    typeInto(w, "PARIS");

    // Row 1 of the found list is entry 2 of the all-list. If the row were used as an all-list
    // index without going through foundEntries(), "Amsterdam 1" would move in place of "PARIS 2".
    doubleClickRow(*w.foundList, 1);
    QCOMPARE(labelsOf(w.List2), QStringList{"PARIS 2"});
    QCOMPARE(labelsOf(w.List1), (QStringList{"Paris 1", "Amsterdam 1", "Amsterdam 2", "paris 3"}));
    QCOMPARE(shownLabels(w), (QStringList{"Paris 1", "paris 3"}));
    verifyFound(w);
    QCOMPARE(w.foundList->selectedIndex(), -1);

    // Below the last entry found nothing is hit and nothing moves.
    QTest::mouseDClick(w.foundList->viewport(), Qt::LeftButton, {},
                       QPoint(5, w.foundList->viewport()->height() - 3));
    QCOMPARE(w.List1[0]->count(), 4);

    // The indices had to be renewed after the first move: the found rows now stand for all-list
    // entries 0 and 3, so row 1 means "paris 3".
    doubleClickRow(*w.foundList, 1);
    QCOMPARE(labelsOf(w.List2), (QStringList{"PARIS 2", "paris 3"}));
    w.findField->clear();
    QCOMPARE(shownLabels(w), (QStringList{"Paris 1", "Amsterdam 1", "Amsterdam 2"}));
}

void TestPickListFind::foundListFollowsTheAllList()
{
    airportlist& w = window<airportlist>();
    w.appendToAll(entries({"Paris 1", "Amsterdam 1"}));
    showAndWait(w);
    typeInto(w, "par");
    QCOMPARE(shownLabels(w), QStringList{"Paris 1"});

    w.appendToAll(entries({"Paris 4", "Berlin", "Paris 5"})); // as an import does
    QCOMPARE(shownLabels(w), (QStringList{"Paris 1", "Paris 4", "Paris 5"}));
    verifyFound(w);

    // moveToPicked takes an index into the all-list, not a found row. After entry 0 has left, the
    // all-list reads "Amsterdam 1", "Paris 4", "Berlin", "Paris 5", which puts "Paris 5" at 3.
    moveToPicked(w, 0);
    moveToPicked(w, 3); // "Paris 5"
    QCOMPARE(shownLabels(w), QStringList{"Paris 4"});
    verifyFound(w);
    doubleClickRow(*w.List2[0], 1); // "Paris 5" comes back behind the others
    QCOMPARE(shownLabels(w), (QStringList{"Paris 4", "Paris 5"}));
    w.calldel->click(); // and "Paris 1" behind it
    QCOMPARE(shownLabels(w), (QStringList{"Paris 4", "Paris 5", "Paris 1"}));
    verifyFound(w);

    // "Sort" sorts the whole all-list; the entries found follow.
    w.Command1->click();
    QCOMPARE(labelsOf(w.List1),
             (QStringList{"Amsterdam 1", "Berlin", "Paris 1", "Paris 4", "Paris 5"}));
    QCOMPARE(shownLabels(w), (QStringList{"Paris 1", "Paris 4", "Paris 5"}));
    verifyFound(w);

    // Clearing the all-list leaves the search text standing, so entries appended afterwards are
    // filtered at once: "Parma" shows and "Oslo" does not.
    w.Cclear->click();
    QCOMPARE(shownLabels(w), QStringList());
    QCOMPARE(w.findField->text(), QStringLiteral("par"));
    w.appendToAll(entries({"Oslo", "Parma"}));
    QCOMPARE(shownLabels(w), QStringList{"Parma"});
    verifyFound(w);
}

void TestPickListFind::selectionCarriesAcross()
{
    ndblist& w = window<ndblist>();
    w.appendToAll(entries(CITIES));
    showAndWait(w);
    w.List1[0]->setSelectedIndex(1); // "Amsterdam 1"

    // "am" finds all-list entries 1 and 3. The selected entry 1 becomes found row 0, since the
    // selection follows the entry and not the row number.
    typeInto(w, "am");
    QCOMPARE(w.foundList->selectedIndex(), 0);
    w.foundList->setSelectedIndex(1); // "Amsterdam 2"
    // Narrowing to "amsterdam 2" leaves one row, so the selected entry moves from found row 1 to
    // row 0. Once the field is cleared it must be selected at its all-list index, 3.
    QTest::keyClicks(w.findField, "sterdam 2");
    QCOMPARE(shownLabels(w), QStringList{"Amsterdam 2"});
    QCOMPARE(w.foundList->selectedIndex(), 0);

    // The entry found is the one selected among the others.
    w.findField->clear();
    QCOMPARE(w.List1[0]->selectedIndex(), 3);
}

void TestPickListFind::readersHearTheEntriesFound()
{
    vorlist& w = window<vorlist>();
    w.appendToAll(entries({"Paris\r\n113.2", "Amsterdam", "Paris 2"}));
    showAndWait(w);

    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(w.findField);
    QVERIFY(field);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Find in VOR List"));
    QVERIFY(!field->text(QAccessible::Description).isEmpty());

    typeInto(w, "paris");
    // The interface is fetched once and kept through the changes below, so the test also checks
    // that it goes on reporting the list's present rows and visibility.
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(w.foundList);
    QVERIFY(found);
    QCOMPARE(found->text(QAccessible::Name), QStringLiteral("VOR List: entries found"));
    QVERIFY(!found->state().invisible);
    QVERIFY(QAccessible::queryAccessibleInterface(w.List1[0])->state().invisible);
    QCOMPARE(found->childCount(), 2);
    QCOMPARE(found->child(0)->text(QAccessible::Name), QStringLiteral("Paris / 113.2"));

    // Removes the first Paris entry from the all-list, so the reader's child 0 must now name
    // "Paris 2". Two entries, "Amsterdam" and "Paris 2", remain for the all-list check at the end.
    moveToPicked(w, 0);
    QCOMPARE(found->childCount(), 1);
    QCOMPARE(found->child(0)->text(QAccessible::Name), QStringLiteral("Paris 2"));

    w.findField->clear();
    QVERIFY(found->state().invisible);
    QVERIFY(!QAccessible::queryAccessibleInterface(w.List1[0])->state().invisible);
    QCOMPARE(QAccessible::queryAccessibleInterface(w.List1[0])->childCount(), 2);
}

void TestPickListFind::aChangeOtherThanTheOneAnnouncedIsFollowed()
{
    ListBox source;
    ListBox shown;
    // Built on two bare lists, without a window. The filter is declared last and so is destroyed
    // first, while both lists it was given still exist.
    ListFilter filter(source, shown);
    source.append(CITIES);
    filter.setText("paris");

    // Announced, but what comes is one entry removed.
    filter.foundLeaving();
    QCOMPARE(shown.count(), 0);
    // Removing "Amsterdam 1" moves every later entry down by one, so the Paris entries now stand
    // at 0, 1 and 3.
    source.removeAt(1);
    QCOMPARE(shown.texts(), (QStringList{"Paris 1", "PARIS 2", "paris 3"}));
    QCOMPARE(filter.found(), (std::vector<int>{0, 1, 3}));

    // Announced, and a reset to a list of another length.
    filter.foundLeaving();
    source.setTexts({"Paris 9", "Oslo", "Paris 10"});
    QCOMPARE(shown.texts(), (QStringList{"Paris 9", "Paris 10"}));

    // The announced reset itself: the others, in their order.
    filter.foundLeaving();
    source.setTexts({});
    QCOMPARE(shown.count(), 0);
    // Later additions are filtered with the same text as before; of these two only "Paris 11"
    // matches, at index 1.
    source.append(QStringList{"Amsterdam", "Paris 11"});
    QCOMPARE(filter.found(), std::vector<int>{1});
}

// The folded copy kept while the field is empty follows every change of the
// all-list: the next search finds what the list holds then.
void TestPickListFind::changesWithTheFieldEmptyAreFollowed()
{
    vorlist& w = window<vorlist>();
    w.appendToAll(entries(CITIES));
    showAndWait(w);
    // Runs three searches and compares each with a fresh scan of the all-list, then clears the
    // field so that the next change happens while it is empty.
    const auto search = [&w](const char* step) {
        for (const QString text : {"par", "am", "PARIS 2"}) {
            w.findField->setText(text);
            verifyFound(w);
            // A failed QCOMPARE inside verifyFound returns from that helper only, so the failure
            // is asked for here in order to name the step it belongs to.
            if (QTest::currentTestFailed())
                QFAIL(step);
        }
        w.findField->clear();
    };
    search("first search");
    w.appendToAll(entries({"Parma", "Amiens"}));
    search("entries added");
    moveToPicked(w, 0);
    // The index counts in the list as shortened by the line before, so the two entries moved are
    // "Paris 1" and "Amsterdam 2".
    moveToPicked(w, 2);
    search("entries removed");
    w.Command1->click();
    search("sorted");
    // Brings "Paris 1" back to the end of the all-list, after which "Parador" is appended behind
    // it and removed again as the last entry. No search comes between these changes, so the copy
    // has to follow them one after another.
    doubleClickRow(*w.List2[0], 0);
    w.appendToAll(entries({"Parador"}));
    moveToPicked(w, w.List1[0]->count() - 1);
    search("removed and added one by one");
    // With the field empty this moves the whole all-list, so the searches that follow run on an
    // empty list and must find nothing.
    w.Calladd->click();
    search("all picked");
    w.calldel->click();
    search("all back");
    w.Cclear->click();
    w.appendToAll(entries({"Oslo", "Parma"}));
    search("cleared and filled again");
}

QTEST_MAIN(TestPickListFind)
#include "test_picklistfind.moc"
