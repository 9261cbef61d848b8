// Scenery and output files nobody checked, through the converter's real
// window: what the progress list and the message boxes say, that the good
// files among bad ones are still converted, and that no output is left
// half-written.

#include "converter/form1.h"
#include "converter/scenery_conversion.h"
#include "form1_checks.h"
#include "scenery_writer.h"
#include "scripted_dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A scenery file with one VOR and one NDB of the given name.
QByteArray sceneryWith(const QByteArray& name)
{
    SceneryWriter w;
    w.beginVorIlsList(0);
    w.vor(w.lat(35.5125), w.lon(139.75), name);
    w.end();
    w.beginNdbList();
    w.ndb(0x0345, 5, w.lat(-35.5125), w.lon(340), name);
    w.end();
    return w.bytes;
}

QByteArray linesOf(const QByteArray& name)
{
    return "N0353045,E1394459," + name + ",108.00\r\nS0353045,W0200000," + name + ",345.5\r\n";
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

} // namespace

class TestHostileConversion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void badSceneryFilesAmongGoodOnes_data();
    void badSceneryFilesAmongGoodOnes();
    void repeatedListsStopWithinTheBound();
    void outputThatCannotBeCreatedIsReported_data();
    void outputThatCannotBeCreatedIsReported();
    void outputThatIsAScenerySecondNameIsRefused_data();
    void outputThatIsAScenerySecondNameIsRefused();
    void fileChangedWhileReadIsTakenBackOut_data();
    void fileChangedWhileReadIsTakenBackOut();
    void pipesAndDevicesNeverHoldTheWindow_data();
    void pipesAndDevicesNeverHoldTheWindow();
    void overwriteInPlaceKeepsABackup_data();
    void overwriteInPlaceKeepsABackup();
    void interruptedOverwriteIsReportedAtTheNextStart();

private:
    void execute();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Form1> m_form;
};

void TestHostileConversion::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // Backups of files written over in place go to a cache folder of the test.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir->filePath("cache")));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_form = std::make_unique<Form1>(*m_dialogs);
    m_dialogs->form = m_form.get();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QTest::mouseClick(m_form->Check1, Qt::LeftButton);
    QTest::mouseClick(m_form->Check4, Qt::LeftButton);
}

void TestHostileConversion::cleanup()
{
    sceneryinput_testing::setOpenedHook(nullptr);
    m_form.reset();
    m_dialogs.reset();
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

void TestHostileConversion::execute()
{
    QTest::mouseClick(m_form->Command1, Qt::LeftButton);
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
}

// Each bad file stands between two good ones, which are converted whatever
// becomes of it; the list line after its own "Proccessing!" line says what
// that was.
void TestHostileConversion::badSceneryFilesAmongGoodOnes_data()
{
    QTest::addColumn<QString>("what");     // "bytes", "directory" or "read fails"
    QTest::addColumn<QByteArray>("bad");   // the file's bytes
    QTest::addColumn<QString>("report");   // the list line after its own, as a pattern
    QTest::addColumn<QByteArray>("lines"); // what it adds to the output

    const auto endsEarly = [](const char* where) {
        return QRegularExpression::escape(QStringLiteral("bad.bgl  Ends early at byte ")
                                          + QLatin1String(where)
                                          + QStringLiteral(": stations may be missing."));
    };
    const QByteArray good = sceneryWith("BAD");
    QTest::newRow("empty") << "bytes" << QByteArray() << endsEarly("0 (header)") << QByteArray();
    QTest::newRow("cut inside the header")
        << "bytes" << good.left(100) << endsEarly("0 (header)") << QByteArray();
    QTest::newRow("header only") << "bytes" << good.left(128)
                                 << endsEarly("128 (channel-table entry)") << QByteArray();
    // The VOR entry starts at 128 + 5 + 10 = 143 and is 44 bytes long.
    QTest::newRow("cut inside the first station")
        << "bytes" << good.left(160) << endsEarly("143 (VOR entry)") << QByteArray();
    // The NDB section follows at 188.
    QTest::newRow("cut after the VOR list")
        << "bytes" << good.left(143 + 44 + 1) << endsEarly("188 (NDB range list)")
        << QByteArray("N0353045,E1394459,BAD,108.00\r\n");
    for (quint32 seed = 1; seed <= 4; ++seed)
        QTest::addRow("random bytes %u", seed)
            << "bytes" << randomBytes(4096 * seed, seed)
            << QStringLiteral("bad\\.bgl  Ends early at byte -?[0-9]+ \\([A-Za-z/ -]+\\): stations "
                              "may be missing\\.")
            << QByteArray();
    {
        // 20,000 channels whose one range list points 500 times to the same
        // list of ILS stations (not wanted here, but stepped over).
        SceneryWriter w;
        w.beginSharedVorIlsList(20000, 500);
        const qint64 list = w.size();
        for (int i = 0; i < 10; ++i)
            w.ils(w.lat(1), w.lon(1), "I");
        w.end();
        // The steps run out inside the shared list, at one of its entries.
        QString entries;
        for (int i = 0; i < 10; ++i)
            entries += (i ? QStringLiteral("|") : QString()) + QString::number(list + 54 * i);
        QTest::newRow("lists read again and again")
            << "bytes" << w.bytes
            << "bad\\.bgl  Stopped at byte (" + entries
                   + ") \\(ILS entry\\): the same lists are read again and again; 0 stations "
                     "written\\."
            << QByteArray();
    }
    QTest::newRow("a directory") << "directory" << QByteArray()
                                 << QRegularExpression::escape(
                                        "bad.bgl  Cannot be read: file to open is a directory")
                                 << QByteArray();
    // Opens, but its first read fails with an I/O error, for root too.
    QTest::newRow("read fails") << "read fails" << QByteArray()
                                << QRegularExpression::escape(
                                       "bad.bgl  Cannot be read: Input/output error")
                                << QByteArray();
}

void TestHostileConversion::badSceneryFilesAmongGoodOnes()
{
    QFETCH(QString, what);
    QFETCH(QByteArray, bad);
    QFETCH(QString, report);
    QFETCH(QByteArray, lines);
    writeFile("first.bgl", sceneryWith("FIRST"));
    if (what == QLatin1String("directory"))
        QVERIFY(QDir().mkdir("bad.bgl"));
    else if (what == QLatin1String("read fails"))
        // The process's own memory, read at address 0, which is never mapped.
        QVERIFY(QFile::link("/proc/self/mem", "bad.bgl"));
    else
        writeFile("bad.bgl", bad);
    writeFile("last.bgl", sceneryWith("LAST"));
    m_dialogs->openAnswers.push_back(QStringList{"first.bgl", "bad.bgl", "last.bgl"});
    m_dialogs->saveAnswers.push_back(QString("out.txt"));
    execute();

    QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save"}));
    QStringList list = listLines(m_form->List1);
    QCOMPARE(list.size(), 5);
    const QRegularExpression reportPattern(QRegularExpression::anchoredPattern(report));
    QVERIFY2(reportPattern.match(list[2]).hasMatch(), qPrintable(list[2]));
    list.removeAt(2);
    QCOMPARE(list, (QStringList{"first.bgl  Proccessing!", "bad.bgl  Proccessing!",
                                "last.bgl  Proccessing!", "End...  out.txt OverWrited."}));
    QCOMPARE(readFile("out.txt"), linesOf("FIRST") + lines + linesOf("LAST"));
}

// Thousands of channels on one range list of wanted VORs: the file is
// converted up to the bound its size sets, the lines written so far stay, and
// the list says how many there are.
void TestHostileConversion::repeatedListsStopWithinTheBound()
{
    SceneryWriter w;
    w.beginSharedVorIlsList(5000, 1);
    for (int i = 0; i < 100; ++i)
        w.vor(w.lat(35.5125), w.lon(139.75), "V");
    w.end();
    writeFile("bad.bgl", w.bytes);
    m_dialogs->openAnswers.push_back(QStringList{"bad.bgl"});
    m_dialogs->saveAnswers.push_back(QString("out.txt"));
    execute();

    const QByteArray out = readFile("out.txt");
    const qint64 lines = out.count('\n');
    QVERIFY(out.startsWith("N0353045,E1394459,V,108.00\r\n") && out.endsWith("\r\n"));
    QVERIFY2(lines > 0 && lines < 5000 * 100 && lines <= w.size() * 8 + 4096,
             qPrintable(QString::number(lines)));
    // The steps run out inside the shared list of VORs that follows the
    // channel table and the one range header.
    const qint64 list = 128 + 5 * 5000 + 9 + 1;
    const QStringList shown = listLines(m_form->List1);
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0], QStringLiteral("bad.bgl  Proccessing!"));
    const QRegularExpressionMatch stopped =
        QRegularExpression(
            QRegularExpression::anchoredPattern(
                "bad\\.bgl  Stopped at byte ([0-9]+) \\(VOR entry\\): the same lists "
                "are read again and again; ([0-9]+) stations written\\."))
            .match(shown[1]);
    QVERIFY2(stopped.hasMatch(), qPrintable(shown[1]));
    const qint64 at = stopped.captured(1).toLongLong();
    QVERIFY2(at >= list && at < list + 100 * 44 && (at - list) % 44 == 0, qPrintable(shown[1]));
    QCOMPARE(stopped.captured(2).toLongLong(), lines);
    QCOMPARE(shown[2], QStringLiteral("End...  out.txt OverWrited."));
}

void TestHostileConversion::outputThatCannotBeCreatedIsReported_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("append");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a directory") << "folder" << false << "Filename refers to a directory";
    QTest::newRow("a directory, append") << "folder" << true << "Is a directory";
    QTest::newRow("in a directory without write permission")
        << "locked/out.txt" << false << "Permission denied";
}

void TestHostileConversion::outputThatCannotBeCreatedIsReported()
{
    QFETCH(QString, output);
    QFETCH(bool, append);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkdir("folder"));
    writeFile("folder/kept.txt", "kept\r\n");
    QVERIFY(QDir().mkdir("locked"));
    QVERIFY(QFile::setPermissions("locked", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (output.startsWith("locked/") && geteuid() == 0)
        QSKIP("root may write into a directory without write permission");
    writeFile("in.bgl", sceneryWith("ALPHA"));
    if (append)
        QTest::mouseClick(m_form->Option1, Qt::LeftButton);
    m_dialogs->openAnswers.push_back(QStringList{"in.bgl"});
    m_dialogs->saveAnswers.push_back(output);
    execute();

    QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save", "message"}));
    QCOMPARE(m_dialogs->calls[2].text, output + "\rCannot open this file for writing !\r" + reason);
    QCOMPARE(m_dialogs->calls[2].title, QStringLiteral("  Error"));
    QCOMPARE(m_dialogs->calls[2].cursor, Qt::ArrowCursor);
    QCOMPARE(m_form->List1->count(), 0);
    QCOMPARE(QDir("folder").entryList(QDir::Files), QStringList{"kept.txt"});
    QCOMPARE(readFile("folder/kept.txt"), QByteArray("kept\r\n"));
    QCOMPARE(QDir("locked").entryList(QDir::Files), QStringList());
}

// The output's name stands for one of the chosen scenery files, or for a file
// ending in ".bgl", through a link or as a second name of it: refused as a
// scenery file name would be, and asked again; the scenery file is untouched.
void TestHostileConversion::outputThatIsAScenerySecondNameIsRefused_data()
{
    QTest::addColumn<QString>("how"); // "symlink", "hardlink", "dangling"
    QTest::addColumn<bool>("append");
    QTest::newRow("link to an input, over write") << "symlink" << false;
    QTest::newRow("link to an input, append") << "symlink" << true;
    QTest::newRow("second name of an input, append") << "hardlink" << true;
    QTest::newRow("second name of an input, over write") << "hardlink" << false;
    QTest::newRow("link to a missing .bgl") << "dangling" << false;
    QTest::newRow("link to a missing .bgl, append") << "dangling" << true;
}

void TestHostileConversion::outputThatIsAScenerySecondNameIsRefused()
{
    QFETCH(QString, how);
    QFETCH(bool, append);
    const QByteArray scenery = sceneryWith("ALPHA");
    writeFile("a.bgl", scenery);
    if (how == QLatin1String("symlink"))
        QVERIFY(QFile::link("a.bgl", "out.txt"));
    else if (how == QLatin1String("hardlink"))
        QCOMPARE(::link("a.bgl", "out.txt"), 0);
    else
        QVERIFY(QFile::link("new.bgl", "out.txt"));
    if (append)
        QTest::mouseClick(m_form->Option1, Qt::LeftButton);
    m_dialogs->openAnswers.push_back(QStringList{"a.bgl"});
    m_dialogs->saveAnswers.push_back(QString("out.txt"));
    m_dialogs->saveAnswers.push_back(QString("good.txt"));
    execute();

    QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save", "message", "save"}));
    QCOMPARE(m_dialogs->calls[2].text, QStringLiteral("Cannot write to BGL file !"));
    QCOMPARE(readFile("a.bgl"), scenery);
    QVERIFY(!QFile::exists("new.bgl"));
    QCOMPARE(readFile("good.txt"), linesOf("ALPHA"));
}

// Another program cuts a scenery file shorter, or writes it anew at its size,
// right after the converter has opened it: its lines are taken back out of the
// output (also those already written past the first chunk), the list says so,
// and the end line does not count it.
void TestHostileConversion::fileChangedWhileReadIsTakenBackOut_data()
{
    QTest::addColumn<QString>("change"); // "cut" or "rewrite"
    QTest::addColumn<bool>("append");
    QTest::newRow("cut, over write") << "cut" << false;
    QTest::newRow("written anew, over write") << "rewrite" << false;
    QTest::newRow("cut, append") << "cut" << true;
    QTest::newRow("written anew, append") << "rewrite" << true;
}

void TestHostileConversion::fileChangedWhileReadIsTakenBackOut()
{
    QFETCH(QString, change);
    QFETCH(bool, append);
    // Lines enough to fill several chunks of the output.
    SceneryWriter w;
    w.beginVorIlsList(0);
    for (int i = 0; i < 80000; ++i)
        w.vor(w.lat(35.5125), w.lon(139.75), "BIG");
    w.end();
    writeFile("first.bgl", sceneryWith("FIRST"));
    writeFile("big.bgl", w.bytes);
    writeFile("last.bgl", sceneryWith("LAST"));
    writeFile("out.txt", "old\r\n");
    sceneryinput_testing::setOpenedHook([&](const QString& path) {
        if (!path.endsWith(QLatin1String("big.bgl")))
            return;
        QFile f(path);
        if (change == QLatin1String("cut")) {
            f.resize(w.bytes.size() / 2 + 3);
        } else if (f.open(QIODevice::ReadWrite)) {
            QByteArray other = w.bytes;
            f.write(other.replace("BIG", "OTH"));
        }
    });
    if (append)
        QTest::mouseClick(m_form->Option1, Qt::LeftButton);
    m_dialogs->openAnswers.push_back(QStringList{"first.bgl", "big.bgl", "last.bgl"});
    m_dialogs->saveAnswers.push_back(QString("out.txt"));
    execute();

    QCOMPARE(
        listLines(m_form->List1),
        (QStringList{"first.bgl  Proccessing!", "big.bgl  Proccessing!",
                     "big.bgl  Changed while it was read: not converted.", "last.bgl  Proccessing!",
                     QStringLiteral("End...  out.txt %1 without big.bgl: it changed while it "
                                    "was read.")
                         .arg(append ? "Appendded" : "OverWrited")}));
    QCOMPARE(readFile("out.txt"),
             (append ? QByteArray("old\r\n") : QByteArray()) + linesOf("FIRST") + linesOf("LAST"));
}

// A pipe, a socket or a device where a file is expected: refused with its
// reason, at once. An alarm ends the test program should an open wait.
void TestHostileConversion::pipesAndDevicesNeverHoldTheWindow_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("append");
    QTest::addColumn<QString>("said"); // the list line or the message's reason

    QTest::newRow("pipe as input")
        << "fifo.bgl"
        << "out.txt" << false << "fifo.bgl  Cannot be read: it is a pipe (FIFO), not a file";
    QTest::newRow("device as input")
        << "zero.bgl"
        << "out.txt" << false << "zero.bgl  Cannot be read: it is a device, not a file";
    QTest::newRow("socket as input")
        << "socket.bgl"
        << "out.txt" << false << "socket.bgl  Cannot be read: it is a socket, not a file";
    QTest::newRow("pipe nobody reads, over write")
        << "in.bgl"
        << "fifo" << false << "no program reads from this pipe";
    QTest::newRow("pipe nobody reads, append")
        << "in.bgl"
        << "fifo" << true << "no program reads from this pipe";
    QTest::newRow("socket as output") << "in.bgl"
                                      << "socket" << true << "it is a socket, not a file";
}

void TestHostileConversion::pipesAndDevicesNeverHoldTheWindow()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(bool, append);
    QFETCH(QString, said);
    writeFile("in.bgl", sceneryWith("ALPHA"));
    QCOMPARE(mkfifo("fifo.bgl", 0600), 0);
    QCOMPARE(mkfifo("fifo", 0600), 0);
    QVERIFY(QFile::link("/dev/zero", "zero.bgl"));
    int sockets[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        sockets[i] = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, i == 0 ? "socket.bgl" : "socket");
        QCOMPARE(bind(sockets[i], reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    if (append)
        QTest::mouseClick(m_form->Option1, Qt::LeftButton);
    m_dialogs->openAnswers.push_back(QStringList{input});
    m_dialogs->saveAnswers.push_back(output);
    alarm(20);
    execute();
    alarm(0);
    ::close(sockets[0]);
    ::close(sockets[1]);

    if (output == QLatin1String("out.txt")) {
        QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save"}));
        QCOMPARE(listLines(m_form->List1),
                 (QStringList{input + "  Proccessing!", said,
                              "End...  out.txt Not changed: no scenery file was converted."}));
    } else {
        QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save", "message"}));
        QCOMPARE(m_dialogs->calls[2].text,
                 output + "\rCannot open this file for writing !\r" + said);
        QCOMPARE(m_form->List1->count(), 0);
    }
}

// Where the folder takes no second file, over write writes the old file in
// place: a copy of its old bytes is kept in the cache folder first, and goes
// when the new lines are all in place or the old ones are put back. Where no
// copy can be kept, the file is not written over at all.
void TestHostileConversion::overwriteInPlaceKeepsABackup_data()
{
    QTest::addColumn<QString>("how"); // "ok", "write fails", "no backup"
    QTest::newRow("new lines in place") << "ok";
    QTest::newRow("write fails") << "write fails";
    QTest::newRow("no backup can be kept") << "no backup";
}

void TestHostileConversion::overwriteInPlaceKeepsABackup()
{
    QFETCH(QString, how);
    const QByteArray old = randomBytes(300000, 7);
    QVERIFY(QDir().mkdir("data"));
    writeFile("data/out.txt", old);
    writeFile("in.bgl", sceneryWith("ALPHA"));
    SceneryWriter w;
    w.beginVorIlsList(0);
    for (int i = 0; i < 40000; ++i)
        w.vor(w.lat(35.5125), w.lon(139.75), "BIG");
    w.end();
    writeFile("big.bgl", w.bytes);
    if (how == QLatin1String("no backup"))
        writeFile("cache", "a file where the cache folder would be");
    LockedFolder lock("data");
    if (!lock.locked())
        QSKIP("no folder can be kept from taking new files here");
    m_dialogs->openAnswers.push_back(QStringList{"in.bgl", "big.bgl"});
    m_dialogs->saveAnswers.push_back(QString("data/out.txt"));
    if (how == QLatin1String("write fails")) {
        const FileSizeLimit limit(400 * 1024);
        QVERIFY(limit.set());
        QTest::mouseClick(m_form->Command1, Qt::LeftButton);
    } else {
        execute();
    }

    const QStringList left = QDir("cache/kartovo").entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList());
    if (how == QLatin1String("ok")) {
        QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save"}));
        QCOMPARE(readFile("data/out.txt"),
                 "N0353045,E1394459,ALPHA,108.00\r\nS0353045,W0200000,ALPHA,345.5\r\n"
                     + QByteArray("N0353045,E1394459,BIG,108.00\r\n").repeated(40000));
        return;
    }
    QCOMPARE(m_dialogs->kinds(), (QStringList{"open", "save", "message"}));
    if (how == QLatin1String("no backup")) {
        QVERIFY2(m_dialogs->calls[2].text.startsWith(
                     "data/out.txt\rCannot open this file for writing !\rNo copy of its old "
                     "contents could be kept in "
                     + m_dir->filePath("cache/kartovo")),
                 qPrintable(m_dialogs->calls[2].text));
        QVERIFY(m_dialogs->calls[2].text.endsWith(": it is not written over."));
    }
    QCOMPARE(readFile("data/out.txt"), old);
}

// A run killed while it writes a file over in place leaves the copy of the
// file's former contents behind; the next start of the converter says where.
void TestHostileConversion::interruptedOverwriteIsReportedAtTheNextStart()
{
    const QByteArray old = randomBytes(200000, 9);
    QVERIFY(QDir().mkdir("data"));
    writeFile("data/out.txt", old);
    SceneryWriter w;
    w.beginVorIlsList(0);
    for (int i = 0; i < 40000; ++i)
        w.vor(w.lat(35.5125), w.lon(139.75), "NEW");
    w.end();
    LockedFolder lock("data");
    if (!lock.locked())
        QSKIP("no folder can be kept from taking new files here");
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Ends in the middle: a part of the new lines is in the file.
        SceneryTextOutput output(QStringLiteral("data/out.txt"));
        if (output.open(SceneryTextOutput::Mode::Overwrite) && output.writesInPlace())
            decodeSceneryFile(w.bytes, SceneryKind::Vor,
                              [&](const SceneryRecord& r) { output.writeLine(r); });
        _exit(output.writesInPlace() ? 0 : 3);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(readFile("data/out.txt").startsWith("N0353045,E1394459,NEW,108.00\r\n"));

    ScriptedDialogs dialogs;
    Form1 next(dialogs);
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QTRY_COMPARE(dialogs.kinds(), QStringList{"message"});
    const QStringList copies = QDir("cache/kartovo").entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(copies.size(), 2); // the copy and the note naming its file
    const QString copy = m_dir->filePath("cache/kartovo/" + copies[0]);
    QCOMPARE(dialogs.calls[0].text, "A conversion was interrupted; the former contents of "
                                        + m_dir->filePath("data/out.txt") + " are in " + copy);
    QCOMPARE(readFile(copy), old);
}

QTEST_MAIN(TestHostileConversion)
#include "test_hostile_conversion.moc"
