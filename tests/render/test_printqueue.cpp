// Print on a real print queue: a print server of the test's own (its
// configuration, spool and logs in a temporary folder, its own port, reached
// through CUPS_SERVER) with a PDF-writing queue as the default printer. Print
// sends one job that holds the whole chart, the page comes from that
// printer, and a queue that is stopped or takes no jobs gives a message, not
// a silent success. Skips, saying why, where the server cannot start.

#include "chartrun.h"
#include "navdata/picklist.h"
#include "render/projectiontable.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/lifecycle.h"
#include "shell/navimap.h"
#include "shell/printer.h"
#include "shell/windowregistry.h"
#include "tests/shell/fakedialogs.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString QUEUE = QStringLiteral("kartovo-test-pdf");
const QString CUPSD = QStringLiteral("/usr/sbin/cupsd");
const QString PPD = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString BACKEND = QStringLiteral("/usr/lib/cups/backend/cups-pdf");

// The queue's A4 page leaves 15 mm all round, more than the program's own
// 10 mm: a page measured from that printer is 180 x 267 mm.
constexpr double MARGIN_MM = 15;
constexpr double MARGIN_PT = MARGIN_MM * 72 / 25.4;

int freePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

bool accepts(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool done =
        fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return done;
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(text), text.size());
}

// Runs a program of the print system (or of poppler) to its end, within
// seconds; what it wrote, or nothing when it failed.
std::optional<QByteArray> run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(u' ')),
                 p.readAllStandardError().constData());
        return std::nullopt;
    }
    return p.readAllStandardOutput();
}

// The first page at 100 dpi, in grey.
QImage inkOf(const QString& pdf)
{
    const std::optional<QByteArray> png =
        run(QStringLiteral("pdftoppm"), {"-r", "100", "-gray", "-png", "-singlefile", pdf});
    return png ? QImage::fromData(*png) : QImage();
}

void press(QPushButton* button)
{
    ActivationDispatcher::instance().activate(window<navimap>());
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestPrintQueue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void printSendsOneJobWithTheWholeChart();
    void queueThatDoesNotPrintIsReported_data();
    void queueThatDoesNotPrintIsReported();

private:
    bool admin(const QStringList& arguments);
    QStringList jobs(const QString& which);
    QString waitForPdf(const QString& title);

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_pdfFolder; // where the queue writes its pages: the user's own PDF folder
    std::unique_ptr<FakeDialogs> m_dialogs;
};

bool TestPrintQueue::admin(const QStringList& arguments)
{
    return run(QStringLiteral("/usr/sbin/lpadmin"), arguments).has_value();
}

QStringList TestPrintQueue::jobs(const QString& which)
{
    const std::optional<QByteArray> out =
        run(QStringLiteral("lpstat"), {QStringLiteral("-W"), which, QStringLiteral("-o"), QUEUE});
    QStringList lines;
    if (out)
        for (const QByteArray& line : out->split('\n'))
            if (!line.trimmed().isEmpty())
                lines << QString::fromUtf8(line);
    return lines;
}

void TestPrintQueue::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const QString& needed : {CUPSD, PPD, BACKEND})
        if (!QFile::exists(needed))
            QSKIP(
                qPrintable(needed + " is not installed (packages cups, printer-driver-cups-pdf)"));
    if (geteuid() != 0)
        QSKIP("the PDF queue's backend runs only for root, and this test is not run as root");
    if (QStandardPaths::findExecutable("lpstat").isEmpty()
        || QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("lpstat or pdftotext is not installed");

    // The server drops to its own user for the filters: the folders must be
    // open to it.
    const QString root = m_dir.path();
    QFile::setPermissions(root, QFile::Permissions(0x7755));
    for (const char* sub : {"etc", "etc/ppd", "spool", "cache", "state", "tmp", "log"})
        QVERIFY(QDir(root).mkpath(QLatin1String(sub)));
    for (const char* sub : {"etc", "spool", "cache", "state", "log"})
        QFile::setPermissions(root + u'/' + QLatin1String(sub), QFile::Permissions(0x7755));
    QFile::setPermissions(root + "/tmp", QFile::Permissions(0x7777));
    const int port = freePort();
    QVERIFY(port > 0);
    writeText(root + "/cupsd.conf", QStringLiteral("Listen 127.0.0.1:%1\n"
                                                   "ServerName 127.0.0.1\n"
                                                   "LogLevel warn\n"
                                                   "Browsing No\n"
                                                   "WebInterface No\n"
                                                   "DefaultAuthType None\n"
                                                   "<Location />\n  Order allow,deny\n"
                                                   "  Allow all\n</Location>\n"
                                                   "<Policy default>\n  <Limit All>\n"
                                                   "    Order deny,allow\n    Allow all\n"
                                                   "  </Limit>\n</Policy>\n")
                                        .arg(port)
                                        .toUtf8());
    writeText(root + "/cups-files.conf", QStringLiteral("ServerRoot %1/etc\n"
                                                        "RequestRoot %1/spool\n"
                                                        "CacheDir %1/cache\n"
                                                        "StateDir %1/state\n"
                                                        "TempDir %1/tmp\n"
                                                        "AccessLog %1/log/access_log\n"
                                                        "ErrorLog %1/log/error_log\n"
                                                        "PageLog %1/log/page_log\n"
                                                        "Printcap %1/etc/printcap\n")
                                             .arg(root)
                                             .toUtf8());
    // The queue's description with wider margins on A4.
    QFile ppd(PPD);
    QVERIFY(ppd.open(QIODevice::ReadOnly));
    QByteArray description = ppd.readAll();
    const QByteArray a4 = "*ImageableArea A4/A4: \"0 0 595 842\"";
    QVERIFY(description.contains(a4));
    description.replace(a4, QStringLiteral("*ImageableArea A4/A4: \"%1 %1 %2 %3\"")
                                .arg(MARGIN_PT, 0, 'f', 2)
                                .arg(595 - MARGIN_PT, 0, 'f', 2)
                                .arg(842 - MARGIN_PT, 0, 'f', 2)
                                .toUtf8());
    writeText(root + "/queue.ppd", description);

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.start(CUPSD, {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    QElapsedTimer waited;
    waited.start();
    while (!accepts(port) && waited.elapsed() < 10000 && m_cupsd.state() != QProcess::NotRunning)
        QTest::qWait(50);
    if (!accepts(port)) {
        QFile log(root + "/log/error_log");
        log.open(QIODevice::ReadOnly);
        const QByteArray why = m_cupsd.readAll() + log.readAll();
        QSKIP(qPrintable("cupsd cannot start here: " + QString::fromLocal8Bit(why.trimmed())));
    }
    // Before the program first asks for printers.
    qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(port).toUtf8());
    QVERIFY(admin({"-p", QUEUE, "-E", "-v", "cups-pdf:/", "-P", root + "/queue.ppd"}));
    QVERIFY(admin({"-d", QUEUE}));
    m_pdfFolder = QDir::home().filePath(QStringLiteral("PDF"));
    QVERIFY(QDir::setCurrent(m_dir.path()));
    ActivationDispatcher::instance().install();
}

void TestPrintQueue::cleanupTestCase()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(5000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
}

void TestPrintQueue::init()
{
    restartChartProgram();
    pickHanedaAndSpens();
    m_dialogs = std::make_unique<FakeDialogs>();
    // A title of this run's own names the queue's file.
    printer().setDocName(QStringLiteral("kartovo-queue-test-%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
}

void TestPrintQueue::cleanup()
{
    m_dialogs.reset();
    admin({"-p", QUEUE, "-E"}); // started and taking jobs again
    run(QStringLiteral("cancel"), {QStringLiteral("-a"), QUEUE});
}

// The file the queue made of the job titled so, once it is complete.
QString TestPrintQueue::waitForPdf(const QString& title)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000) {
        if (jobs(QStringLiteral("not-completed")).isEmpty()) {
            const QStringList made =
                QDir(m_pdfFolder)
                    .entryList({title + QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
            if (!made.isEmpty())
                return QDir(m_pdfFolder).filePath(made.first());
        }
        QTest::qWait(100);
    }
    return {};
}

void TestPrintQueue::printSendsOneJobWithTheWholeChart()
{
    QCOMPARE(printer().outputFormat(), QPrinter::NativeFormat);
    QCOMPARE(printer().printerName(), QUEUE);
    const QString title = printer().docName();
    press(window<navimap>().Cdrawprinter);

    // No word: the page went to the printer.
    QCOMPARE(m_dialogs->messages.size(), 0);
    // The page as measured from that printer: A4 less its 15 mm.
    QCOMPARE(qRound(chartState.page.widthMm * 10), qRound((210 - 2 * MARGIN_MM) * 10));
    QCOMPARE(qRound(chartState.page.heightMm * 10), qRound((297 - 2 * MARGIN_MM) * 10));

    const QString pdf = waitForPdf(title);
    QVERIFY2(!pdf.isEmpty(), "the queue made no file of the job within 30 s");
    const auto removePdf = qScopeGuard([&] { QFile::remove(pdf); });
    QCOMPARE(jobs(QStringLiteral("completed")).size(), 1);
    const std::optional<QByteArray> info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info);
    QVERIFY2(QString::fromUtf8(*info).contains(
                 QRegularExpression("^Pages: +1$", QRegularExpression::MultilineOption)),
             info->constData());
    // The same chart written to a file through the printer's own page: the
    // queue's page shows what it shows, labels and all.
    printer().setOutputFormat(QPrinter::PdfFormat);
    const QString local = m_dir.filePath(QStringLiteral("local.pdf"));
    printer().setOutputFileName(local);
    press(window<navimap>().Cdrawprinter);
    QCOMPARE(m_dialogs->messages.size(), 1);
    const std::optional<QByteArray> text = run(QStringLiteral("pdftotext"), {local, "-"});
    QVERIFY(text);
    for (const char* label : {"Haneda", "HND", "SPENS", " km"})
        QVERIFY2(text->contains(label), text->constData());

    const QImage queued = inkOf(pdf);
    const QImage written = inkOf(local);
    QVERIFY(!queued.isNull() && queued.size() == written.size());
    // Dark pixels of either page with none of the other near them (the two
    // renderings smooth edges each their own way).
    const auto dark = [](const QImage& image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height()
               && qGray(image.pixel(x, y)) < 200;
    };
    const auto darkNear = [&](const QImage& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dark(image, x + dx, y + dy))
                    return true;
        return false;
    };
    qint64 ink = 0, differing = 0;
    QRect inkBox;
    for (int y = 0; y < queued.height(); ++y)
        for (int x = 0; x < queued.width(); ++x) {
            const bool a = dark(queued, x, y);
            ink += a;
            differing +=
                (a && !darkNear(written, x, y)) || (dark(written, x, y) && !darkNear(queued, x, y));
            if (a)
                inkBox |= QRect(x, y, 1, 1);
        }
    QVERIFY2(ink > 2000 && differing * 100 < ink,
             qPrintable(QStringLiteral("%1 of %2 dark pixels differ").arg(differing).arg(ink)));

    // The frame: what is drawn stands inside the printable area and reaches
    // its top and bottom edges (the chart fills the page's height).
    const double pxPerMm = queued.width() / 210.0;
    const QRectF area(MARGIN_MM * pxPerMm, MARGIN_MM * pxPerMm, (210 - 2 * MARGIN_MM) * pxPerMm,
                      (297 - 2 * MARGIN_MM) * pxPerMm);
    const QString shownInk = QStringLiteral("%1,%2 %3x%4")
                                 .arg(inkBox.x())
                                 .arg(inkBox.y())
                                 .arg(inkBox.width())
                                 .arg(inkBox.height());
    QVERIFY2(area.adjusted(-2, -2, 2, 2).contains(QRectF(inkBox)), qPrintable(shownInk));
    QVERIFY2(qAbs(inkBox.top() - area.top()) <= 3 && qAbs(inkBox.bottom() - area.bottom()) <= 3,
             qPrintable(shownInk));
}

// A stopped queue keeps the job until it is started again; one that takes no
// jobs gets none. Either is said.
void TestPrintQueue::queueThatDoesNotPrintIsReported_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("waiting"); // jobs left in the queue
    QTest::newRow("stopped") << "cupsdisable"
                             << "The printer " + QUEUE
                                    + " is stopped: the chart waits in its queue until the "
                                      "printer is started again."
                             << 1;
    QTest::newRow("takes no jobs")
        << "cupsreject"
        << "The chart was not printed: the printer " + QUEUE + " does not take jobs now" << 0;
}

void TestPrintQueue::queueThatDoesNotPrintIsReported()
{
    QFETCH(QString, command);
    QFETCH(QString, message);
    QFETCH(int, waiting);
    QVERIFY(run(QStandardPaths::findExecutable(command, {"/usr/sbin", "/usr/bin"}), {QUEUE}));
    press(window<navimap>().Cdrawprinter);

    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages[0].text.startsWith(message),
             qPrintable(m_dialogs->messages[0].text));
    QCOMPARE(jobs(QStringLiteral("not-completed")).size(), waiting);
}

QTEST_MAIN(TestPrintQueue)
#include "test_printqueue.moc"
