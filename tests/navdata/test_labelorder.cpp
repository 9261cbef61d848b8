// The order of the pick lists' Sort against QCollator itself: for each locale,
// labels made to trip a collation (case, accents written whole or combined,
// contractions of some languages, punctuation, line breaks, characters beyond
// the basic plane, long common beginnings) come out in exactly the order of
// a stable sort by QCollator's case-insensitive sort keys, ties included. In
// the C locale, where QCollator compares character codes, the order is that
// of the case-folded labels.

#include "navdata/labelorder.h"
#include "navdata/textlist.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

QStringList pieces()
{
    return {
        "",
        "a",
        "A",
        "\u00e1",
        "\u00c1",
        "a\u0301", // a and a combining acute accent: canonically the same as U+00E1
        "\u00e0",
        "\u00e4",
        "ae",
        "\u00c6",
        "b",
        "B",
        "\u00df",
        "ss",
        "SS",
        "\u1e9e",
        "ch",
        "CH",
        "c",
        "h",
        "i",
        "I",
        "\u0131",
        "\u0130",
        "aa",
        "\u00e5",
        "z",
        "\u017e",
        "\u00f8",
        "\u00f6",
        "\u0153",
        "y",
        "\u00fc",
        "0",
        "1",
        "10",
        "2",
        "-",
        "_",
        " ",
        ".",
        ",",
        "\r\n",
        "\n",
        "\r",
        "\t",
        QString(QChar(0)),
        "\U0001F600",
        "\U00010400", // Deseret capital long I, which folds to U+10428
        "\U00010428",
        QString(QChar(0xD800)), // a lone high surrogate
        "\ud55c",
        "\uac00",
        "\u4e2d",
        "\u03a9",
        "\u03c9",
        "\u042f",
        "\u044f",
        "SAME\r\n108.5",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    };
}

// The pieces alone, and many labels made of a few pieces each: labels that
// share long beginnings and differ late, equal ones, empty ones.
QStringList labels()
{
    QStringList labels = pieces();
    const QStringList parts = pieces();
    std::mt19937 random(5);
    for (int i = 0; i < 4000; ++i) {
        QString label = i % 3 == 0 ? QStringLiteral("SAME\r\n108.") : QString();
        for (int n = int(random() % 5); n > 0; --n)
            label += parts[qsizetype(random() % std::uint32_t(parts.size()))];
        labels.append(label);
    }
    return labels;
}

std::vector<int> identity(qsizetype count)
{
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// What the sort did before it made its own keys: a stable sort by
// QCollator's sort keys, or by the case-folded labels in the C locale.
std::vector<int> byQCollator(const QStringList& labels, const QLocale& locale)
{
    std::vector<int> order = identity(labels.size());
    if (locale.language() == QLocale::C) {
        QStringList keys;
        for (const QString& label : labels)
            keys.append(label.toCaseFolded());
        std::stable_sort(order.begin(), order.end(),
                         [&keys](int a, int b) { return keys[a] < keys[b]; });
        return order;
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    for (const QString& label : labels)
        keys.push_back(collator.sortKey(label));
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0;
    });
    return order;
}

// The first place where two orders part, for the message.
QString firstDifference(const std::vector<int>& got, const std::vector<int>& expected,
                        const QStringList& labels)
{
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != expected[i])
            return QStringLiteral("at %1: \"%2\" where QCollator has \"%3\"")
                .arg(i)
                .arg(labels[got[i]].toHtmlEscaped(), labels[expected[i]].toHtmlEscaped());
    return {};
}

} // namespace

class TestLabelOrder : public QObject
{
    Q_OBJECT

private slots:
    void sameOrderAsQCollator_data();
    void sameOrderAsQCollator();
    void fewLabels();
};

void TestLabelOrder::sameOrderAsQCollator_data()
{
    QTest::addColumn<QString>("locale");
    for (const char* locale :
         {"C", "de_DE", "en_US", "sv_SE", "da_DK", "cs_CZ", "tr_TR", "es_ES", "ja_JP", "ko_KR"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestLabelOrder::sameOrderAsQCollator()
{
    QFETCH(QString, locale);
    const QLocale collation(locale);
    const QStringList texts = labels();
    const std::vector<int> got = ascendingByLabel(TextList::fromStringList(texts), collation);
    const std::vector<int> expected = byQCollator(texts, collation);
    QCOMPARE(got.size(), expected.size());
    QVERIFY2(got == expected, qPrintable(firstDifference(got, expected, texts)));
}

void TestLabelOrder::fewLabels()
{
    QCOMPARE(ascendingByLabel(TextList(), QLocale(QLocale::German)), std::vector<int>{});
    QCOMPARE(ascendingByLabel(TextList::fromStringList({"x"}), QLocale(QLocale::German)),
             std::vector<int>{0});
    // Equal labels, all beyond one chunk of key: the order they had.
    const QStringList same(100, QStringLiteral("A LONG LABEL THAT IS THE SAME"));
    QCOMPARE(ascendingByLabel(TextList::fromStringList(same), QLocale(QLocale::German)),
             identity(same.size()));
}

QTEST_GUILESS_MAIN(TestLabelOrder)
#include "test_labelorder.moc"
