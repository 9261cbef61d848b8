#include "converter/converter_dialogs.h"
#include "converter/form1.h"
#include "converter/twips.h"
#include "form1_checks.h"
#include "scenery_writer.h"
#include "scripted_dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// A scenery file with one VOR of the given name, and an airport.
QByteArray sceneryWith(const QByteArray& vorName)
{
    SceneryWriter w;
    w.beginVorIlsList(0);
    w.vor(w.lat(35.5125), w.lon(139.75), vorName);
    w.end();
    w.beginAirportList("AREA");
    w.airport(0, 0, 0, 0, vorName + "-APT");
    w.end();
    return w.bytes;
}

const QByteArray ALPHA_LINES = "N0353045,E1394459,ALPHA,108.00\r\n";

} // namespace

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAsLaidOut();
    void noKindTickedDoesNothing();
    void cancelledDialogsTouchNothing_data();
    void cancelledDialogsTouchNothing();
    void bglOutputNameIsRefusedAndAskedAgain();
    void convertsFilesInTheDialogsOrder();
    void fileWithoutTheEndingIsConvertedOnlyOnYes_data();
    void fileWithoutTheEndingIsConvertedOnlyOnYes();
    void appendKeepsOldLinesAndCreatesMissingFile();
    void overwriteEmptiesFileEvenWhenEveryInputIsSkipped();
    void unreadableAndCutInputsAreReported();
    void writeFailureIsReportedNotShownAsSuccess();
    void outputThatCannotBeOpenedIsReported();

private:
    void tick(QAbstractButton* box);
    void execute();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Form1> m_form;
};

void TestForm1::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_form = std::make_unique<Form1>(*m_dialogs);
    m_dialogs->form = m_form.get();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestForm1::cleanup()
{
    m_form.reset();
    m_dialogs.reset();
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

void TestForm1::tick(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton);
}

void TestForm1::execute()
{
    QTest::mouseClick(m_form->Command1, Qt::LeftButton);
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
}

void TestForm1::windowAsLaidOut()
{
    Form1& f = *m_form;
    QCOMPARE(f.windowTitle(), QStringLiteral("BGL to TEXT Converter"));
    const QList<std::pair<QAbstractButton*, QString>> captions = {
        {f.Check1, "VOR"},     {f.Check2, "ILS"},         {f.Check3, "Airport"},  {f.Check4, "NDB"},
        {f.Option1, "append"}, {f.Option2, "over write"}, {f.Command1, "Execute"}};
    for (const auto& [button, caption] : captions) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(f.findChild<QAbstractButton*>(button->objectName()), button);
    }
    QCOMPARE(f.Frame1->title(), QStringLiteral("Frame1"));
    QCOMPARE(f.Frame2->title(), QStringLiteral("Frame2"));
    QCOMPARE(f.Check1->parent(), f.Frame1);
    QCOMPARE(f.Option1->parent(), f.Frame2);
    QVERIFY(!f.Check1->isChecked() && !f.Check2->isChecked() && !f.Check3->isChecked()
            && !f.Check4->isChecked());
    QVERIFY(f.Option2->isChecked() && !f.Option1->isChecked());
    QCOMPARE(f.List1->count(), 0);

    QCOMPARE(f.List1->geometry(), twipsRect(f, 360, 2040, 4695, 1500));
    QCOMPARE(f.Frame2->geometry(), twipsRect(f, 2400, 120, 1575, 975));
    const QRect option1 = twipsRect(f, 240, 600, 855, 255);
    QCOMPARE(f.Option1->pos(), option1.topLeft());
    QCOMPARE(f.Option1->height(), option1.height());
    // No caption is cut off, whatever the font makes of the twips.
    for (const auto& [button, caption] : captions)
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(caption));
    // The progress list is never cut off by the window's lower edge.
    QVERIFY(f.height() > f.List1->geometry().bottom());

    // The two options exclude each other.
    tick(f.Option1);
    QVERIFY(f.Option1->isChecked() && !f.Option2->isChecked());
}

void TestForm1::noKindTickedDoesNothing()
{
    execute();
    QVERIFY(m_dialogs->calls.isEmpty());
    QCOMPARE(m_form->List1->count(), 0);
}

void TestForm1::cancelledDialogsTouchNothing_data()
{
    QTest::addColumn<bool>("openGivesFiles");
    QTest::addColumn<QStringList>("dialogs");
    QTest::newRow("open dialog cancelled") << false << QStringList{"open"};
    QTest::newRow("save dialog cancelled") << true << QStringList{"open", "save"};
}

void TestForm1::cancelledDialogsTouchNothing()
{
    QFETCH(bool, openGivesFiles);
    QFETCH(QStringList, dialogs);
    writeFile("in.bgl", sceneryWith("ALPHA"));
    writeFile("out.txt", "old\r\n");
    m_dialogs->openAnswers.push_back(openGivesFiles ? std::optional(QStringList{"in.bgl"})
                                                    : std::nullopt);
    m_dialogs->saveAnswers.push_back(std::nullopt);
    tick(m_form->Check1);
    execute();
    QCOMPARE(m_dialogs->kinds(), dialogs);
    QCOMPARE(m_dialogs->calls.first().title, QStringLiteral("BGL File Selection"));
    QCOMPARE(m_dialogs->calls.first().text, QStringLiteral("Scenery file (*.bgl *.BGL)"));
    QCOMPARE(readFile("out.txt"), QByteArray("old\r\n"));
    QCOMPARE(m_form->List1->count(), 0);
}

void TestForm1::bglOutputNameIsRefusedAndAskedAgain()
{
    writeFile("in.bgl", sceneryWith("ALPHA"));
    m_dialogs->openAnswers.push_back(QStringList{"in.bgl"});
    m_dialogs->saveAnswers = {QString("OUT.Bgl"), QString("in.bgl"), QString("out.txt")};
    tick(m_form->Check1);
    execute();

    QCOMPARE(m_dialogs->kinds(),
             (QStringList{"open", "save", "message", "save", "message", "save"}));
    QCOMPARE(m_dialogs->calls[2].text, QStringLiteral("Cannot write to BGL file !"));
    QCOMPARE(m_dialogs->calls[2].title, QStringLiteral("  Warning"));
    QVERIFY(!QFile::exists("OUT.Bgl"));
    QCOMPARE(readFile("in.bgl"), sceneryWith("ALPHA"));
    QCOMPARE(readFile("out.txt"), ALPHA_LINES);
}

void TestForm1::convertsFilesInTheDialogsOrder()
{
    QVERIFY(QDir().mkdir("scenery dir"));
    const QString second = QDir::current().filePath("scenery dir/second file.bgl");
    writeFile("first.BGL", sceneryWith("FIRST"));
    writeFile(second, sceneryWith("SECOND"));
    m_dialogs->openAnswers.push_back(QStringList{"first.BGL", second});
    m_dialogs->saveAnswers.push_back(QString("out.txt"));
    tick(m_form->Check1);
    tick(m_form->Check3);
    execute();

    QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save"}));
    QCOMPARE(readFile("out.txt"), QByteArray("N0353045,E1394459,FIRST,108.00\r\n"
                                             "N0000000,E0000000,FIRST-APT,Elev 0   000deg\r\n"
                                             "N0353045,E1394459,SECOND,108.00\r\n"
                                             "N0000000,E0000000,SECOND-APT,Elev 0   000deg\r\n"));
    QCOMPARE(listLines(m_form->List1),
             (QStringList{"first.BGL  Proccessing!", second + "  Proccessing!",
                          "End...  out.txt OverWrited."}));
    QCOMPARE(m_form->List1->currentRow(), 2);

    // The list keeps growing from one Execute to the next.
    m_dialogs->openAnswers.push_back(QStringList{"first.BGL"});
    m_dialogs->saveAnswers.push_back(QString("out.txt"));
    execute();
    QCOMPARE(m_form->List1->count(), 5);
    QCOMPARE(m_form->List1->currentRow(), 4);
}

void TestForm1::fileWithoutTheEndingIsConvertedOnlyOnYes_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestForm1::fileWithoutTheEndingIsConvertedOnlyOnYes()
{
    QFETCH(bool, answer);
    writeFile("alpha.dat", sceneryWith("ALPHA"));
    writeFile("bravo.bgl", sceneryWith("BRAVO"));
    m_dialogs->openAnswers.push_back(QStringList{"alpha.dat", "bravo.bgl"});
    m_dialogs->saveAnswers.push_back(QString("out.txt"));
    m_dialogs->yesNoAnswers.push_back(answer);
    tick(m_form->Check1);
    execute();

    QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save", "yesno"}));
    const ScriptedDialogs::Call& caution = m_dialogs->calls[2];
    QCOMPARE(caution.text,
             QStringLiteral("alpha.dat\rExtension is not .bgl !\rProcesses this file ?"));
    QCOMPARE(caution.title, QStringLiteral("  Caution"));
    QCOMPARE(caution.cursor, Qt::WaitCursor);

    const QByteArray bravo = "N0353045,E1394459,BRAVO,108.00\r\n";
    QCOMPARE(readFile("out.txt"), answer ? ALPHA_LINES + bravo : bravo);
    QStringList lines{"bravo.bgl  Proccessing!", "End...  out.txt OverWrited."};
    if (answer)
        lines.prepend("alpha.dat  Proccessing!");
    QCOMPARE(listLines(m_form->List1), lines);
}

void TestForm1::appendKeepsOldLinesAndCreatesMissingFile()
{
    writeFile("in.bgl", sceneryWith("ALPHA"));
    tick(m_form->Check1);
    tick(m_form->Option1);

    m_dialogs->openAnswers.push_back(QStringList{"in.bgl"});
    m_dialogs->saveAnswers.push_back(QString("new.txt"));
    execute();
    QCOMPARE(readFile("new.txt"), ALPHA_LINES);
    QCOMPARE(m_form->List1->currentItem()->text(), QStringLiteral("End...  new.txt Appendded."));

    m_dialogs->openAnswers.push_back(QStringList{"in.bgl"});
    m_dialogs->saveAnswers.push_back(QString("new.txt"));
    execute();
    QCOMPARE(readFile("new.txt"), ALPHA_LINES + ALPHA_LINES);
}

void TestForm1::overwriteEmptiesFileEvenWhenEveryInputIsSkipped()
{
    writeFile("in.dat", sceneryWith("ALPHA"));
    writeFile("out.txt", "old lines\r\n");
    m_dialogs->openAnswers.push_back(QStringList{"in.dat"});
    m_dialogs->saveAnswers.push_back(QString("out.txt"));
    m_dialogs->yesNoAnswers.push_back(false);
    tick(m_form->Check4);
    execute();

    QCOMPARE(readFile("out.txt"), QByteArray());
    QCOMPARE(listLines(m_form->List1), QStringList{"End...  out.txt OverWrited."});
}

void TestForm1::unreadableAndCutInputsAreReported()
{
    QByteArray cut = sceneryWith("CUT");
    cut.chop(1);
    writeFile("cut.bgl", cut);
    writeFile("good.bgl", sceneryWith("ALPHA"));
    m_dialogs->openAnswers.push_back(QStringList{"missing.bgl", "cut.bgl", "good.bgl"});
    m_dialogs->saveAnswers.push_back(QString("out.txt"));
    tick(m_form->Check1);
    tick(m_form->Check3);
    execute();

    QVERIFY(m_dialogs->calls.size() == 2);
    const QStringList lines = listLines(m_form->List1);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QStringLiteral("missing.bgl  Proccessing!"));
    QVERIFY2(lines[1].startsWith("missing.bgl  Cannot be read: "), qPrintable(lines[1]));
    QCOMPARE(lines[2], QStringLiteral("cut.bgl  Proccessing!"));
    QCOMPARE(lines[3], QStringLiteral("cut.bgl  Ends early: stations may be missing."));
    QCOMPARE(lines[4], QStringLiteral("good.bgl  Proccessing!"));
    QCOMPARE(lines[5], QStringLiteral("End...  out.txt OverWrited."));
    // Everything of the cut file is there but the byte ending its last list.
    QCOMPARE(readFile("out.txt"), "N0353045,E1394459,CUT,108.00\r\n"
                                  "N0000000,E0000000,CUT-APT,Elev 0   000deg\r\n"
                                      + ALPHA_LINES
                                      + "N0000000,E0000000,ALPHA-APT,Elev 0   000deg\r\n");
}

void TestForm1::writeFailureIsReportedNotShownAsSuccess()
{
    // A file size limit makes the output's writes fail past 64 KiB, as a full
    // disk would; the signal it raises is ignored so that write() reports it.
    SceneryWriter w;
    w.beginVorIlsList(0);
    for (int i = 0; i < 40000; ++i) // more than one 1 MiB chunk of lines
        w.vor(w.lat(1), w.lon(1), "VOR");
    w.end();
    writeFile("big.bgl", w.bytes);
    writeFile("small.bgl", sceneryWith("ALPHA"));
    writeFile("out.txt", "old lines\r\n");

    m_dialogs->openAnswers.push_back(QStringList{"small.bgl", "big.bgl", "small.bgl"});
    m_dialogs->saveAnswers.push_back(QString("out.txt"));
    tick(m_form->Check1);
    tick(m_form->Option1);

    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QTest::mouseClick(m_form->Command1, Qt::LeftButton);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save", "message"}));
    QVERIFY2(m_dialogs->calls[2].text.startsWith("out.txt\rCannot write to this file !\r"),
             qPrintable(m_dialogs->calls[2].text));
    QCOMPARE(m_dialogs->calls[2].title, QStringLiteral("  Error"));
    QCOMPARE(m_dialogs->calls[2].cursor, Qt::ArrowCursor);
    // Conversion stopped at the failing file, and the file is as it was.
    QCOMPARE(listLines(m_form->List1),
             (QStringList{"small.bgl  Proccessing!", "big.bgl  Proccessing!",
                          "End...  out.txt Write failed!"}));
    QCOMPARE(readFile("out.txt"), QByteArray("old lines\r\n"));
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
}

void TestForm1::outputThatCannotBeOpenedIsReported()
{
    writeFile("in.bgl", sceneryWith("ALPHA"));
    m_dialogs->openAnswers.push_back(QStringList{"in.bgl"});
    m_dialogs->saveAnswers.push_back(QString("no such folder/out.txt"));
    tick(m_form->Check1);
    execute();

    QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save", "message"}));
    QVERIFY2(m_dialogs->calls[2].text.startsWith(
                 "no such folder/out.txt\rCannot open this file for writing !\r"),
             qPrintable(m_dialogs->calls[2].text));
    QCOMPARE(m_dialogs->calls[2].title, QStringLiteral("  Error"));
    QCOMPARE(m_form->List1->count(), 0);
}

QTEST_MAIN(TestForm1)
#include "test_form1.moc"
