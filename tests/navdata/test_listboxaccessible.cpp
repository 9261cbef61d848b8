// The list box as a screen reader sees it: a list of rows read on demand,
// of which only a few hundred are kept as objects, each naming its row as
// the list shows it, through every change of the list.

#include "navdata/listbox.h"
#include "navdata/listboxaccessible.h"
#include "navdata/picklist.h"
#include "shell/windowregistry.h"

#include <QAccessible>
#include <QListView>
#include <QTest>
#include <memory>

namespace {

QAccessibleInterface& accessible(ListBox& box)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(box.objectName()));
    return *iface;
}

QStringList numbered(int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(QStringLiteral("item %1").arg(i));
    return items;
}

} // namespace

class ListBoxAccessibleTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ListBox> m_box;

private slots:
    void init()
    {
        m_box = std::make_unique<ListBox>();
        m_box->showLineBreaksInline(true);
        m_box->resize(200, 100);
    }
    void cleanup() { m_box.reset(); }
    void cleanupTestCase() { unloadWindows(); }

    void rowsAreTheListsItemsAsShown()
    {
        m_box->append({QStringLiteral("ZURICH\r\nLSZH"), QStringLiteral("B"), QStringLiteral("C")});
        QAccessibleInterface& list = accessible(*m_box);
        QCOMPARE(list.role(), QAccessible::List);
        QCOMPARE(list.childCount(), 3);
        QAccessibleTableInterface* table = list.tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnCount(), 1);
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* row = list.child(i);
            QVERIFY(row);
            QCOMPARE(row->role(), QAccessible::ListItem);
            QCOMPARE(row->text(QAccessible::Name), m_box->displayText(i));
            QCOMPARE(list.indexOfChild(row), i);
            QCOMPARE(row->parent(), &list);
            QCOMPARE(table->cellAt(i, 0), row);
            QCOMPARE(row->tableCellInterface()->rowIndex(), i);
        }
        QCOMPARE(list.child(0)->text(QAccessible::Name), QStringLiteral("ZURICH / LSZH"));
        QVERIFY(!list.child(3));
        QVERIFY(!list.child(-1));
        QVERIFY(!table->cellAt(0, 1));
    }

    void selectionAndFocusReachTheRows()
    {
        m_box->append(numbered(5));
        m_box->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
        QAccessibleInterface& list = accessible(*m_box);
        QAccessibleTableInterface* table = list.tableInterface();

        m_box->setSelectedIndex(2);
        QVERIFY(list.child(2)->state().selected);
        QVERIFY(!list.child(1)->state().selected);
        QCOMPARE(table->selectedRows(), QList<int>{2});
        QCOMPARE(table->selectedCells(), QList<QAccessibleInterface*>{list.child(2)});

        // A reader may select for the user, and take the selection away.
        QVERIFY(table->selectRow(4));
        QCOMPARE(m_box->selectedIndex(), 4);
        QVERIFY(table->unselectRow(4));
        QCOMPARE(m_box->selectedIndex(), -1);
        QCOMPARE(table->selectedRowCount(), 0);
        QVERIFY(!table->selectRow(5));

        m_box->setSelectedIndex(1);
        m_box->activateWindow();
        m_box->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(m_box.get()));
        QCOMPARE(list.focusChild(), list.child(1));
        QVERIFY(list.child(1)->state().focused);
        QVERIFY(!list.child(1)->state().offscreen);
        QVERIFY(!list.child(1)->rect().isEmpty());
        QCOMPARE(
            list.childAt(list.child(1)->rect().center().x(), list.child(1)->rect().center().y()),
            list.child(1));
    }

    // A reader that goes through a long list row by row leaves only the last
    // rows it read as objects; any row it comes back to is read right.
    void onlyTheLastRowsReadAreKept()
    {
        constexpr int count = 5000;
        m_box->append(numbered(count));
        QAccessibleInterface& list = accessible(*m_box);
        QList<QAccessible::Id> ids;
        for (int i = 0; i < count; ++i)
            ids.append(QAccessible::uniqueId(list.child(i)));
        int kept = 0;
        for (const QAccessible::Id id : ids)
            kept += QAccessible::accessibleInterface(id) ? 1 : 0;
        QCOMPARE(kept, ACCESSIBLE_ROWS_KEPT);
        QVERIFY(QAccessible::accessibleInterface(ids.last()));
        QVERIFY(!QAccessible::accessibleInterface(ids.first()));
        QCOMPARE(list.child(0)->text(QAccessible::Name), QStringLiteral("item 0"));
        // A row asked for twice in a row is one object.
        QCOMPARE(list.child(17), list.child(17));
    }

    // Rows keep naming their own item: a change of the list lets go of the
    // row objects whose number it changes, and keeps the others.
    void changesOfTheListLetGoOfTheRowsTheyMove()
    {
        m_box->append(numbered(10));
        QAccessibleInterface& list = accessible(*m_box);
        const QAccessible::Id before = QAccessible::uniqueId(list.child(2));
        const QAccessible::Id moved = QAccessible::uniqueId(list.child(6));

        m_box->append(QStringLiteral("appended"));
        QVERIFY(QAccessible::accessibleInterface(before));
        QVERIFY(QAccessible::accessibleInterface(moved));

        m_box->removeAt(4);
        QVERIFY(QAccessible::accessibleInterface(before));
        QVERIFY(!QAccessible::accessibleInterface(moved));
        QCOMPARE(list.child(6)->text(QAccessible::Name), QStringLiteral("item 7"));
        QCOMPARE(list.childCount(), 10);

        m_box->setTexts({QStringLiteral("other")});
        QVERIFY(!QAccessible::accessibleInterface(before));
        QCOMPARE(list.child(0)->text(QAccessible::Name), QStringLiteral("other"));

        const QAccessible::Id last = QAccessible::uniqueId(list.child(0));
        m_box->clear();
        QVERIFY(!QAccessible::accessibleInterface(last));
        QCOMPARE(list.childCount(), 0);
    }

    void goneListLeavesNoRows()
    {
        m_box->append(numbered(3));
        const QAccessible::Id row = QAccessible::uniqueId(accessible(*m_box).child(1));
        const QAccessible::Id list = QAccessible::uniqueId(&accessible(*m_box));
        m_box.reset();
        QVERIFY(!QAccessible::accessibleInterface(row));
        QVERIFY(!QAccessible::accessibleInterface(list));
    }

    // In the pick-list windows: the visible list of each side is a list for
    // the reader; the hidden coordinate lists are there but invisible.
    void pickListsShowTheirLabelListsOnly()
    {
        airportlist& w = window<airportlist>();
        w.appendToAll({{QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2")}});
        showWindow(w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (ListBox* shown : {w.List1[0], w.List2[0]})
            QVERIFY(!accessible(*shown).state().invisible);
        for (ListBox* hidden : {w.List1[1], w.List1[2], w.List2[1], w.List2[2]}) {
            QVERIFY(accessible(*hidden).state().invisible);
            QVERIFY(accessible(*hidden).child(0) == nullptr
                    || accessible(*hidden).child(0)->state().invisible);
        }
        QCOMPARE(accessible(*w.List1[0]).child(0)->text(QAccessible::Name), QStringLiteral("A"));
    }

    // Other list views keep the platform's interface.
    void otherListViewsAreLeftAlone()
    {
        QListView view;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::List);
        QCOMPARE(iface->childCount(), 0);
    }
};

QTEST_MAIN(ListBoxAccessibleTest)
#include "test_listboxaccessible.moc"
