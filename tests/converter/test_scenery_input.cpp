// Reading a scenery file for the conversion: a plain file is mapped, and
// another program cutting it shorter or writing it while it is read neither
// stops the converter nor puts lines of that file into the output.

#include "converter/scenery_conversion.h"
#include "converter/scenery_line.h"
#include "scenery_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

Q_DECLARE_METATYPE(SceneryInput::Reading)

namespace {

const SceneryKinds ALL_KINDS =
    SceneryKind::Vor | SceneryKind::Ils | SceneryKind::Airport | SceneryKind::Ndb;

constexpr qint64 NDB_SIZE = 42;

// One NDB list of `count` stations, the first at listStart; the entries of
// station i begin at listStart + 42 i.
QByteArray ndbFile(int count, qint64* listStart)
{
    SceneryWriter w;
    w.beginNdbList();
    *listStart = w.size();
    for (int i = 0; i < count; ++i)
        w.ndb(std::int16_t(0x0300 + i % 0x100), std::uint8_t(i % 10), w.lat(i % 90), w.lon(i % 360),
              "N" + QByteArray::number(i));
    w.end();
    return w.bytes;
}

// The output lines of the first `count` stations of ndbFile().
QByteArray ndbLines(const QByteArray& file, int count)
{
    QByteArray lines;
    int written = 0;
    decodeSceneryFile(file, SceneryKind::Ndb, [&](const SceneryRecord& r) {
        if (written++ < count)
            appendSceneryLine(lines, r, "\r\n");
    });
    return lines;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

class TestSceneryInput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsTheFileBytes_data();
    void readsTheFileBytes();
    void largeMappedFileConvertsAsReadWhole();
    void fileChangedWhileMapped_data();
    void fileChangedWhileMapped();
    void notAFileIsRefused_data();
    void notAFileIsRefused();
    void wholeReadStopsAtItsBound();
    void busErrorGuardKeepsTheDisposition_data();
    void busErrorGuardKeepsTheDisposition();

private:
    SceneryFileResult convert(const SceneryInput& input);

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_first; // first.bgl, ten NDBs
};

void TestSceneryInput::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
    qint64 list = 0;
    m_first = ndbFile(10, &list);
    writeFile("first.bgl", m_first);
}

void TestSceneryInput::cleanup()
{
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

SceneryFileResult TestSceneryInput::convert(const SceneryInput& input)
{
    SceneryTextOutput output(QStringLiteral("out.txt"));
    if (!output.open(SceneryTextOutput::Mode::Overwrite))
        return {};
    const SceneryFileResult result = convertSceneryInput(input, ALL_KINDS, output);
    output.finish();
    return result;
}

void TestSceneryInput::readsTheFileBytes_data()
{
    QTest::addColumn<SceneryInput::Reading>("reading");
    QTest::addColumn<int>("stations");
    QTest::newRow("mapped") << SceneryInput::Reading::Mapped << 100;
    QTest::newRow("whole") << SceneryInput::Reading::Whole << 100;
    QTest::newRow("mapped, empty file") << SceneryInput::Reading::Mapped << -1;
}

void TestSceneryInput::readsTheFileBytes()
{
    QFETCH(SceneryInput::Reading, reading);
    QFETCH(int, stations);
    qint64 list = 0;
    const QByteArray bytes = stations < 0 ? QByteArray() : ndbFile(stations, &list);
    writeFile("in.bgl", bytes);
    const SceneryInput input = readSceneryInput("in.bgl", reading);
    QVERIFY(input.readable());
    QCOMPARE(input.data(), QByteArrayView(bytes));
    QVERIFY(!input.changedSinceOpened());

    const SceneryInput missing = readSceneryInput("missing.bgl", reading);
    QVERIFY(!missing.readable());
    QVERIFY(!missing.error().isEmpty());
    QVERIFY(missing.data().isEmpty());
}

// Far more stations than are written between two hand-backs of the pages
// read: every line is there as it is from the bytes read whole.
void TestSceneryInput::largeMappedFileConvertsAsReadWhole()
{
    qint64 list = 0;
    const QByteArray bytes = ndbFile(100000, &list);
    writeFile("in.bgl", bytes);
    const SceneryFileResult result = convert(readSceneryInput("in.bgl"));
    QCOMPARE(result.outcome, SceneryFileResult::Outcome::Converted);
    QCOMPARE(result.stations, qint64(100000));
    QCOMPARE(readFile("out.txt"), ndbLines(bytes, 100000));
}

// The file is cut, or written anew at its size, after it has been opened for
// the conversion and before it is read. Read whole, it is converted as it
// was; mapped, nothing read from it is kept, however far the read got.
void TestSceneryInput::fileChangedWhileMapped_data()
{
    QTest::addColumn<SceneryInput::Reading>("reading");
    QTest::addColumn<QString>("change"); // "cut at <offset>" or "rewrite"
    QTest::addColumn<bool>("kept");

    qint64 list = 0;
    ndbFile(1, &list);
    QTest::newRow("mapped, cut at a page boundary")
        << SceneryInput::Reading::Mapped << "cut 8192" << false;
    // Within a page the bytes past the new end read as zeros without an error.
    QTest::newRow("mapped, cut within a page at an entry")
        << SceneryInput::Reading::Mapped << "cut " + QString::number(list + 150 * NDB_SIZE)
        << false;
    QTest::newRow("mapped, cut to nothing") << SceneryInput::Reading::Mapped << "cut 0" << false;
    QTest::newRow("mapped, written anew at its size")
        << SceneryInput::Reading::Mapped << "rewrite" << false;
    QTest::newRow("whole, cut") << SceneryInput::Reading::Whole << "cut 8192" << true;
    QTest::newRow("whole, written anew") << SceneryInput::Reading::Whole << "rewrite" << true;
}

void TestSceneryInput::fileChangedWhileMapped()
{
    QFETCH(SceneryInput::Reading, reading);
    QFETCH(QString, change);
    QFETCH(bool, kept);
    qint64 list = 0;
    const QByteArray bytes = ndbFile(400, &list);
    QVERIFY(bytes.size() > 4 * 4096);
    writeFile("in.bgl", bytes);

    const SceneryInput input = readSceneryInput("in.bgl", reading);
    QVERIFY(input.readable());
    if (change == QLatin1String("rewrite")) {
        // Another file of the same size and other names, written over it.
        QByteArray other = bytes;
        other.replace("N1", "X1");
        QFile f("in.bgl");
        QVERIFY(f.open(QIODevice::ReadWrite));
        QCOMPARE(f.write(other), other.size());
    } else {
        QVERIFY(QFile::resize("in.bgl", change.mid(4).toLongLong()));
    }
    QByteArray outLines;
    SceneryTextOutput output(QStringLiteral("out.txt"));
    QVERIFY(output.open(SceneryTextOutput::Mode::Overwrite));
    // A file converted before it stays; only the changed file's lines go.
    const SceneryFileResult before =
        convertSceneryInput(readSceneryInput("first.bgl"), ALL_KINDS, output);
    const SceneryFileResult result = convertSceneryInput(input, ALL_KINDS, output);
    QVERIFY(output.finish());

    const QByteArray firstLines = ndbLines(m_first, 10);
    QCOMPARE(before.outcome, SceneryFileResult::Outcome::Converted);
    if (kept) {
        QCOMPARE(result.outcome, SceneryFileResult::Outcome::Converted);
        QCOMPARE(readFile("out.txt"), firstLines + ndbLines(bytes, 400));
    } else {
        QCOMPARE(result.outcome, SceneryFileResult::Outcome::Changed);
        QCOMPARE(readFile("out.txt"), firstLines);
        QCOMPARE(sceneryFileEndText(result),
                 QStringLiteral("  Changed while it was read: not converted."));
    }
}

// What is not a file is refused at once, without waiting for a pipe's writer,
// and a whole read stops at its bound.
void TestSceneryInput::notAFileIsRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");
    QTest::newRow("pipe") << "fifo.bgl"
                          << "it is a pipe (FIFO), not a file";
    QTest::newRow("device") << "/dev/zero"
                            << "it is a device, not a file";
    QTest::newRow("socket") << "socket.bgl"
                            << "it is a socket, not a file";
}

void TestSceneryInput::notAFileIsRefused()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    QCOMPARE(mkfifo("fifo.bgl", 0600), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "socket.bgl");
    QCOMPARE(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A read that would wait for ever stops the test program instead.
    alarm(10);
    const SceneryInput input = readSceneryInput(path);
    alarm(0);
    ::close(listener);
    QVERIFY(!input.readable());
    QCOMPARE(input.error(), error);
}

void TestSceneryInput::wholeReadStopsAtItsBound()
{
    writeFile("in.bgl", QByteArray(5000, 'x'));
    QVERIFY(readSceneryInput("in.bgl", SceneryInput::Reading::Whole, 5000).readable());
    const SceneryInput input = readSceneryInput("in.bgl", SceneryInput::Reading::Whole, 4999);
    QVERIFY(!input.readable());
    QCOMPARE(input.error(),
             QStringLiteral("it holds more than 4999 bytes, more than is read of a file"));
}

// The bus-error guard is in place only while a file is mapped, lets an
// inherited "ignore" stand against a bus error sent by another program, and
// then puts back exactly what it found.
void TestSceneryInput::busErrorGuardKeepsTheDisposition_data()
{
    QTest::addColumn<int>("found"); // 0 ignore, 1 a handler of its own, 2 the default
    QTest::newRow("ignore") << 0;
    QTest::newRow("a handler") << 1;
    QTest::newRow("the default") << 2;
}

namespace {
volatile sig_atomic_t g_ownHandlerCalls = 0;
void ownHandler(int)
{
    g_ownHandlerCalls = g_ownHandlerCalls + 1;
}
} // namespace

void TestSceneryInput::busErrorGuardKeepsTheDisposition()
{
    QFETCH(int, found);
    struct sigaction saved = {};
    sigaction(SIGBUS, nullptr, &saved);
    struct sigaction given = {};
    given.sa_handler = found == 0 ? SIG_IGN : found == 1 ? ownHandler : SIG_DFL;
    given.sa_flags = found == 1 ? SA_RESTART : 0;
    sigemptyset(&given.sa_mask);
    sigaddset(&given.sa_mask, SIGUSR2);
    QCOMPARE(sigaction(SIGBUS, &given, nullptr), 0);
    g_ownHandlerCalls = 0;
    {
        const SceneryInput input = readSceneryInput("first.bgl");
        QVERIFY(input.readable());
        if (found != 2) {
            // Sent, not met at a page: the process goes on.
            QCOMPARE(raise(SIGBUS), 0);
            QCOMPARE(int(g_ownHandlerCalls), found == 1 ? 1 : 0);
        }
    }
    struct sigaction after = {};
    sigaction(SIGBUS, nullptr, &after);
    sigaction(SIGBUS, &saved, nullptr);
    QVERIFY(after.sa_handler == given.sa_handler);
    // The C library adds a flag of its own to every handler it installs.
    QCOMPARE(after.sa_flags & ~0x04000000, given.sa_flags);
    QCOMPARE(sigismember(&after.sa_mask, SIGUSR2), 1);
}

QTEST_APPLESS_MAIN(TestSceneryInput)
#include "test_scenery_input.moc"
