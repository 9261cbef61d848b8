// Check-box values 0 clear, 1 ticked, 2 grey, kept apart from Qt's numbering.

#include "shell/checkvalue.h"

#include <QCheckBox>
#include <QTest>

class TestCheckValue : public QObject
{
    Q_OBJECT

private slots:
    void valuesMapBothWays_data()
    {
        // Qt numbers grey 1 and ticked 2, the reverse of the values here, so a plain cast in
        // either direction would fail the last two rows.
        QTest::addColumn<int>("value");
        QTest::addColumn<Qt::CheckState>("state");
        QTest::newRow("clear") << 0 << Qt::Unchecked;
        QTest::newRow("ticked") << 1 << Qt::Checked;
        QTest::newRow("grey") << 2 << Qt::PartiallyChecked;
    }

    void valuesMapBothWays()
    {
        QFETCH(int, value);
        QFETCH(Qt::CheckState, state);
        QCheckBox box;
        QVERIFY(setCheckValue(box, value));
        QCOMPARE(box.checkState(), state);
        QCOMPARE(int(checkValue(box)), value);
    }

    void valueOutsideTheListLeavesTheBox_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("3") << 3;
        QTest::newRow("-1") << -1;
        QTest::newRow("int16 top") << 32767;
    }

    void valueOutsideTheListLeavesTheBox()
    {
        QFETCH(int, value);
        QCheckBox box;
        QVERIFY(setCheckValue(box, 2));
        QVERIFY(!setCheckValue(box, value));
        QCOMPARE(int(checkValue(box)), 2);
        // Tried again from another state, so that a refused value which always left the box grey
        // would show.
        QVERIFY(setCheckValue(box, 1));
        QVERIFY(!setCheckValue(box, value));
        QCOMPARE(int(checkValue(box)), 1);
    }

    void greyBoxClickedByTheUserIsTwoState()
    {
        QCheckBox box(QStringLiteral("Scale draw"));
        // A check box takes clicks only on its mark and text, and mouseClick() aims at the middle
        // of the widget; at its hinted size the middle lies on them.
        box.resize(box.sizeHint());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(setCheckValue(box, 2));
        QTest::mouseClick(&box, Qt::LeftButton);
        QCOMPARE(int(checkValue(box)), 1);
        QTest::mouseClick(&box, Qt::LeftButton);
        QCOMPARE(int(checkValue(box)), 0);
        QTest::mouseClick(&box, Qt::LeftButton);
        // This click starts from a clear box, where a tristate box would turn grey.
        QCOMPARE(int(checkValue(box)), 1);  // never grey again from a click
        QVERIFY(setCheckValue(box, 0));
        QVERIFY(!box.isTristate());
    }
};

// Widgets need an application object, which this main creates.
QTEST_MAIN(TestCheckValue)
#include "test_checkvalue.moc"
