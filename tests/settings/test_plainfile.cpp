// Plain files where a file is expected: what is not one is refused at once,
// and a copy by ranges keeps a huge sparse file's holes, its bytes at their
// places, and its memory to a few megabytes.

#include "settings/plainfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Tests two things on real files in a scratch directory: opening a path for reading only if it is
// a plain file, and copying a byte range without filling its holes. Each test runs with that
// directory as the current one, so the short relative names in the tests and data rows land there.
// The copy tests build sparse files with positioned writes, copy a range, then check length, disk
// use and the bytes at the edges of the data.
constexpr qint64 GIB = qint64(1) << 30;

// Writing past the end leaves a hole before the new bytes, which is how the sparse files are made.
// A failed QCOMPARE here returns from this helper only; the calling test runs on, though it is
// marked as failed.
void putAt(int fd, qint64 offset, const QByteArray& bytes)
{
    QCOMPARE(::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), off_t(offset)),
             ssize_t(bytes.size()));
}

// The result is shorter than asked where the file ends, and empty when the read fails, so
// comparing it also checks where the file stops.
QByteArray getAt(int fd, qint64 offset, qsizetype size)
{
    QByteArray bytes(size, '\0');
    const ssize_t n = ::pread(fd, bytes.data(), std::size_t(size), off_t(offset));
    bytes.resize(std::max<ssize_t>(n, 0));
    return bytes;
}

// This is a high-water mark that never falls, in KiB on Linux. The difference of two calls shows
// only growth beyond the earlier peak.
qint64 peakMemoryKib()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class TestPlainFile : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }
    void cleanup()
    {
        // Step out of the scratch directory before it is deleted, so that the process is not left
        // in a removed one.
        QDir::setCurrent(QDir::tempPath());
        m_dir.reset();
    }

    void whatIsNotAPlainFileIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error"); // empty: opened
        QTest::newRow("plain file") << "plain" << QString();
        QTest::newRow("pipe") << "fifo"
                              << "it is a pipe (FIFO), not a file";
        QTest::newRow("socket") << "socket"
                                << "it is a socket, not a file";
        QTest::newRow("device") << "/dev/null"
                                << "it is a device, not a file";
        // The link is made to /dev/zero, so the refusal must come from what the link points to.
        QTest::newRow("link to a device") << "zero"
                                          << "it is a device, not a file";
        QTest::newRow("directory") << "folder"
                                   << "it is a directory";
        QTest::newRow("missing") << "missing"
                                 << "No such file or directory";
    }

    void whatIsNotAPlainFileIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        QFile plain("plain");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("abc");
        plain.close();
        QCOMPARE(mkfifo("fifo", 0600), 0);
        QVERIFY(QDir().mkdir("folder"));
        QVERIFY(QFile::link("/dev/zero", "zero"));
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // A socket address holds only a short path, about a hundred bytes; the relative name fits
        // however long the scratch directory's path is.
        std::strcpy(address.sun_path, "socket");
        // Binding is what creates the socket's entry in the directory.
        QCOMPARE(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // An open that waits ends the test program instead.
        alarm(10);
        const PlainFileForReading file(path);
        // The open came back in time, so the pending alarm is cancelled before it can end a later
        // test.
        alarm(0);
        ::close(listener);
        QCOMPARE(file.error(), error);
        QCOMPARE(file.isOpen(), error.isEmpty());
        QCOMPARE(file.missing(), path == QLatin1String("missing"));
        if (file.isOpen())
            QCOMPARE(file.size(), qint64(3));
    }

    // A file of a gigabyte that is nearly all hole: its bytes are copied to
    // their places (shifted where asked), the holes stay holes, and neither
    // memory nor disk grows with its size.
    void copyKeepsHoles_data()
    {
        QTest::addColumn<qint64>("fromOffset");
        QTest::addColumn<qint64>("toOffset");
        QTest::newRow("same place") << qint64(194) << qint64(194);
        QTest::newRow("moved up") << qint64(200) << qint64(194);
        // Shifts the data by 4103 - 194 = 3909 bytes, which is no multiple of a usual block size,
        // so source and target blocks do not line up.
        QTest::newRow("moved down") << qint64(194) << qint64(4096 + 7);
    }

    void copyKeepsHoles()
    {
        QFETCH(qint64, fromOffset);
        QFETCH(qint64, toOffset);
        const int from = ::open("big", O_RDWR | O_CREAT | O_TRUNC, 0600);
        QVERIFY(from >= 0);
        // The 'r' bytes lie before the range and must not turn up in the copy; the 'n' bytes put
        // into the target below must survive it.
        putAt(from, 0, QByteArray(fromOffset, 'r'));
        putAt(from, fromOffset, "FIRST");
        putAt(from, GIB / 2 + 3, "MIDDLE");
        // These four bytes end exactly at one gigabyte, which fixes the source's length.
        putAt(from, GIB - 4, "PEER");
        const int to = ::open("copy", O_RDWR | O_CREAT | O_TRUNC, 0600);
        QVERIFY(to >= 0);
        putAt(to, 0, QByteArray(toOffset, 'n'));

        const qint64 memoryBefore = peakMemoryKib();
        QString error;
        QVERIFY2(copyRangeKeepingHoles(from, fromOffset, to, toOffset, GIB - fromOffset, &error),
                 qPrintable(error));
        QVERIFY2(peakMemoryKib() - memoryBefore < 8 * 1024,
                 qPrintable(QString::number(peakMemoryKib() - memoryBefore)));

        const qint64 shift = toOffset - fromOffset;
        struct stat info = {};
        QCOMPARE(fstat(to, &info), 0);
        // The target ends at toOffset plus the range's length, GIB - fromOffset. For "moved up"
        // the shift is 194 - 200 = -6, so the copy is six bytes shorter than the source.
        QCOMPARE(qint64(info.st_size), GIB + shift);
        // st_blocks counts units of 512 bytes whatever the file system's block size, so this is
        // the space really used.
        QVERIFY2(qint64(info.st_blocks) * 512 < 4 * 1024 * 1024,
                 qPrintable(QString::number(qint64(info.st_blocks) * 512)));
        QCOMPARE(getAt(to, 0, toOffset), QByteArray(toOffset, 'n'));
        QCOMPARE(getAt(to, toOffset, 6), QByteArray("FIRST\0", 6));
        // One byte is read on each side of the six, so a copy that is off by one or spills into
        // the hole fails.
        QCOMPARE(getAt(to, GIB / 2 + 3 + shift - 1, 8), QByteArray("\0MIDDLE\0", 8));
        // Eight bytes are asked for but four come back, which shows that nothing follows the data.
        QCOMPARE(getAt(to, GIB - 4 + shift, 8), QByteArray("PEER"));
        ::close(from);
        ::close(to);
    }

    // A file whose end is a hole is made as long as the range.
    void copyOfAnEndingHoleGivesTheLength()
    {
        const int from = ::open("holes", O_RDWR | O_CREAT | O_TRUNC, 0600);
        QVERIFY(from >= 0);
        putAt(from, 0, "ab");
        QCOMPARE(ftruncate(from, 1 << 24), 0);
        const int to = ::open("copy", O_RDWR | O_CREAT | O_TRUNC, 0600);
        QString error;
        // Starting at 1 leaves out the 'a': only 'b' is data, and the other 16777214 bytes of the
        // range are hole.
        QVERIFY(copyRangeKeepingHoles(from, 1, to, 0, (1 << 24) - 1, &error));
        struct stat info = {};
        QCOMPARE(fstat(to, &info), 0);
        QCOMPARE(qint64(info.st_size), qint64((1 << 24) - 1));
        QCOMPARE(getAt(to, 0, 2), QByteArray("b\0", 2));
        ::close(from);
        ::close(to);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_APPLESS_MAIN(TestPlainFile)
#include "test_plainfile.moc"
