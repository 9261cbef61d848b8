// Finding the labels that contain a text, case ignored: the finder's answer
// is, row by row, the one QString::contains gives with Qt::CaseInsensitive,
// and it stays so while labels are added and removed.

#include "navdata/labelfinder.h"

#include <QtTest>

#include <vector>

// Checks LabelFinder against a plain scan with QString::contains in two ways. A table of single
// searches gives each data row a fresh finder, and one long scenario changes a finder and a
// QStringList in step and compares them after each change. Labels go into the finder as they are,
// while the text sought must first pass through LabelFinder::folded. Results are row numbers in
// ascending order, held in std::vector<int>, which the declaration here makes usable as a test
// data column.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

std::vector<int> foundIn(const QStringList& labels, const QString& text)
{
    LabelFinder finder;
    for (const QString& label : labels)
        finder.append(label);
    return finder.find(LabelFinder::folded(text));
}

// The reference answer: a scan of all labels from the first, so the rows come out ascending. An
// empty text matches each label, the empty one too.
std::vector<int> containing(const QStringList& labels, const QString& text)
{
    std::vector<int> found;
    for (int i = 0; i < labels.size(); ++i)
        if (labels[i].contains(text, Qt::CaseInsensitive))
            found.push_back(i);
    return found;
}

} // namespace

class TestLabelFinder : public QObject
{
    Q_OBJECT

private slots:
    void find_data();
    void find();
    void followsTheList();
};

void TestLabelFinder::find_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<int>>("found");

    QTest::newRow("case ignored") << QStringList{"Tokyo Haneda", "NARITA", "TOKYO", "Kyoto"}
                                  << "tOKyo" << std::vector<int>{0, 2};
    // Row 1 holds only "HAN", the beginning of the text, so it must not count.
    QTest::newRow("anywhere, later lines too")
        << QStringList{"RJTT\r\nHANEDA\r\n000deg", "HAN", "x haneda"} << "haneda"
        << std::vector<int>{0, 2};
    QTest::newRow("a line break is a character")
        << QStringList{"A\r\nB", "A B"} << "A\r\nb" << std::vector<int>{0};
    // Row 0 ends in B and row 1 begins with C, so a search through joined labels would report a
    // match there that no single label has.
    QTest::newRow("never across two labels")
        << QStringList{"AB", "CD", "BC"} << "bc" << std::vector<int>{2};
    // The finder marks which bytes a label holds; "<" and the blank share
    // their mark, so the label must be read.
    QTest::newRow("a sign whose mark another byte shares")
        << QStringList{"Haneda <RJTT>", "Haneda RJTT", "Narita"} << "<" << std::vector<int>{0};
    QTest::newRow("every byte of the text there, not in its order")
        << QStringList{"ab", "ba", "b a"} << "ab" << std::vector<int>{0};
    QTest::newRow("longer than every label")
        << QStringList{"AB", ""} << "abc" << std::vector<int>{};
    QTest::newRow("found once however often it stands")
        << QStringList{"aaa aaa", "b", "a"} << "a" << std::vector<int>{0, 2};
    QTest::newRow("the empty text is in every label")
        << QStringList{"", "A"} << "" << std::vector<int>{0, 1};
    QTest::newRow("accents count, as in the sort")
        << QStringList{u"Z\u00fcrich"_qs, "Zurich", u"Z\u00dcRICH"_qs} << u"z\u00fcr"_qs
        << std::vector<int>{0, 2};
    QTest::newRow("without the accent")
        << QStringList{u"Z\u00fcrich"_qs, "ZURICH"} << "zur" << std::vector<int>{1};
    // Both U+03A3 and the final U+03C2 fold to U+03C3, so rows 0 and 1 match. Row 2 has an
    // accented omicron, U+03CC, which stays a different letter.
    QTest::newRow("final sigma") << QStringList{u"\u039f\u0394\u039f\u03a3"_qs,
                                                u"\u03bf\u03b4\u03bf\u03c2"_qs,
                                                u"\u03bf\u03b4\u03cc\u03c2"_qs}
                                 << u"\u03bf\u03b4\u03bf\u03c3"_qs << std::vector<int>{0, 1};
    // Folding goes character by character: U+1E9E becomes U+00DF, never the two letters "ss", so
    // "STRASSE" stays out.
    QTest::newRow("sharp s is not ss")
        << QStringList{"STRASSE", u"Stra\u00dfe"_qs, u"STRA\u1e9eE"_qs} << u"stra\u00dfe"_qs
        << std::vector<int>{1, 2};
    QTest::newRow("dotted capital I folds to itself")
        << QStringList{u"\u0130stanbul"_qs, "ISTANBUL"} << "istanbul" << std::vector<int>{1};
    // U+10400 folds to U+10428. Each is a surrogate pair in UTF-16, so the pair has to be folded
    // as one character.
    QTest::newRow("beyond the basic plane")
        << QStringList{u"\U00010400X"_qs, u"\U00010428x"_qs, "x"} << u"\U00010428X"_qs
        << std::vector<int>{0, 1};
    // If lone surrogates were replaced by U+FFFD on encoding, all three rows would match.
    QTest::newRow("a lone surrogate finds only itself")
        << QStringList{QString(QChar(0xD800)) + "a", u"\ufffd"_qs, QString(QChar(0xDBFF))}
        << QString(QChar(0xD800)) << std::vector<int>{0};
    QTest::newRow("Cyrillic") << QStringList{u"\u041c\u041e\u0421\u041a\u0412\u0410"_qs, "MOCKBA"}
                              << u"\u043c\u043e\u0441"_qs << std::vector<int>{0};
}

void TestLabelFinder::find()
{
    QFETCH(QStringList, labels);
    QFETCH(QString, text);
    QFETCH(std::vector<int>, found);

    // Tests the expected column against QString itself first, so a wrong table entry shows up
    // apart from a wrong finder.
    QCOMPARE(containing(labels, text), found);
    QCOMPARE(foundIn(labels, text), found);
}

void TestLabelFinder::followsTheList()
{
    QStringList labels{"Paris 1", "Amsterdam 1", "PARIS 2", "Amsterdam 2", "paris 3"};
    LabelFinder finder;
    for (const QString& label : labels)
        finder.append(label);
    const std::string paris = LabelFinder::folded(u"Paris");

    // Compares the whole state after a step: the count, two searches, and the single-row test for
    // each row. The "1" search also notices rows that kept their number but changed their text.
    const auto check = [&](const char* step) {
        QVERIFY2(finder.count() == labels.size(), step);
        QVERIFY2(finder.find(paris) == containing(labels, "paris"), step);
        QVERIFY2(finder.find(LabelFinder::folded(u"1")) == containing(labels, "1"), step);
        for (int i = 0; i < labels.size(); ++i)
            QVERIFY2(finder.contains(i, paris) == labels[i].contains("paris", Qt::CaseInsensitive),
                     step);
    };
    check("built");

    // The finder takes the first and last row, QStringList a start and a count. For 1, 2 both mean
    // rows 1 and 2.
    finder.remove(1, 2); // a run in the middle
    labels.remove(1, 2);
    check("middle removed");
    // First and last are the same row, so exactly one label goes.
    finder.remove(0, 0);
    labels.removeFirst();
    check("first removed");
    finder.append(u"Paris 4");
    labels.append("Paris 4");
    finder.append(u"");
    labels.append("");
    check("added behind");
    finder.remove(labels.size() - 1, labels.size() + 5); // the last, and past the end
    labels.removeLast();
    check("last removed");
    finder.append(u"Oslo");
    labels.append("Oslo");
    // The row numbers all refer to the list before the call. The QStringList therefore drops row 2
    // before row 0, as the other order would shift the later row.
    finder.remove(std::vector<int>{0, 2});
    labels.removeAt(2);
    labels.removeAt(0);
    check("some removed at once");
    finder.remove(std::vector<int>{});
    check("none removed");
    // Rows just past the end and below zero give false.
    QVERIFY(!finder.contains(labels.size(), paris));
    QVERIFY(!finder.contains(-1, paris));

    // Among some labels only: the others are not looked at.
    QCOMPARE(labels, (QStringList{"paris 3", "Oslo"}));
    // Row 0 does contain the text, but only row 1, "Oslo", is asked about.
    QCOMPARE(finder.findAmong(paris, {1}), std::vector<int>{});
    QCOMPARE(finder.findAmong(paris, {0, 1}), std::vector<int>{0});

    finder.clear();
    QCOMPARE(finder.count(), 0);
    QCOMPARE(finder.find(paris), std::vector<int>{});
    // The empty text matches every label, yet with no labels left the result is empty.
    QCOMPARE(finder.find({}), std::vector<int>{});
}

QTEST_GUILESS_MAIN(TestLabelFinder)
#include "test_labelfinder.moc"
