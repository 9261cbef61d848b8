// Files nobody checked, imported through the real "File" window: what the user
// sees (message, pick-list window, its lists) and that entries imported
// before are never lost.

#include "navdata/filedialog.h"
#include "navdata/picklist.h"
#include "shell/activation.h"
#include "shell/navimap.h"
#include "shell/windowregistry.h"
#include "tests/shell/fakedialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

const QStringList OLD_ENTRY{"OLD", "1", "2"};

QList<QStringList> allList(const PickListWindow& w)
{
    QList<QStringList> entries;
    for (int i = 0; i < w.List1[0]->count(); ++i)
        entries.append({w.List1[0]->text(i), w.List1[1]->text(i), w.List1[2]->text(i)});
    return entries;
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(name));
    return QFileInfo(file).absoluteFilePath();
}

} // namespace

class TestHostileImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ActivationDispatcher::instance().install(); }
    void init();
    void cleanup();

    void emptyFileShowsTheListUnchanged();
    void lineOfFiftyMegabytesIsOneEntryShownCut();
    void lineOfManyFieldsIsShownCut();
    void unreadableFileIsReported_data();
    void unreadableFileIsReported();

private:
    // Imports `path` into the airport list, which already holds OLD_ENTRY.
    void importInto(const QString& path);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
};

void TestHostileImport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_dialogs = std::make_unique<FakeDialogs>();
    window<airportlist>().appendToAll({{OLD_ENTRY[0], OLD_ENTRY[1], OLD_ENTRY[2]}});
}

void TestHostileImport::cleanup()
{
    unloadWindows();
    if (isLoaded<navimap>())
        delete &window<navimap>();
    ActivationDispatcher::instance().reset();
    m_dialogs.reset();
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

void TestHostileImport::importInto(const QString& path)
{
    m_dialogs->openAnswers << path;
    Filedialog& w = window<Filedialog>();
    showWindow(w);
    w.Cfileopen->click();
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
}

void TestHostileImport::emptyFileShowsTheListUnchanged()
{
    importInto(writeFile("empty.txt", QByteArray()));
    QVERIFY(m_dialogs->messages.isEmpty());
    QVERIFY(window<airportlist>().isVisible());
    QCOMPARE(allList(window<airportlist>()), QList<QStringList>{OLD_ENTRY});
}

// One record line of 50 MB without a line end: one entry whose label holds
// the whole rest of the line. The list shows the label's start and a mark;
// measuring and drawing the whole label would stall the window.
void TestHostileImport::lineOfFiftyMegabytesIsOneEntryShownCut()
{
    const qsizetype size = 50 * 1024 * 1024;
    const QByteArray start = "N0010000,E0020000,";
    QString path;
    {
        QByteArray line = start;
        line.append(size - start.size(), 'z');
        path = writeFile("long.txt", line);
    }

    importInto(path);
    QVERIFY(m_dialogs->messages.isEmpty());
    airportlist& target = window<airportlist>();
    QVERIFY(target.isVisible());
    QCOMPARE(target.List1[0]->count(), 2);
    QCOMPARE(target.List1[0]->text(0), OLD_ENTRY[0]);
    const QString label = target.List1[0]->text(1);
    QCOMPARE(label.size(), size - start.size());
    QVERIFY(label.count(u'z') == label.size());
    QCOMPARE(target.List1[1]->text(1), QStringLiteral("1"));
    QCOMPARE(target.List1[2]->text(1), QStringLiteral("2"));

    const QString shown = QString(1000, u'z') + QChar(0x2026);
    QCOMPARE(target.List1[0]->displayText(1), shown);
    const QModelIndex item = target.List1[0]->model()->index(1, 0);
    QCOMPARE(item.data(Qt::ToolTipRole).toString(), shown);
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    QVERIFY(!target.grab().isNull());
}

// A line of half a million fields: a label of as many lines, shown on one
// line as far as a list line goes.
void TestHostileImport::lineOfManyFieldsIsShownCut()
{
    QByteArray line = "N0010000,E0020000,";
    line += QByteArray("a,").repeated(500000);
    importInto(writeFile("fields.txt", line));
    QVERIFY(m_dialogs->messages.isEmpty());
    const airportlist& target = window<airportlist>();
    QCOMPARE(target.List1[0]->count(), 2);
    QCOMPARE(target.List1[0]->text(1), QString("a\r\n").repeated(500000));
    QCOMPARE(target.List1[0]->displayText(1), QString("a / ").repeated(250) + QChar(0x2026));
}

void TestHostileImport::unreadableFileIsReported_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("listShown");

    // Opens, but its first read fails (an I/O error): the same for every
    // user, root included. The list is shown with what was read before.
    QTest::newRow("read fails") << "read fails"
                                << "Reading the file %1 failed:\nInput/output error.\n"
                                   "The entries read before the failure have been kept."
                                << true;
    // No read permission; root reads such a file all the same.
    QTest::newRow("no read permission")
        << "no read permission"
        << "The file %1 cannot be opened:\nPermission denied." << false;
}

void TestHostileImport::unreadableFileIsReported()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(bool, listShown);
    const QString path = QDir::current().absoluteFilePath("navaids.txt");
    if (kind == QLatin1String("read fails")) {
        // The process's own memory, read at address 0, which is never mapped.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
    } else {
        if (geteuid() == 0)
            QSKIP("root may read a file without read permission");
        writeFile(path, "N0010000,E0020000,NEW\r\n");
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }

    importInto(path);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text, message.arg(path));
    QCOMPARE(window<airportlist>().isVisible(), listShown);
    QCOMPARE(allList(window<airportlist>()), QList<QStringList>{OLD_ENTRY});
}

QTEST_MAIN(TestHostileImport)
#include "test_hostile_import.moc"
