// The packed list of texts behind the list boxes, held against a QStringList
// doing the same: appending texts and whole lists, removing anywhere (which
// leaves unused characters until the list packs itself again), permuting and
// clearing must leave the same items in the same order.

#include "navdata/textlist.h"

#include <QtTest>

#include <random>

namespace {

QString randomText(std::mt19937& random)
{
    QString text;
    for (int n = int(random() % 12); n > 0; --n)
        text += QChar(u'a' + char16_t(random() % 26));
    if (random() % 7 == 0)
        text += QStringLiteral("\r\n\u00fc\U0001F600");
    return text;
}

QStringList randomTexts(std::mt19937& random, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(randomText(random));
    return texts;
}

} // namespace

class TestTextList : public QObject
{
    Q_OBJECT

private slots:
    void sameAsAStringList();
    void wholeListTakenOverWhenEmpty();
    void outOfRange();
};

void TestTextList::sameAsAStringList()
{
    std::mt19937 random(3);
    TextList list;
    QStringList expected;
    for (int step = 0; step < 6000; ++step) {
        // Turns of mostly adding and of mostly removing, so that removed
        // items come to outweigh those left and the list packs itself.
        const bool filling = step / 1000 % 2 == 0;
        const auto choice = random() % 100;
        if (choice < (filling ? 60 : 5)) {
            const QString text = randomText(random);
            list.append(text);
            expected.append(text);
        } else if (choice < 85 && !expected.isEmpty()) {
            const auto index = qsizetype(random() % std::uint32_t(expected.size()));
            list.removeAt(index);
            expected.removeAt(index);
        } else if (choice < 92 && filling) {
            // Another list, packed or with holes of its own.
            const QStringList texts = randomTexts(random, int(random() % 40));
            TextList other = TextList::fromStringList(texts);
            if (random() % 2 && other.size() > 1)
                other.removeAt(0);
            const QStringList otherTexts = other.toStringList();
            if (random() % 2)
                list.append(other);
            else
                list.append(std::move(other));
            expected.append(otherTexts);
        } else if (choice >= 92 && filling) {
            std::vector<int> order(std::size_t(expected.size()));
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), random);
            list = list.permuted(order);
            QStringList permuted;
            for (const int index : order)
                permuted.append(expected[index]);
            expected = permuted;
        }
        if (step % 2500 == 2499) {
            list.clear();
            expected.clear();
        }
        QCOMPARE(list.size(), expected.size());
        if (list.toStringList() != expected)
            QFAIL(qPrintable(QStringLiteral("the lists part after step %1").arg(step)));
    }
}

void TestTextList::wholeListTakenOverWhenEmpty()
{
    TextList other = TextList::fromStringList({"A", "B"});
    const QChar* const chars = other.at(0).data();
    TextList list;
    list.append(std::move(other));
    QCOMPARE(list.toStringList(), (QStringList{"A", "B"}));
    QCOMPARE(list.at(0).data(), chars);
    QVERIFY(other.isEmpty());

    TextList more = TextList::fromStringList({"C"});
    list.append(std::move(more));
    QCOMPARE(list.toStringList(), (QStringList{"A", "B", "C"}));
    QVERIFY(more.isEmpty());
    QVERIFY(list == TextList::fromStringList({"A", "B", "C"}));
}

void TestTextList::outOfRange()
{
    TextList list = TextList::fromStringList({"A"});
    QCOMPARE(list.text(-1), QString());
    QCOMPARE(list.text(1), QString());
    list.removeAt(1);
    list.removeAt(-1);
    QCOMPARE(list.toStringList(), QStringList{"A"});
}

QTEST_GUILESS_MAIN(TestTextList)
#include "test_textlist.moc"
