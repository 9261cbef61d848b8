// The packed list of texts behind the list boxes, held against a QStringList
// doing the same: appending texts and whole lists, removing anywhere (which
// leaves unused characters until the list packs itself again), permuting and
// clearing must leave the same items in the same order. A list that keeps
// numbers must hold, item for item, what leadingNumber reads from each text,
// whether the items came with their numbers or without. Coordinates added
// as numbers alone are mixed in: every reader must see their decimal texts,
// and a view of one must stay as it was while others are made.

#include "navdata/textlist.h"
#include "numtext/numtext.h"

#include <QtTest>

#include <cstring>

#include <random>

namespace {

QString randomText(std::mt19937& random)
{
    // Numbers as the import writes them, and as a user might type them.
    switch (random() % 6) {
    case 0:
        return decimalText(std::ldexp(double(random()) - 2147483648.0, int(random() % 80) - 60));
    case 1:
        return QStringLiteral(" %1 . %2E-%3x")
            .arg(random() % 400)
            .arg(random() % 99)
            .arg(random() % 4);
    default:
        break;
    }
    QString text;
    for (int n = int(random() % 12); n > 0; --n)
        text += QChar(u'a' + char16_t(random() % 26));
    if (random() % 7 == 0)
        text += QStringLiteral("\r\n\u00fc\U0001F600");
    return text;
}

// A coordinate as an import reads it, or now and then a number whose text
// cannot be held as the number alone.
double randomNumber(std::mt19937& random)
{
    switch (random() % 8) {
    case 0:
        return std::ldexp(double(random()) - 2147483648.0, int(random() % 120) - 60);
    case 1: {
        static const double ends[] = {
            0.0, -0.0, 90, -90, 360, 1e-5, 1e-7, 1e15, 359.99999999999994};
        return ends[random() % std::size(ends)];
    }
    default:
        return double(random() % 720) - 360 + double(random() % 3600000) / 3600000;
    }
}

QStringList randomTexts(std::mt19937& random, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(randomText(random));
    return texts;
}

// The list keeps numbers (or none) and each is leadingNumber of its text.
bool numbersInStep(const TextList& list, bool keeps)
{
    if (!keeps)
        return list.numbers().empty();
    if (qsizetype(list.numbers().size()) != list.size())
        return false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const double expected = leadingNumber(list.at(i));
        if (std::memcmp(&expected, &list.numbers()[std::size_t(i)], sizeof expected) != 0)
            return false;
    }
    return true;
}

} // namespace

class TestTextList : public QObject
{
    Q_OBJECT

private slots:
    void sameAsAStringList_data();
    void sameAsAStringList();
    void wholeListTakenOverWhenEmpty();
    void outOfRange();
};

void TestTextList::sameAsAStringList_data()
{
    QTest::addColumn<bool>("keepsNumbers");
    QTest::newRow("texts") << false;
    QTest::newRow("texts and numbers") << true;
}

void TestTextList::sameAsAStringList()
{
    QFETCH(bool, keepsNumbers);
    std::mt19937 random(3);
    TextList list(keepsNumbers ? TextList::Numbers::Kept : TextList::Numbers::None);
    QStringList expected;
    for (int step = 0; step < 6000; ++step) {
        // Turns of mostly adding and of mostly removing, so that removed
        // items come to outweigh those left and the list packs itself.
        const bool filling = step / 1000 % 2 == 0;
        const auto choice = random() % 100;
        if (choice < (filling ? 60 : 5) && random() % 3 == 0) {
            const double x = randomNumber(random);
            const std::uint64_t mark = list.contentMark();
            if (random() % 2) {
                list.appendNumber(x);
            } else {
                // Moved from a list that holds it as its number.
                TextList one(TextList::Numbers::Kept);
                one.appendNumber(x);
                list.appendItemOf(one, 0);
            }
            QVERIFY(list.contentMark() != mark);
            expected.append(decimalText(x));
        } else if (choice < (filling ? 60 : 5)) {
            const QString text = randomText(random);
            if (random() % 3 == 0) {
                list.append(text);
            } else if (random() % 2) {
                // Written in place, as a number's text is where it cannot
                // be held as its number: a change like any other.
                const std::uint64_t mark = list.contentMark();
                list.appendWritten(text.size() + 3, [&text](char16_t* out, double& number) {
                    std::copy(text.utf16(), text.utf16() + text.size(), out);
                    number = leadingNumber(text);
                    return text.size();
                });
                QVERIFY(list.contentMark() != mark);
            } else {
                // An item with its number, copied from another list.
                TextList one(TextList::Numbers::Kept);
                one.append(text);
                list.appendItemOf(one, 0);
            }
            expected.append(text);
        } else if (choice < 85 && !expected.isEmpty()) {
            const auto index = qsizetype(random() % std::uint32_t(expected.size()));
            list.removeAt(index);
            expected.removeAt(index);
        } else if (choice < 92 && filling) {
            // Another list, packed or with holes of its own.
            const QStringList texts = randomTexts(random, int(random() % 40));
            TextList other = TextList::fromStringList(texts);
            if (random() % 2) {
                other.keepNumbers();
                for (int n = int(random() % 20); n > 0; --n)
                    other.appendNumber(randomNumber(random));
            }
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
            if (random() % 2) {
                list = list.permuted(order);
            } else {
                // Some of the items, sharing the characters of all.
                order.resize(order.size() * (random() % 4) / 3);
                list = list.sharedItems(order);
            }
            QStringList permuted;
            for (const int index : order)
                permuted.append(expected[index]);
            expected = permuted;
        }
        if (step % 2500 == 2499) {
            list.clear();
            expected.clear();
        }
        if (step % 700 == 350 && keepsNumbers) {
            // Numbers dropped write out the texts of items held as numbers.
            list.dropNumbers();
            QCOMPARE(list.toStringList(), expected);
            list.keepNumbers();
        }
        if (step % 300 == 150) {
            // A copy reads the same and is left as it is when this changes.
            const TextList copy = list;
            list.clear();
            QVERIFY(copy == TextList::fromStringList(expected));
            list = copy;
        }
        QCOMPARE(list.size(), expected.size());
        // Views taken here and there stay what they were while every other
        // item is viewed too.
        std::vector<std::pair<QStringView, qsizetype>> views;
        for (int n = 0; n < 4 && !expected.isEmpty(); ++n) {
            const auto index = qsizetype(random() % std::uint32_t(expected.size()));
            views.emplace_back(list.at(index), index);
        }
        for (qsizetype i = 0; i < list.size(); ++i)
            if (list.at(i) != expected[i])
                QFAIL(qPrintable(QStringLiteral("item %1 viewed after step %2").arg(i).arg(step)));
        for (const auto& [view, index] : views)
            if (view != expected[index] || view.data() != list.at(index).data())
                QFAIL(qPrintable(QStringLiteral("a view moved after step %1").arg(step)));
        if (list.toStringList() != expected)
            QFAIL(qPrintable(QStringLiteral("the lists part after step %1").arg(step)));
        if (!numbersInStep(list, keepsNumbers))
            QFAIL(qPrintable(QStringLiteral("the numbers part after step %1").arg(step)));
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
