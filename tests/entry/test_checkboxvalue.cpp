// Check-box values 0 clear, 1 ticked, 2 grey, kept apart from Qt's numbering.

#include "entry/checkboxvalue.h"

#include <QCheckBox>
#include <QTest>

// Checks that integer check-box values survive a round trip through a QCheckBox, that refused
// values change nothing, and that clicks on a grey box then alternate between ticked and clear.
class TestCheckBoxValue : public QObject
{
    Q_OBJECT

private slots:
    void valuesMapBothWays_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<Qt::CheckState>("state");
        QTest::newRow("clear") << 0 << Qt::Unchecked;
        // Qt numbers Checked 2 and PartiallyChecked 1, so a plain cast would fail this row and the
        // next.
        QTest::newRow("ticked") << 1 << Qt::Checked;
        QTest::newRow("grey") << 2 << Qt::PartiallyChecked;
    }

    void valuesMapBothWays()
    {
        QFETCH(int, value);
        QFETCH(Qt::CheckState, state);
        QCheckBox box;
        QVERIFY(setCheckBoxValue(box, value));
        QCOMPARE(box.checkState(), state);
        QCOMPARE(int(checkBoxValue(box)), value);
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
        // Starting from grey, then ticked, shows up a refused value that clears the box.
        QVERIFY(setCheckBoxValue(box, 2));
        QVERIFY(!setCheckBoxValue(box, value));
        QCOMPARE(int(checkBoxValue(box)), 2);
        QVERIFY(setCheckBoxValue(box, 1));
        QVERIFY(!setCheckBoxValue(box, value));
        QCOMPARE(int(checkBoxValue(box)), 1);
    }

    void greyBoxClickedByTheUserIsTwoState()
    {
        QCheckBox box(QStringLiteral("Scale draw"));
        box.resize(box.sizeHint());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(setCheckBoxValue(box, 2));
        QTest::mouseClick(&box, Qt::LeftButton);
        QCOMPARE(int(checkBoxValue(box)), 1);
        QTest::mouseClick(&box, Qt::LeftButton);
        QCOMPARE(int(checkBoxValue(box)), 0);
        // Qt's tristate cycle would also give 1 and 0 for the first two clicks; only this third
        // one, which would turn grey there, tells the modes apart.
        QTest::mouseClick(&box, Qt::LeftButton);
        QCOMPARE(int(checkBoxValue(box)), 1);  // never grey again from a click
        QVERIFY(setCheckBoxValue(box, 0));
        // QCheckBox turns tristate on by itself when set to PartiallyChecked, so the earlier grey
        // must not leave it on.
        QVERIFY(!box.isTristate());
    }
};

QTEST_MAIN(TestCheckBoxValue)
#include "test_checkboxvalue.moc"
