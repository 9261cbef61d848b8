// The navigation-math library missing, or lacking a routine, met through the
// real windows: the user confirms an origin, the program shows a message that
// names what is missing and ends. Ending the program cannot happen inside a
// test, so each case runs this test program again as a child process, which
// takes the program's own way out; the child's dialogs write the messages to
// a file for the parent to read.

#include "entry/axisinput.h"
#include "navdata/picklist.h"
#include "render/navmathlibrary.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/dialogs.h"
#include "shell/lifecycle.h"
#include "shell/navimap.h"
#include "shell/windowregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

namespace {

// Set for the child: the library directory it is to use, the file its
// messages go to, and the window through which the origin is confirmed.
constexpr char LIBRARY_DIR[] = "KARTOVO_TEST_LIBRARY_DIR";
constexpr char MESSAGE_FILE[] = "KARTOVO_TEST_MESSAGE_FILE";
constexpr char CONFIRM_BY[] = "KARTOVO_TEST_CONFIRM_BY";

// The child's exit code when the click came back instead of ending it.
constexpr int CLICK_RETURNED = 42;

// Message boxes of the child: each text goes to the message file at once,
// so that it is there when the program ends right after.
class MessageFileDialogs final : public Dialogs
{
public:
    explicit MessageFileDialogs(QString path)
        : m_path(std::move(path))
    {
        setDialogs(this);
    }
    ~MessageFileDialogs() override { setDialogs(nullptr); }

    QString openFile(QWidget*) override { return {}; }
    void printerSetup(QWidget*, QPrinter&) override {}
    QString saveChartFile(QWidget*) override { return {}; }
    void message(QWidget*, const QString& text, const QString&) override
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(text.toUtf8() + '\0');
    }

private:
    QString m_path;
};

void press(QPushButton* button)
{
    ActivationDispatcher::instance().activate(*button->window());
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestHostileLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ActivationDispatcher::instance().install(); }

    void missingMathIsReportedAndEndsTheProgram_data();
    void missingMathIsReportedAndEndsTheProgram();

    // The child's part; skipped when the test runs on its own.
    void child();
};

void TestHostileLibrary::missingMathIsReportedAndEndsTheProgram_data()
{
    QTest::addColumn<QString>("libraryDir"); // below the program's directory; empty: a new one
    QTest::addColumn<int>("cutTo");          // > 0: a copy of the real library cut to this size
    QTest::addColumn<QString>("confirmBy");
    QTest::addColumn<QString>("message"); // how it starts; %1: the library's full path

    // The platform's reason follows.
    QTest::newRow("no library, Coordinate OK")
        << QString() << 0 << "axisinput"
        << "The navigation-math library %1 cannot be loaded:\n";
    QTest::newRow("library without calc_vector, Set to Origin point")
        << "lacking" << 0 << "airportlist"
        << "The routine calc_vector is missing from the navigation-math library %1.";
    // The loader would meet a bus error mapping the segments the file lacks.
    for (const int size : {1000, 4000, 12000})
        QTest::addRow("library cut to %d bytes", size)
            << QString() << size << "axisinput"
            << "The navigation-math library %1 cannot be loaded:\nthe file is damaged: a "
               "segment runs past its end";
}

void TestHostileLibrary::missingMathIsReportedAndEndsTheProgram()
{
    QFETCH(QString, libraryDir);
    QFETCH(int, cutTo);
    QFETCH(QString, confirmBy);
    QFETCH(QString, message);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString directory =
        libraryDir.isEmpty() ? scratch.path()
                             : QDir(QCoreApplication::applicationDirPath()).filePath(libraryDir);
    const QString library = QDir(directory).absoluteFilePath(QStringLiteral("libkartovo.so"));
    const QString messages = scratch.filePath(QStringLiteral("messages"));
    if (cutTo > 0) {
        QFile real(QDir(QCoreApplication::applicationDirPath()).filePath("libkartovo.so"));
        QVERIFY(real.open(QIODevice::ReadOnly));
        QFile cut(library);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        QCOMPARE(cut.write(real.read(cutTo)), qint64(cutTo));
    }

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(LIBRARY_DIR, directory);
    environment.insert(MESSAGE_FILE, messages);
    environment.insert(CONFIRM_BY, confirmBy);
    // The program ends with its windows still open: what they hold is not a leak.
    const QString sanitizerOptions = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizerOptions.isEmpty()
                           ? QStringLiteral("detect_leaks=0")
                           : sanitizerOptions + QStringLiteral(":detect_leaks=0"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("child")});
    QVERIFY(child.waitForFinished(120000));

    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), EXIT_FAILURE);
    QFile written(messages);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> shown = written.readAll().split('\0');
    QCOMPARE(shown.size(), 2); // one message, and nothing after its end
    QVERIFY2(QString::fromUtf8(shown[0]).startsWith(message.arg(library)), shown[0].constData());
}

void TestHostileLibrary::child()
{
    const QString directory = qEnvironmentVariable(LIBRARY_DIR);
    if (directory.isEmpty())
        QSKIP("run by missingMathIsReportedAndEndsTheProgram");
    const QTemporaryDir current;
    QDir::setCurrent(current.path());
    MessageFileDialogs dialogs(qEnvironmentVariable(MESSAGE_FILE));
    navmathlibrary_testing::setDirectory(directory);

    navimap& bar = window<navimap>();
    showWindow(bar);
    startUp();
    if (qEnvironmentVariable(CONFIRM_BY) == QLatin1String("axisinput")) {
        press(bar.Caxisinput);
        press(window<axisinput>().cchange);
    } else {
        airportlist& list = window<airportlist>();
        list.appendToAll({{"ALPHA", "35", "139"}});
        moveAllToPicked(list);
        list.List2[0]->setSelectedIndex(0);
        showWindow(list);
        press(list.Command3);
    }
    std::_Exit(CLICK_RETURNED);
}

QTEST_MAIN(TestHostileLibrary)
#include "test_hostile_library.moc"
