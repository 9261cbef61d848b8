// The installed programs: cmake --install into a scratch DESTDIR gives the
// layout the menu entries and the package rely on, and the installed kartovo,
// started offscreen through its link in bin/, loads the navigation-math library
// from its own directory there and from nowhere else. A probe preloaded into
// the programs (probe.cpp) presses the buttons and reports.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

namespace {

const QString PREFIX = QStringLiteral("/usr");

struct Run
{
    int exitCode = -1;
    QMap<QString, QStringList> report; // key, values in their order
};

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void layout();
    void desktopEntriesValidate();
    void chartProgramLoadsTheInstalledLibrary();
    void chartProgramWithoutItsLibraryLooksNowhereElse();
    void converterStarts();

private:
    QString installed(const QString& path) const { return m_root->path() + PREFIX + path; }
    // Starts an installed program through its link in bin/, in a fresh
    // current directory that also holds a libkartovo.so, with
    // LD_LIBRARY_PATH on that directory: the program must take neither.
    Run start(const QString& program, const QString& strayLibrary);

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<QTemporaryDir> m_current;
};

void TestInstall::initTestCase()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), m_root->path());
    install.setProcessEnvironment(environment);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(KARTOVO_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(KARTOVO_BINARY_DIR),
                   QStringLiteral("--prefix"), PREFIX});
    QVERIFY(install.waitForFinished(120000));
    const QByteArray output = install.readAll();
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             output.constData());
}

void TestInstall::layout()
{
    for (const char* program : {"kartovo", "scenconv"}) {
        const QFileInfo link(installed(QStringLiteral("/bin/") + QLatin1String(program)));
        QVERIFY2(link.isSymLink(), qPrintable(link.filePath()));
        QCOMPARE(link.symLinkTarget(),
                 installed(QStringLiteral("/lib/kartovo/") + QLatin1String(program)));
        // Relative, so that it holds wherever the tree is put.
        QVERIFY(std::filesystem::read_symlink(link.filePath().toStdString()).is_relative());
        QVERIFY(QFileInfo(link.symLinkTarget()).isExecutable());
    }
    QVERIFY(QFileInfo::exists(installed(QStringLiteral("/lib/kartovo/libkartovo.so"))));
    QCOMPARE(QDir(installed(QStringLiteral("/lib/kartovo")))
                 .entryList(QDir::Files | QDir::System, QDir::Name),
             QStringList({QStringLiteral("kartovo"), QStringLiteral("libkartovo-svg.so"),
                          QStringLiteral("libkartovo.so"), QStringLiteral("scenconv")}));
    for (const char* file :
         {"/share/applications/kartovo.desktop", "/share/applications/scenconv.desktop",
          "/share/icons/hicolor/scalable/apps/kartovo.svg",
          "/share/icons/hicolor/scalable/apps/kartovo-scenconv.svg"})
        QVERIFY2(QFileInfo::exists(installed(QLatin1String(file))), file);
    QVERIFY(QFileInfo::exists(installed(QStringLiteral("/share/doc/kartovo/copyright"))));
    for (const char* data : {"airports.txt", "airports.csv", "sample.bgl", "basemap.kbm"}) {
        QFile shipped(QDir(QStringLiteral(KARTOVO_DATA_DIR)).filePath(QLatin1String(data)));
        QFile copy(installed(QStringLiteral("/share/kartovo/") + QLatin1String(data)));
        QVERIFY(shipped.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        QVERIFY2(shipped.readAll() == copy.readAll(), data);
    }
}

void TestInstall::desktopEntriesValidate()
{
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
    for (const char* entry : {"kartovo", "scenconv"}) {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(
            validator,
            {installed(
                QStringLiteral("/share/applications/%1.desktop").arg(QLatin1String(entry)))});
        QVERIFY(validate.waitForFinished(30000));
        const QByteArray output = validate.readAll();
        QVERIFY2(validate.exitCode() == 0 && output.isEmpty(), output.constData());
    }
}

Run TestInstall::start(const QString& program, const QString& strayLibrary)
{
    m_current = std::make_unique<QTemporaryDir>();
    const QString current = m_current->path();
    const QString reportFile = QDir(current).filePath(QStringLiteral("probe-report"));
    Run run;
    if (!QFile::copy(strayLibrary, QDir(current).filePath(QStringLiteral("libkartovo.so")))) {
        qWarning("cannot copy %s", qPrintable(strayLibrary));
        return run;
    }

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KARTOVO_PROBE));
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), current);
    environment.insert(QStringLiteral("KARTOVO_PROBE_REPORT"), reportFile);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Under the sanitizers: the probe is preloaded ahead of their run-time, and
    // a program that ends itself over a missing library leaves its windows.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':'))
                           + QStringLiteral("verify_asan_link_order=0:detect_leaks=0"));
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(current);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(installed(QStringLiteral("/bin/") + program), {});
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return run;
    }
    if (child.exitStatus() == QProcess::NormalExit)
        run.exitCode = child.exitCode();
    QFile report(reportFile);
    if (report.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(report.readAll()).split(QLatin1Char('\n'))) {
            const int blank = line.indexOf(QLatin1Char(' '));
            if (blank > 0)
                run.report[line.left(blank)] << line.mid(blank + 1);
        }
    }
    return run;
}

// The current directory and LD_LIBRARY_PATH hold a library of the same name
// that lacks calc_vector: taking it would end the program with a message.
void TestInstall::chartProgramLoadsTheInstalledLibrary()
{
    const Run run = start(QStringLiteral("kartovo"), QStringLiteral(KARTOVO_LACKING_LIBRARY));
    QCOMPARE(run.report.value(QStringLiteral("message")), QStringList());
    QCOMPARE(run.exitCode, 0);
    const QString directory =
        QFileInfo(installed(QStringLiteral("/lib/kartovo"))).canonicalFilePath();
    QCOMPARE(run.report.value(QStringLiteral("dir")), QStringList(directory));
    QCOMPARE(run.report.value(QStringLiteral("display")), QStringList(QStringLiteral("on")));
    QCOMPARE(run.report.value(QStringLiteral("library")),
             QStringList(directory + QStringLiteral("/libkartovo.so")));
    // It ran in the directory it was started in: its settings file is there.
    QVERIFY(QFileInfo::exists(QDir(m_current->path()).filePath(QStringLiteral("kartovo.cfg"))));
}

// With the installed library gone, a good one in the current directory and on
// LD_LIBRARY_PATH is not taken: the program names the missing one and ends.
void TestInstall::chartProgramWithoutItsLibraryLooksNowhereElse()
{
    const QString library = installed(QStringLiteral("/lib/kartovo/libkartovo.so"));
    const QString aside = installed(QStringLiteral("/lib/libkartovo.so.aside"));
    QVERIFY(QFile::rename(library, aside));
    const Run run = start(QStringLiteral("kartovo"), QStringLiteral(KARTOVO_LIBRARY));
    QVERIFY(QFile::rename(aside, library));

    QCOMPARE(run.exitCode, EXIT_FAILURE);
    const QStringList messages = run.report.value(QStringLiteral("message"));
    QCOMPARE(messages.size(), 1);
    const QString directory =
        QFileInfo(installed(QStringLiteral("/lib/kartovo"))).canonicalFilePath();
    // The message names the library it looked for: the one beside the program.
    QVERIFY2(messages[0].contains(directory + QStringLiteral("/libkartovo.so ")),
             qPrintable(messages[0]));
    QVERIFY(!run.report.contains(QStringLiteral("library")));
}

void TestInstall::converterStarts()
{
    const Run run = start(QStringLiteral("scenconv"), QStringLiteral(KARTOVO_LIBRARY));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.report.value(QStringLiteral("title")),
             QStringList(QStringLiteral("BGL to TEXT Converter")));
}

QTEST_MAIN(TestInstall)
#include "test_install.moc"
