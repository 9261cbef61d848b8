/*
 * Drives the converter's window with mouse clicks and checks the progress list, the dialogs that
 * were asked and the exact bytes of the files left behind. A test writes its scenery files into a
 * fresh temporary folder, queues dialog answers in m_dialogs, ticks the kinds to convert and
 * presses Command1. The answers have to be queued before that click, because the whole conversion
 * runs inside it and a dialog without an answer counts as cancelled. File names are relative,
 * since init() makes the temporary folder the current one.
 */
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

#include <algorithm>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// A scenery file with one VOR of the given name, and an airport.
QByteArray sceneryWith(const QByteArray& vorName)
{
    // The name goes into both lists, so an output line tells which input it came from. The airport
    // shows up in the output when Check3 is ticked, the VOR when Check1 is.
    SceneryWriter w;
    w.beginVorIlsList(0);
    w.vor(w.lat(35.5125), w.lon(139.75), vorName);
    w.end();
    w.beginAirportList("AREA");
    w.airport(0, 0, 0, 0, vorName + "-APT");
    w.end();
    return w.bytes;
}

// What sceneryWith("ALPHA") gives with VOR alone ticked. 35.5125 degrees is 35 degrees 30 minutes
// 45 seconds; the longitude of 139.75 is expected as 139 44 59, one second below the even 45
// minutes.
const QByteArray ALPHA_LINES = "N0353045,E1394459,ALPHA,108.00\r\n";

// A scenery file whose lines fill more than one chunk of the output, so that
// a part of them is written before the next scenery file is read.
QByteArray bigScenery()
{
    // 40000 stations give 40000 output lines of 30 bytes, 1,200,000 bytes in all.
    SceneryWriter w;
    w.beginVorIlsList(0);
    for (int i = 0; i < 40000; ++i)
        w.vor(w.lat(35.5125), w.lon(139.75), "BIG");
    w.end();
    return w.bytes;
}

// Has to agree with bigScenery() in name, position and count; change the two together.
QByteArray bigLines()
{
    return QByteArray("N0353045,E1394459,BIG,108.00\r\n").repeated(40000);
}

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, so that a temporary file left behind fails a comparison.
    // Folders are left out, and sorting by name gives the fixed order the expected lists are
    // written in.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Qt Test runs the private slots as tests, feeds a test from the slot of the same name ending in
// _data, and calls init() and cleanup() around each data row. So no row sees the window, answers
// or files of another.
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
    void overwriteKeepsTheFileWhenNothingIsConverted_data();
    void overwriteKeepsTheFileWhenNothingIsConverted();
    void outputThatIsAlsoAnInput_data();
    void outputThatIsAlsoAnInput();
    void overwriteIntoAPipe();
    void unreadableAndCutInputsAreReported();
    void writeFailureIsReportedNotShownAsSuccess_data();
    void writeFailureIsReportedNotShownAsSuccess();
    void outputThatCannotBeOpenedIsReported();

private:
    void tick(QAbstractButton* box);
    void execute();

    // The form is built on a reference to *m_dialogs, so it is declared after it: members are
    // destroyed in reverse order, the form first and the folder last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Form1> m_form;
};

void TestForm1::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Lets the tests and the scripted answers use bare names such as "in.bgl", which then also
    // appear unchanged in the list lines and messages they compare.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // Backups of files written over in place go to a cache folder of the test.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir->filePath("cache")));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // Built after the cache folder is set, because the converter looks there for interrupted
    // conversions when it starts.
    m_form = std::make_unique<Form1>(*m_dialogs);
    // With the form known, each recorded call also notes the cursor shown at that moment; without
    // it the record would say arrow each time.
    m_dialogs->form = m_form.get();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestForm1::cleanup()
{
    // The form goes before the dialogs it refers to, and the current folder is moved elsewhere
    // before the temporary one is removed.
    m_form.reset();
    m_dialogs.reset();
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

void TestForm1::tick(QAbstractButton* box)
{
    // A click toggles a check box, so a second tick() on the same one clears it again; on a radio
    // button it selects.
    QTest::mouseClick(box, Qt::LeftButton);
}

void TestForm1::execute()
{
    // The click returns after the dialogs are answered and the conversion is over, so callers can
    // check results at once without waiting for events.
    QTest::mouseClick(m_form->Command1, Qt::LeftButton);
    // The wait cursor must be gone however the run ended. A failed comparison marks the test as
    // failed but returns from this helper, not from the test that called it.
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
        // Looking a button up by its own object name must lead back to that same button, which
        // fails if another one found first carries the name.
        QCOMPARE(f.findChild<QAbstractButton*>(button->objectName()), button);
    }
    QCOMPARE(f.Frame1->title(), QStringLiteral("Frame1"));
    QCOMPARE(f.Frame2->title(), QStringLiteral("Frame2"));
    QCOMPARE(f.Check1->parent(), f.Frame1);
    QCOMPARE(f.Option1->parent(), f.Frame2);
    QVERIFY(!f.Check1->isChecked() && !f.Check2->isChecked() && !f.Check3->isChecked()
            && !f.Check4->isChecked());
    // Over write is the starting choice, so tests that want to append have to tick Option1
    // themselves.
    QVERIFY(f.Option2->isChecked() && !f.Option1->isChecked());
    QCOMPARE(f.List1->count(), 0);

    // The layout is given in twips, 1440 to the inch, and turned into pixels for this form; 360
    // twips are a quarter of an inch.
    QCOMPARE(f.List1->geometry(), twipsRect(f, 360, 2040, 4695, 1500));
    QCOMPARE(f.Frame2->geometry(), twipsRect(f, 2400, 120, 1575, 975));
    // Position and height are compared but not the width, which may exceed 855 twips when the font
    // needs more room for the caption.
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
    // No answer is queued, yet a dialog would still be recorded before counting as cancelled. An
    // empty record therefore means none was opened.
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
    // The empty optional stands for a user pressing Cancel. It acts like a missing answer, but
    // says so openly.
    m_dialogs->openAnswers.push_back(openGivesFiles ? std::optional(QStringList{"in.bgl"})
                                                    : std::nullopt);
    m_dialogs->saveAnswers.push_back(std::nullopt);
    tick(m_form->Check1);
    execute();
    // A cancelled open dialog must end the command before the save dialog is asked, so that row
    // expects "open" alone.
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
    // Two refusals, then a good name: "OUT.Bgl" shows that the ending is matched whatever its
    // case, even for a file that does not exist yet, and "in.bgl" is the input itself.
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
    // An absolute path with spaces, which the progress list must show just as the dialog gave it.
    const QString second = QDir::current().filePath("scenery dir/second file.bgl");
    // The ending in capitals counts as a scenery file: no yes/no question is expected for it
    // below.
    writeFile("first.BGL", sceneryWith("FIRST"));
    writeFile(second, sceneryWith("SECOND"));
    m_dialogs->openAnswers.push_back(QStringList{"first.BGL", second});
    m_dialogs->saveAnswers.push_back(QString("out.txt"));
    tick(m_form->Check1);
    tick(m_form->Check3);
    execute();

    QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save"}));
    QVERIFY(m_dialogs->calls[1].confirmReplace); // over write asks before replacing a file
    // Lines follow the order of the files and, within a file, that of its lists: the VOR line
    // comes before the airport line.
    QCOMPARE(readFile("out.txt"), QByteArray("N0353045,E1394459,FIRST,108.00\r\n"
                                             "N0000000,E0000000,FIRST-APT,Elev 0   000deg\r\n"
                                             "N0353045,E1394459,SECOND,108.00\r\n"
                                             "N0000000,E0000000,SECOND-APT,Elev 0   000deg\r\n"));
    // The texts are matched letter for letter, spellings included, so a change of wording in the
    // window has to be made here too.
    QCOMPARE(listLines(m_form->List1),
             (QStringList{"first.BGL  Proccessing!", second + "  Proccessing!",
                          "End...  out.txt OverWrited."}));
    QCOMPARE(m_form->List1->currentRow(), 2);

    // The list keeps growing from one Execute to the next.
    m_dialogs->openAnswers.push_back(QStringList{"first.BGL"});
    // The second run adds one line for the file and one end line: 3 + 2 = 5, and the last of them,
    // row 4, is the current one.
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
    // The doubtful file comes first, so the BRAVO line shows that the run goes on after a No.
    m_dialogs->openAnswers.push_back(QStringList{"alpha.dat", "bravo.bgl"});
    m_dialogs->saveAnswers.push_back(QString("out.txt"));
    // One answer is enough, since bravo.bgl has the ending and is not asked about.
    m_dialogs->yesNoAnswers.push_back(answer);
    tick(m_form->Check1);
    execute();

    QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save", "yesno"}));
    const ScriptedDialogs::Call& caution = m_dialogs->calls[2];
    QCOMPARE(caution.text,
             QStringLiteral("alpha.dat\rExtension is not .bgl !\rProcesses this file ?"));
    QCOMPARE(caution.title, QStringLiteral("  Caution"));
    // The question comes up in the middle of the conversion, while the wait cursor is still on;
    // execute() has already checked that it was taken back at the end.
    QCOMPARE(caution.cursor, Qt::WaitCursor);

    const QByteArray bravo = "N0353045,E1394459,BRAVO,108.00\r\n";
    QCOMPARE(readFile("out.txt"), answer ? ALPHA_LINES + bravo : bravo);
    // A file turned down gets no "Proccessing!" line, so after No the list starts with bravo.bgl.
    QStringList lines{"bravo.bgl  Proccessing!", "End...  out.txt OverWrited."};
    if (answer)
        lines.prepend("alpha.dat  Proccessing!");
    QCOMPARE(listLines(m_form->List1), lines);
}

void TestForm1::appendKeepsOldLinesAndCreatesMissingFile()
{
    writeFile("in.bgl", sceneryWith("ALPHA"));
    tick(m_form->Check1);
    // The choice stays with the form, so it holds for both runs below: the first creates new.txt,
    // the second adds the same line to it.
    tick(m_form->Option1);

    m_dialogs->openAnswers.push_back(QStringList{"in.bgl"});
    m_dialogs->saveAnswers.push_back(QString("new.txt"));
    execute();
    QVERIFY(!m_dialogs->calls[1].confirmReplace); // append adds to a file, and does not ask
    QCOMPARE(readFile("new.txt"), ALPHA_LINES);
    QCOMPARE(m_form->List1->currentItem()->text(), QStringLiteral("End...  new.txt Appendded."));

    m_dialogs->openAnswers.push_back(QStringList{"in.bgl"});
    m_dialogs->saveAnswers.push_back(QString("new.txt"));
    execute();
    QCOMPARE(readFile("new.txt"), ALPHA_LINES + ALPHA_LINES);
}

// Over write replaces the old file only with what was converted.
void TestForm1::overwriteKeepsTheFileWhenNothingIsConverted_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<QStringList>("list");

    // All three rows end with this line, which takes the place of the "OverWrited." one.
    const QString end =
        QStringLiteral("End...  out.txt Not changed: no scenery file was converted.");
    QTest::newRow("every file skipped") << "in.dat" << true << QStringList{end};
    QTest::newRow("every file skipped, no old file") << "in.dat" << false << QStringList{end};
    QTest::newRow("every file unreadable")
        << "missing.bgl" << true
        << QStringList{"missing.bgl  Proccessing!",
                       "missing.bgl  Cannot be read: No such file or directory", end};
}

void TestForm1::overwriteKeepsTheFileWhenNothingIsConverted()
{
    QFETCH(QString, input);
    QFETCH(bool, oldFile);
    QFETCH(QStringList, list);
    writeFile("in.dat", sceneryWith("ALPHA"));
    if (oldFile)
        writeFile("out.txt", "old lines\r\n");
    m_dialogs->openAnswers.push_back(QStringList{input});
    m_dialogs->saveAnswers.push_back(QString("out.txt"));
    // Used up by in.dat, which lacks the ending. In the row with missing.bgl no question is asked
    // and the answer stays in the queue.
    m_dialogs->yesNoAnswers.push_back(false);
    tick(m_form->Check1);
    execute();

    QCOMPARE(listLines(m_form->List1), list);
    QCOMPARE(readFile("out.txt"), oldFile ? QByteArray("old lines\r\n") : "(missing)");
    // Neither an empty out.txt nor a hidden temporary file may be left behind.
    QCOMPARE(filesIn("."), oldFile ? (QStringList{"in.dat", "out.txt"}) : QStringList{"in.dat"});
}

// A scenery file chosen as the output too is converted as it was before the
// command began, after the lines of a file before it have begun to be written.
void TestForm1::outputThatIsAlsoAnInput_data()
{
    QTest::addColumn<bool>("append");
    QTest::addColumn<bool>("locked"); // the folder takes no second file
    QTest::newRow("over write") << false << false;
    QTest::newRow("over write in place") << false << true;
    QTest::newRow("append") << true << false;
}

void TestForm1::outputThatIsAlsoAnInput()
{
    QFETCH(bool, append);
    QFETCH(bool, locked);
    // Cut short by its last byte: its airport list ends with the file, which
    // says so as long as nothing has been added to it.
    QByteArray self = sceneryWith("SELF");
    self.chop(1);
    QVERIFY(QDir().mkdir("data"));
    // Comes first in the run, so its 1,200,000 bytes of lines are on their way to the output
    // before self.dat is read.
    writeFile("data/big.bgl", bigScenery());
    writeFile("data/self.dat", self);
    std::optional<LockedFolder> lock;
    if (locked) {
        // Locked after both files are written, since the folder then takes no new ones. The
        // optional keeps the lock until the test function returns.
        lock.emplace("data");
        if (!lock->locked())
            QSKIP("no folder can be kept from taking new files here");
    }
    // The output is named like the second input. Its ending is .dat, so it is not refused as a BGL
    // file but asked about, and the Yes below lets it through.
    m_dialogs->openAnswers.push_back(QStringList{"data/big.bgl", "data/self.dat"});
    m_dialogs->saveAnswers.push_back(QString("data/self.dat"));
    m_dialogs->yesNoAnswers.push_back(true);
    tick(m_form->Check1);
    tick(m_form->Check3);
    if (append)
        tick(m_form->Option1);
    execute();

    QCOMPARE(listLines(m_form->List1),
             (QStringList{"data/big.bgl  Proccessing!", "data/self.dat  Proccessing!",
                          "data/self.dat  Ends early at byte " + QString::number(self.size())
                              + " (airport list): stations may be missing.",
                          append ? "End...  data/self.dat Appendded."
                                 : "End...  data/self.dat OverWrited."}));
    const QByteArray selfLines = "N0353045,E1394459,SELF,108.00\r\n"
                                 "N0000000,E0000000,SELF-APT,Elev 0   000deg\r\n";
    // Append keeps the old scenery bytes in front of the new lines, over write drops them. The
    // SELF lines are there in both cases, so the input was read as it stood before the run. The
    // byte count in the list, self.size(), shows the same.
    QCOMPARE(readFile("data/self.dat"), (append ? self : QByteArray()) + bigLines() + selfLines);
    QCOMPARE(readFile("data/big.bgl"), bigScenery());
    QCOMPARE(filesIn("data"), (QStringList{"big.bgl", "self.dat"}));
}

// A pipe (or a device) chosen as the output is written into, never replaced by
// a plain file.
void TestForm1::overwriteIntoAPipe()
{
    writeFile("in.bgl", sceneryWith("ALPHA"));
    QCOMPARE(mkfifo("pipe", 0600), 0);
    // The reading end has to be open before the converter writes, or the pipe would have no
    // reader. O_NONBLOCK lets this open return at once although nobody writes yet.
    const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    m_dialogs->openAnswers.push_back(QStringList{"in.bgl"});
    m_dialogs->saveAnswers.push_back(QString("pipe"));
    tick(m_form->Check1);
    execute();

    QByteArray received(4096, '\0');
    // The 32 bytes of the line fit into the pipe's own buffer, so the converter can finish before
    // they are read here.
    const ssize_t n = ::read(reader, received.data(), size_t(received.size()));
    ::close(reader);
    // A failed read returns -1; taken as 0 it leaves an empty array, which the comparison below
    // reports.
    received.resize(std::max<ssize_t>(n, 0));
    QCOMPARE(received, ALPHA_LINES);
    struct stat st = {};
    QCOMPARE(stat("pipe", &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    QCOMPARE(m_form->List1->currentItem()->text(), QStringLiteral("End...  pipe OverWrited."));
}

void TestForm1::unreadableAndCutInputsAreReported()
{
    QByteArray cut = sceneryWith("CUT");
    cut.chop(1);
    writeFile("cut.bgl", cut);
    writeFile("good.bgl", sceneryWith("ALPHA"));
    // The good file comes last, so its lines prove that neither bad one stops the run.
    m_dialogs->openAnswers.push_back(QStringList{"missing.bgl", "cut.bgl", "good.bgl"});
    m_dialogs->saveAnswers.push_back(QString("out.txt"));
    tick(m_form->Check1);
    tick(m_form->Check3);
    execute();

    // Open and save alone: trouble with an input goes to the progress list, not into a message
    // box.
    QVERIFY(m_dialogs->calls.size() == 2);
    const QStringList lines = listLines(m_form->List1);
    // Two lines each for the missing and the cut file, one for the good one and the end line.
    // Checked before the lines are indexed.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QStringLiteral("missing.bgl  Proccessing!"));
    // The rest of the line is the reason, which is left open here.
    QVERIFY2(lines[1].startsWith("missing.bgl  Cannot be read: "), qPrintable(lines[1]));
    QCOMPARE(lines[2], QStringLiteral("cut.bgl  Proccessing!"));
    QCOMPARE(lines[3], "cut.bgl  Ends early at byte " + QString::number(cut.size())
                           + " (airport list): stations may be missing.");
    QCOMPARE(lines[4], QStringLiteral("good.bgl  Proccessing!"));
    QCOMPARE(lines[5], QStringLiteral("End...  out.txt OverWrited."));
    // Everything of the cut file is there but the byte ending its last list.
    QCOMPARE(readFile("out.txt"), "N0353045,E1394459,CUT,108.00\r\n"
                                  "N0000000,E0000000,CUT-APT,Elev 0   000deg\r\n"
                                      + ALPHA_LINES
                                      + "N0000000,E0000000,ALPHA-APT,Elev 0   000deg\r\n");
}

// A file size limit makes the output's writes fail past 64 KiB, as a full disk
// would; the write that reaches the limit is cut short, and the next one gives
// the system's reason.
void TestForm1::writeFailureIsReportedNotShownAsSuccess_data()
{
    QTest::addColumn<bool>("append");
    QTest::addColumn<bool>("locked"); // the folder takes no second file
    QTest::newRow("append") << true << false;
    QTest::newRow("over write") << false << false;
    QTest::newRow("over write in place") << false << true;
}

void TestForm1::writeFailureIsReportedNotShownAsSuccess()
{
    QFETCH(bool, append);
    QFETCH(bool, locked);
    QVERIFY(QDir().mkdir("data"));
    writeFile("data/big.bgl", bigScenery());
    writeFile("data/small.bgl", sceneryWith("ALPHA"));
    writeFile("data/out.txt", "old lines\r\n");
    std::optional<LockedFolder> lock;
    if (locked) {
        lock.emplace("data");
        if (!lock->locked())
            QSKIP("no folder can be kept from taking new files here");
    }
    // small.bgl stands on both sides of the big file. Its first line is written without trouble;
    // its second turn must not come, which the list below shows by naming it once.
    m_dialogs->openAnswers.push_back(
        QStringList{"data/small.bgl", "data/big.bgl", "data/small.bgl"});
    m_dialogs->saveAnswers.push_back(QString("data/out.txt"));
    tick(m_form->Check1);
    if (append)
        tick(m_form->Option1);
    {
        // The limit is meant for the click alone. The input files have to be written before it,
        // and the results are read after the block. The output would need about 1.2 million bytes,
        // so it fails inside big.bgl.
        const FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.set());
        QTest::mouseClick(m_form->Command1, Qt::LeftButton);
    }

    QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save", "message"}));
    QCOMPARE(m_dialogs->calls[2].text,
             QStringLiteral("data/out.txt\rCannot write to this file !\rFile too large"));
    QCOMPARE(m_dialogs->calls[2].title, QStringLiteral("  Error"));
    // Unlike the yes/no question, this box comes up after the wait cursor has been taken back.
    QCOMPARE(m_dialogs->calls[2].cursor, Qt::ArrowCursor);
    // Conversion stopped at the failing file, and the file is as it was.
    QCOMPARE(listLines(m_form->List1),
             (QStringList{"data/small.bgl  Proccessing!", "data/big.bgl  Proccessing!",
                          "End...  data/out.txt Write failed!"}));
    // Holds in all three rows: appended lines are cut off again, and a file written over in place
    // gets its old bytes back.
    QCOMPARE(readFile("data/out.txt"), QByteArray("old lines\r\n"));
    QCOMPARE(filesIn("data"), (QStringList{"big.bgl", "out.txt", "small.bgl"}));
    // Checked here because the click above did not go through execute().
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
}

void TestForm1::outputThatCannotBeOpenedIsReported()
{
    writeFile("in.bgl", sceneryWith("ALPHA"));
    m_dialogs->openAnswers.push_back(QStringList{"in.bgl"});
    // The folder does not exist, so opening the output fails whatever rights the test runs with,
    // root included.
    m_dialogs->saveAnswers.push_back(QString("no such folder/out.txt"));
    tick(m_form->Check1);
    execute();

    QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save", "message"}));
    // The text after the last \r is the reason and is not compared.
    QVERIFY2(m_dialogs->calls[2].text.startsWith(
                 "no such folder/out.txt\rCannot open this file for writing !\r"),
             qPrintable(m_dialogs->calls[2].text));
    QCOMPARE(m_dialogs->calls[2].title, QStringLiteral("  Error"));
    // The output is opened before any input is taken up, so there is neither a "Proccessing!" line
    // nor an end line.
    QCOMPARE(m_form->List1->count(), 0);
}

// The Q_OBJECT class is defined in this source file, so its generated moc code is included after
// it; without that the program does not link.
QTEST_MAIN(TestForm1)
#include "test_form1.moc"
