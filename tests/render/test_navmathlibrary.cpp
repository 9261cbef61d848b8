// Loading the navigation-math library: from the program's own directory only,
// and a missing library or routine reported by name.

#include "render/navmathlibrary.h"
#include "tests/shell/fakedialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The failure handler must not return: it throws the message instead.
struct LoadFailure
{
    QString message;
};

} // namespace

class NavMathLibraryTest : public QObject
{
    Q_OBJECT

private:
    FakeDialogs m_dialogs;

    static QString failureOf(void (*call)())
    {
        try {
            call();
        } catch (const LoadFailure& failure) {
            return failure.message;
        }
        return QString();
    }

private slots:
    void init()
    {
        navmathlibrary_testing::reset();
        navmathlibrary_testing::setFailureHandler(
            [](const QString& message) { throw LoadFailure{message}; });
    }
    void cleanup() { navmathlibrary_testing::reset(); }

    void routinesComeFromTheProgramDirectory()
    {
        QVERIFY(calcVectorRoutine());
        QVERIFY(hanteiRoutine());
        QCOMPARE(
            navMathLibraryPath(),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libkartovo.so")));
        QCOMPARE(hanteiRoutine()(1, 1, 2, 2, 0, 0), 1);
        QCOMPARE(hanteiRoutine()(3, 1, 2, 2, 0, 0), 0);
    }

    // A library in the current directory is never taken instead. The message
    // names the file beside the program and the reason for that file, never
    // a variant of its name that the loader tried after it.
    void missingLibraryIsReportedByName_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QString>("reason");
        QTest::newRow("no file") << QByteArray() << "No such file or directory";
        QTest::newRow("not a library") << QByteArray("not a shared object\n") << "";
    }
    void missingLibraryIsReportedByName()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir current;
        QTemporaryDir beside;
        QVERIFY(
            QFile::copy(navMathLibraryPath(), current.filePath(QStringLiteral("libkartovo.so"))));
        const QString expected = QDir(beside.path()).filePath(QStringLiteral("libkartovo.so"));
        if (!content.isEmpty()) {
            QFile file(expected);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QString before = QDir::currentPath();
        QDir::setCurrent(current.path());
        navmathlibrary_testing::setDirectory(beside.path());

        const QString message = failureOf([] { calcVectorRoutine(); });
        QDir::setCurrent(before);
        const QString start = QStringLiteral("The navigation-math library %1 cannot be loaded:\n")
                                  .arg(QDir::toNativeSeparators(expected));
        QVERIFY2(message.startsWith(start), qPrintable(message));
        const QString given = message.mid(start.size());
        if (reason.isEmpty()) {
            // The loader's own words about the file, naming it.
            QVERIFY2(given.contains(expected), qPrintable(given));
            QVERIFY(!given.startsWith(QStringLiteral("Cannot load library")));
        } else {
            QCOMPARE(given, reason);
        }
        QVERIFY2(!message.contains(QStringLiteral("liblibkartovo")), qPrintable(message));
        QVERIFY(m_dialogs.messages.isEmpty());
        QVERIFY(failureOf([] { hanteiRoutine(); }).startsWith(start));
    }

    void missingRoutineIsReportedByName()
    {
        const QString lacking = QCoreApplication::applicationDirPath() + QStringLiteral("/lacking");
        navmathlibrary_testing::setDirectory(lacking);
        QVERIFY(hanteiRoutine());
        const QString message = failureOf([] { calcVectorRoutine(); });
        QVERIFY2(message.contains(QStringLiteral("calc_vector")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("lacking/libkartovo.so")), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(NavMathLibraryTest)
#include "test_navmathlibrary.moc"
