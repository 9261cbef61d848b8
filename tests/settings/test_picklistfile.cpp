// The pick lists' file: every label comes back character for character, and
// a file out of its form loads nothing.

#include "settings/picklistfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// Checks that the six pick lists survive packing to text and unpacking, first in memory and then
// through a real file. The round trip compares the whole structure, so a changed label, coordinate
// or list fails it. The damaged inputs are built from one sound text with a single fault each, and
// they pin the exact message and its line number. This helper supplies entries whose three
// parallel columns have equal length and whose coordinates differ from entry to entry, so a
// swapped row or column shows.
NavaidEntries entries(const QStringList& labels)
{
    NavaidEntries e;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        e.labels.append(labels[i]);
        // Both coordinates move with the index: entry 0 gets -45 and 359.5, entry 3 gets -42 and
        // 356.5. They stay on the earth for the few labels used here.
        e.latTexts.append(QString::number(-45 + i));
        e.lonTexts.append(QString::number(359.5 - i));
    }
    return e;
}

} // namespace

class PickListFileTest : public QObject
{
    Q_OBJECT

private slots:
    void labelsComeBackWhole()
    {
        PickLists lists;
        // Line breaks, a tab, backslashes, text that already looks like an escape, and an empty
        // label: each could be mistaken for the file's own syntax if written raw.
        lists[0].all = entries({QStringLiteral("HANEDA\r\nElev 35"), QStringLiteral("A\tB"),
                                QStringLiteral("C:\\new \\u0041 [x]"), QString()});
        lists[0].picked = entries({QString::fromUtf8("Z\xc3\xbcrich \xf0\x9f\x9b\xab"),
                                   QString(QChar(0x01)) + QChar(0x7f)});
        // Half of a surrogate pair, as a broken file might have given it.
        lists[2].picked = entries({QString(QChar(0xd800)) + u'x' + QChar(0xdc00)});
        const QByteArray bytes = packPickLists(lists);
        // One line a list heading or an entry, in a text a person reads.
        QCOMPARE(bytes.count('\n'), 1 + 6 + 7);
        // The label's CR and LF must appear as the two-character escapes \r and \n. Raw ones would
        // split the entry and upset the line count above.
        QVERIFY(bytes.contains("\n-45\t359.5\tHANEDA\\r\\nElev 35\n"));
        const PickListsRead read = unpackPickLists(bytes);
        // A failed check leaves the test here, so the next line never dereferences an empty
        // result.
        QVERIFY2(read.lists, qPrintable(read.problem));
        QVERIFY(*read.lists == lists);
    }

    void damagedFileLoadsNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        const QByteArray head = "Kartovo pick lists 1\n[Airport List: all]\n";
        const QByteArray rest = "[Airport List: picked]\n[VOR List: all]\n[VOR List: picked]\n"
                                "[NDB List: all]\n[NDB List: picked]\n";
        // The control row: an empty problem means that this text must load.
        QTest::newRow("sound") << head + "1\t2\tA\n" + rest << QString();
        QTest::newRow("empty") << QByteArray()
                               << "line 1: this is no pick-list file of this program";
        QTest::newRow("cut short") << head + "1\t2\tA"
                                   << "line 3: the file ends in the middle "
                                      "of a line";
        QTest::newRow("a list missing") << head + "1\t2\tA\n"
                                        << "line 4: a list's heading is "
                                           "missing";
        QTest::newRow("latitude off the earth")
            << head + "91\t2\tA\n" + rest << "line 3: a coordinate is no number on the earth";
        QTest::newRow("longitude no number")
            << head + "1\t2x\tA\n" + rest << "line 3: a coordinate is no number on the earth";
        QTest::newRow("four fields") << head + "1\t2\tA\tB\n" + rest
                                     << "line 3: an entry needs latitude, longitude and label";
        QTest::newRow("unknown escape")
            << head + "1\t2\tA\\q\n" + rest << "line 3: a label holds a broken escape";
        QTest::newRow("short escape")
            << head + "1\t2\tA\\u00\n" + rest << "line 3: a label holds a broken escape";
        QTest::newRow("heading out of place") << head + rest + "[Airport List: all]\n"
                                              << "line 8: a heading is out of place";
        QTest::newRow("not UTF-8") << head + "1\t2\t\xff\n" + rest << "it is not UTF-8 text";
    }

    void damagedFileLoadsNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const PickListsRead read = unpackPickLists(bytes);
        QCOMPARE(read.problem, problem);
        // Lists are present exactly when no problem is reported; a partly read file must not hand
        // over what it got.
        QCOMPARE(bool(read.lists), problem.isEmpty());
    }

    void fileIsWrittenWholeAndRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kartovo-lists.txt"));
        QVERIFY(readPickListFile(path).problem.endsWith(QStringLiteral(" is missing")));
        PickLists lists;
        lists[1].all = entries({QStringLiteral("VOR ALPHA")});
        QCOMPARE(writePickListFile(path, lists), QString());
        const PickListsRead read = readPickListFile(path);
        QVERIFY(read.lists && *read.lists == lists);
        // The folder "none" was never created, so the write has to fail and say so.
        QVERIFY(writePickListFile(dir.filePath(QStringLiteral("none/x.txt")), lists)
                    .startsWith(QStringLiteral("The pick lists could not be saved to ")));
        // A pipe of that name is refused at once: the start does not wait
        // for a writer.
        const QString pipe = dir.filePath(QStringLiteral("pipe.txt"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const PickListsRead fromPipe = readPickListFile(pipe);
        QVERIFY(!fromPipe.lists);
        QVERIFY2(fromPipe.problem.contains(QStringLiteral("cannot be read")),
                 qPrintable(fromPipe.problem));
    }
};

QTEST_MAIN(PickListFileTest)
#include "test_picklistfile.moc"
