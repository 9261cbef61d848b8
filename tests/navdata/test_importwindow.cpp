/*
 * Drives the real "File" window through its own controls and checks what an import leaves behind:
 * the entries of the pick lists, the report line, the messages and the chart's route. A typical
 * test writes a fixture into the current folder, queues its path as the next answer of the faked
 * open dialog, clicks Import and reads the pick list back as text. Windows are shared objects
 * reached through window<T>(), so cleanup() unloads them and init() gives the next test a new
 * temporary folder as current folder. Import takes one queued answer per click, so the order in
 * which a test queues files is the order in which its clicks read them.
 */
#include "navdata/filedialog.h"
#include "navdata/picklist.h"
#include "render/routebox.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/datafolder.h"
#include "shell/dialogs.h"
#include "shell/navimap.h"
#include "shell/windowregistry.h"
#include "tests/navdata/failingdevice.h"
#include "tests/shell/fakedialogs.h"

#include <QBuffer>
#include <QFileDialog>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// One row of a pick list's three parallel columns. The coordinates stay text, so a comparison also
// checks how the numbers are written, such as "-10" or "47.4583333333333".
struct Entry
{
    QString label;
    QString latText;
    QString lonText;
    bool operator==(const Entry&) const = default;
};

// Qt Test finds this overload through the argument's namespace, and a failing QCOMPARE then prints
// the entry instead of only saying that the values differ. The returned buffer is allocated, and
// Qt Test frees it.
char* toString(const Entry& e)
{
    return QTest::toString(QStringLiteral("{%1 | %2 | %3}").arg(e.label, e.latText, e.lonText));
}

// Takes the number of rows from the label column and reads the same row of the two coordinate
// columns. This relies on the three columns being equally long, which verifyEqualCounts() checks
// where an import could disturb it.
QList<Entry> allList(const PickListWindow& w)
{
    QList<Entry> entries;
    for (int i = 0; i < w.List1[0]->count(); ++i)
        entries.append({w.List1[0]->text(i), w.List1[1]->text(i), w.List1[2]->text(i)});
    return entries;
}

// Checks the rule the lists live by: a label and its two coordinates share one row number, so the
// columns of a group must have the same length. A failing QCOMPARE leaves only this helper; the
// failure is recorded, but the calling test runs on.
void verifyEqualCounts(const PickListWindow& w)
{
    QCOMPARE(w.List1[1]->count(), w.List1[0]->count());
    QCOMPARE(w.List1[2]->count(), w.List1[0]->count());
    QCOMPARE(w.List2[1]->count(), w.List2[0]->count());
    QCOMPARE(w.List2[2]->count(), w.List2[0]->count());
}

// Writes a fixture and returns its absolute path, as an open dialog would. A relative name lands
// in the current folder, which init() has set to the test's temporary one. The file closes on
// return, so buffered bytes are on disk before an import opens it. A failed write aborts the
// program, since no result after it would mean anything.
QString writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(name));
    return QFileInfo(file).absoluteFilePath();
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot whose name ends in
// _data fills the table for the slot of the same name, which then runs once per row, with init()
// and cleanup() around every run.
class TestImportWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controlsAndDefaults();
    void kindAndDelimiterCodes_data();
    void kindAndDelimiterCodes();
    void fileButtonShowsTheWindow();
    void recordSelectShowsThePickList();
    void fieldsTakeDigitsOnly();
    void returnInAFieldPressesImport();
    void openDialogOffersTheSampleData();

    void importsTheDefaultExample();
    void importsTheSpaceExample();
    void cancelChangesNothing();
    void headerAndBlankLinesAreSkipped();
    void importAppendsAndUsesTheSettingsOfTheClick();
    void lineEndsOfEverySystem_data();
    void lineEndsOfEverySystem();
    void encodingsGiveTheSameLabels_data();
    void encodingsGiveTheSameLabels();
    void converterLinesKeepTheirNames();
    void pointsOffTheEarthAreSkipped_data();
    void pointsOffTheEarthAreSkipped();
    void reportSaysWhatTheImportDid_data();
    void reportSaysWhatTheImportDid();
    void settingsThatReadNoRecord_data();
    void settingsThatReadNoRecord();
    void unopenableFileIsReported_data();
    void unopenableFileIsReported();
    void readFailureKeepsTheEntriesBefore();
    void binaryAndHugeFilesAreRead();
    void utf16FilesThroughTheWindow();
    void gpxPointsAreEntries();
    void columnsTableChoosesTheFields();
    void importOfAHeaderShowsTheColumns();
    void labelFieldsThatCannotBeRead();

private:
    // Set from init() to cleanup() only. Deleting it removes the folder with the fixtures in it.
    QTemporaryDir* m_dir = nullptr;
};

// Installing happens once for the whole run; between tests cleanup() only resets the dispatcher.
void TestImportWindow::initTestCase()
{
    ActivationDispatcher::instance().install();
}

void TestImportWindow::cleanupTestCase()
{
    // The main bar is the one window that shut-down leaves alone.
    if (isLoaded<navimap>())
        delete &window<navimap>();
}

// Relative fixture names and the folder the open dialog starts in depend on the current folder, so
// it moves before the test body runs. If a check fails here, Qt Test skips the body but still
// calls cleanup().
void TestImportWindow::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

// Unloading the windows gives the next test default settings and empty lists. The main bar
// outlives this, so a test must not expect a new one.
void TestImportWindow::cleanup()
{
    unloadWindows();
    ActivationDispatcher::instance().reset();
    // Leave the temporary folder before it is deleted, or the process would be left with a current
    // folder that no longer exists.
    QDir::setCurrent(QDir::tempPath());
    delete m_dir;
    m_dir = nullptr;
}

// Pins the texts, nesting and start values that the other tests take for granted: APT, COMMA,
// latitude in field 1, longitude in field 2, and one field for a coordinate.
void TestImportWindow::controlsAndDefaults()
{
    Filedialog& w = window<Filedialog>();
    QCOMPARE(w.windowTitle(), QStringLiteral("File"));
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowSystemMenuHint));

    QCOMPARE(w.Oairport->text(), QStringLiteral("APT"));
    QCOMPARE(w.Ovor->text(), QStringLiteral("VOR"));
    QCOMPARE(w.Ondb->text(), QStringLiteral("NDB"));
    QCOMPARE(w.Odemic->text(), QStringLiteral("COMMA"));
    QCOMPARE(w.Odemit->text(), QStringLiteral("TAB"));
    QCOMPARE(w.Odemis->text(), QStringLiteral("SPACE"));
    QCOMPARE(w.Label1->text(), QStringLiteral("Lat position"));
    QCOMPARE(w.Label2->text(), QStringLiteral("Lon position"));
    QCOMPARE(w.Label3->text(), QStringLiteral("Field numbers"));
    QCOMPARE(w.Cfileopen->text(), QStringLiteral("Import"));
    QCOMPARE(w.Cselect->text(), QStringLiteral("Record Select"));
    QCOMPARE(w.Cclose->text(), QStringLiteral("Close"));
    QCOMPARE(w.kindFrame->title(), QString());
    QCOMPARE(w.recordFormatFrame->title(), QStringLiteral("Record Format"));
    QCOMPARE(w.delimitFrame->title(), QStringLiteral("Delimit"));
    QCOMPARE(w.fieldPositionFrame->title(), QStringLiteral("Field position "));
    // The nesting matters beyond looks: radio buttons exclude each other within one parent, so
    // kind and delimiter need separate frames to be chosen independently.
    QCOMPARE(w.delimitFrame->parentWidget(), w.recordFormatFrame);
    QCOMPARE(w.fieldPositionFrame->parentWidget(), w.recordFormatFrame);
    QCOMPARE(w.Tidopos->parentWidget(), w.fieldPositionFrame);
    QCOMPARE(w.Oairport->parentWidget(), w.kindFrame);
    QCOMPARE(w.Odemis->parentWidget(), w.delimitFrame);

    QVERIFY(w.Oairport->isChecked());
    QVERIFY(w.Odemic->isChecked());
    QCOMPARE(w.Tidopos->text(), QStringLiteral("1"));
    QCOMPARE(w.Tkeidopos->text(), QStringLiteral("2"));
    QCOMPARE(w.Tfield->text(), QStringLiteral("1"));
    // Object names equal the member names. kindAndDelimiterCodes() and the report test look radio
    // buttons up by such names.
    QCOMPARE(w.Tidopos->objectName(), QStringLiteral("Tidopos"));

    // The kind frame stands right of "Import"; "Record Format" fills the lower half.
    QVERIFY(w.kindFrame->geometry().left() >= w.Cfileopen->geometry().right());
    QVERIFY(w.recordFormatFrame->geometry().top() >= w.height() / 3);
    QVERIFY(w.recordFormatFrame->geometry().bottom() < w.height());

    w.Cclose->click();
    QVERIFY(!w.isVisible());
}

// The first two columns name the radio buttons to click and the last one the pick list window the
// code must lead to. Three rows are enough to click each kind and each delimiter once.
void TestImportWindow::kindAndDelimiterCodes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("delimiterText");
    QTest::addColumn<QString>("target");

    QTest::newRow("APT, COMMA") << "Oairport"
                                << "Odemic"
                                << "1"
                                << ","
                                << "airportlist";
    QTest::newRow("VOR, TAB") << "Ovor"
                              << "Odemit"
                              << "2"
                              << "\t"
                              << "vorlist";
    QTest::newRow("NDB, SPACE") << "Ondb"
                                << "Odemis"
                                << "3"
                                << " "
                                << "ndblist";
}

// Clicks the options as a user would, then follows the chain an import uses: getid() gives the
// code of the kind, and pickListWindow() turns that code into the list that receives the entries.
void TestImportWindow::kindAndDelimiterCodes()
{
    QFETCH(QString, kind);
    QFETCH(QString, delimiter);
    Filedialog& w = window<Filedialog>();
    w.findChild<QRadioButton*>(kind)->click();
    w.findChild<QRadioButton*>(delimiter)->click();
    // QTEST compares with the named column of the current row, so these columns need no QFETCH.
    QTEST(w.getid(), "code");
    QTEST(w.getdemi(), "delimiterText");
    QTEST(pickListWindow(w.getid())->objectName(), "target");
    // Each group keeps exactly one option selected.
    QCOMPARE(int(w.Oairport->isChecked()) + int(w.Ovor->isChecked()) + int(w.Ondb->isChecked()), 1);
    // The checked states count as 0 or 1, so a sum of 1 rules out both no selection and a double
    // one.
    QCOMPARE(int(w.Odemic->isChecked()) + int(w.Odemit->isChecked()) + int(w.Odemis->isChecked()),
             1);
}

// The window must not be loaded before the click, which proves that the button itself brings it
// up. Calling window<Filedialog>() any earlier would create it and spoil the check.
void TestImportWindow::fileButtonShowsTheWindow()
{
    navimap& bar = window<navimap>();
    QVERIFY(!isLoaded<Filedialog>());
    bar.cfile->click();
    QVERIFY(isLoaded<Filedialog>());
    QVERIFY(window<Filedialog>().isVisible());
}

void TestImportWindow::recordSelectShowsThePickList()
{
    Filedialog& w = window<Filedialog>();
    w.Ondb->click();
    w.Cselect->click();
    QVERIFY(window<ndblist>().isVisible());
    // Ask isLoaded first: window<airportlist>() would create the list just to find it hidden.
    QVERIFY(!isLoaded<airportlist>() || !window<airportlist>().isVisible());
}

void TestImportWindow::fieldsTakeDigitsOnly()
{
    Filedialog& w = window<Filedialog>();
    showWindow(w);
    // Keyboard focus needs an active window; without the wait the key presses below could arrive
    // before the field can take them.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (QLineEdit* field : {w.Tidopos, w.Tkeidopos, w.Tfield}) {
        field->setFocus(Qt::TabFocusReason);
        // Entering by Tab selects the whole text, so typing replaces the default. Of "1-.a 2,3"
        // only the digits get through, which leaves "123" and not "1123".
        QCOMPARE(field->selectedText(), field->text());
        QTest::keyClicks(field, QStringLiteral("1-.a 2,3"));
        QCOMPARE(field->text(), QStringLiteral("123"));
    }
}

// The faked open dialog serves as the detector: a queued answer that is gone means that Import was
// pressed, one still there means that it was not.
void TestImportWindow::returnInAFieldPressesImport()
{
    FakeDialogs fake;
    Filedialog& w = window<Filedialog>();
    showWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (QLineEdit* field : {w.Tidopos, w.Tkeidopos, w.Tfield}) {
        fake.openAnswers = QStringList{writeFile("apt.txt", "1,2,ALPHA\n")};
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY2(fake.openAnswers.isEmpty(), qPrintable(field->objectName()));
    }
    // Three fields, one Return in each, one record per file: three entries, although the same
    // record came in each time.
    QCOMPARE(window<airportlist>().List1[0]->count(), 3);
    // Elsewhere in the window Return presses nothing.
    fake.openAnswers = QStringList{QStringLiteral("unused")};
    w.Ovor->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.Ovor, Qt::Key_Return);
    // The answer is still queued, so Return on a radio button opened no dialog.
    QCOMPARE(fake.openAnswers.size(), 1);
}

// The open dialog of Import starts in the current folder and has the
// folder of the shipped sample data among the places of its side bar; the
// test program, like the chart program in the build tree, finds the source
// tree's data folder.
void TestImportWindow::openDialogOffersTheSampleData()
{
    // The dialog is built but never shown, so its start folder and side bar can be examined
    // without a faked dialog. With no parent given, the unique_ptr is its only owner.
    const std::unique_ptr<QFileDialog> dialog = makeImportOpenDialog(nullptr);
    QCOMPARE(dialog->directory().absolutePath(), QDir::currentPath());
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    const QString samples = dataFolder();
    QVERIFY(QFileInfo::exists(samples + QStringLiteral("/airports.txt")));
    QVERIFY(dialog->sidebarUrls().contains(QUrl::fromLocalFile(samples)));

    // Installed, the program finds share/kartovo beside its lib/kartovo.
    QVERIFY(QDir().mkpath(QStringLiteral("usr/lib/kartovo")));
    QVERIFY(QDir().mkpath(QStringLiteral("usr/share/kartovo")));
    writeFile("usr/share/kartovo/airports.txt", "1,2,ALPHA\n");
    // The library folder is passed in, so an installed layout can be imitated inside the temporary
    // folder without installing anything.
    QCOMPARE(dataFolderFor(QDir::current().absoluteFilePath(QStringLiteral("usr/lib/kartovo"))),
             QDir::current().absoluteFilePath(QStringLiteral("usr/share/kartovo")));
}

// With one field per coordinate, N0353045 is 35 degrees 30 minutes 45 seconds: 35 + 30/60 +
// 45/3600 = 35.5125. The fields after the two coordinates form the label, one per line, and the
// list shows those lines joined by " / ".
void TestImportWindow::importsTheDefaultExample()
{
    FakeDialogs fake;
    fake.openAnswers << writeFile("apt.txt", "N0353045,E1353045,ALPHA,000.0\r\n");
    Filedialog& w = window<Filedialog>();
    airportlist& target = window<airportlist>();
    // The entries arrive while the hourglass stands on the import window.
    Qt::CursorShape whileAppending = Qt::ArrowCursor;
    // The cursor is an arrow again by the time click() returns, so it has to be sampled during the
    // import. Starting from the arrow shape, the check below also fails if no row is ever
    // inserted.
    connect(target.List1[0]->model(), &QAbstractItemModel::rowsInserted, this,
            [&] { whileAppending = w.cursor().shape(); });
    w.Cfileopen->click();

    QCOMPARE(whileAppending, Qt::WaitCursor);
    QVERIFY(target.isVisible());
    QCOMPARE(allList(target), (QList<Entry>{{"ALPHA\r\n000.0", "35.5125", "135.5125"}}));
    QCOMPARE(target.List1[0]->displayText(0), QStringLiteral("ALPHA / 000.0"));
    QVERIFY(fake.messages.isEmpty());
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
}

// With three fields per coordinate the positions count fields, not coordinates: latitude takes
// fields 1 to 3, so longitude starts at 4 and ends at 6, and the label is what follows from field
// 7. The only line has no line end and must still be read.
void TestImportWindow::importsTheSpaceExample()
{
    FakeDialogs fake;
    fake.openAnswers << writeFile("vor.txt", "N35 30 45 E135 30 45 ALPHA 113.80");
    Filedialog& w = window<Filedialog>();
    w.Ovor->click();
    w.Odemis->click();
    w.Tidopos->setText("1");
    w.Tkeidopos->setText("4");
    w.Tfield->setText("3");
    w.Cfileopen->click();

    vorlist& target = window<vorlist>();
    QVERIFY(target.isVisible());
    QCOMPARE(allList(target), (QList<Entry>{{"ALPHA\r\n113.80", "35.5125", "135.5125"}}));
    // The import touches the list of the chosen kind only; the airport list was never even
    // created.
    QVERIFY(!isLoaded<airportlist>());
}

// An empty path is what an open dialog returns when it is cancelled. The first cancel must not
// load the target list; the second must neither change nor show a list that has entries.
void TestImportWindow::cancelChangesNothing()
{
    FakeDialogs fake;
    fake.openAnswers << QString();
    window<Filedialog>().Cfileopen->click();
    QVERIFY(!isLoaded<airportlist>());
    QVERIFY(fake.messages.isEmpty());

    // With entries present, a cancel leaves them as they are.
    airportlist& target = window<airportlist>();
    target.appendToAll({{"A", "1", "2"}});
    fake.openAnswers << QString();
    window<Filedialog>().Cfileopen->click();
    QCOMPARE(allList(target), (QList<Entry>{{"A", "1", "2"}}));
    QVERIFY(!target.isVisible());
}

void TestImportWindow::headerAndBlankLinesAreSkipped()
{
    FakeDialogs fake;
    fake.openAnswers << writeFile("apt.txt", "LAT,LON,NAME\r\n"
                                             "\r\n"
                                             "N0353045,E1353045,ALPHA\r\n"
                                             "\r\n"
                                             "S0100000,W0100000,BRAVO\r\n"
                                             "\r\n");
    window<Filedialog>().Cfileopen->click();
    // South gives a negative latitude, while west longitudes are kept as 0 to 360 degrees:
    // W0100000 becomes 360 - 10 = 350.
    QCOMPARE(allList(window<airportlist>()),
             (QList<Entry>{{"ALPHA", "35.5125", "135.5125"}, {"BRAVO", "-10", "350"}}));

    // A file of blank lines only still shows the window, lists unchanged.
    window<airportlist>().hide();
    fake.openAnswers << writeFile("blank.txt", "\r\n\r\n\r\n");
    window<Filedialog>().Cfileopen->click();
    // The list was hidden just before, so being visible now is the work of the second import,
    // although that one added nothing.
    QVERIFY(window<airportlist>().isVisible());
    QCOMPARE(window<airportlist>().List1[0]->count(), 2);
    verifyEqualCounts(window<airportlist>());
}

void TestImportWindow::importAppendsAndUsesTheSettingsOfTheClick()
{
    FakeDialogs fake;
    const QString file = writeFile("ndb.txt", "N0010000,E0020000,ONE\r\n");
    Filedialog& w = window<Filedialog>();
    w.Ondb->click();
    // The same file is queued twice, once for each click. Duplicates are kept: the second import
    // appends an equal entry instead of merging it.
    fake.openAnswers << file << file;
    w.Cfileopen->click();
    w.Cfileopen->click();
    const Entry one{"ONE", "1", "2"};
    QCOMPARE(allList(window<ndblist>()), (QList<Entry>{one, one}));

    // Changing the settings afterwards leaves imported entries alone.
    w.Tidopos->setText("2");
    w.Tkeidopos->setText("1");
    // Positions are read at the click, so swapping them swaps the result: field 2, E0020000,
    // becomes latitude 2 and field 1, N0010000, becomes longitude 1.
    fake.openAnswers << file;
    w.Cfileopen->click();
    QCOMPARE(allList(window<ndblist>()), (QList<Entry>{one, one, {"ONE", "2", "1"}}));
}

// The rows hold the same three records and differ in line ends only, so one expected result serves
// them all. In the CR row and in the last one no LF ends the final line.
void TestImportWindow::lineEndsOfEverySystem_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("LF") << QByteArray("N0010000,E0020000,ONE\nS0030000,W0040000,TWO\n"
                                      "N0050000,E0060000,THREE\n");
    QTest::newRow("CR LF") << QByteArray("N0010000,E0020000,ONE\r\nS0030000,W0040000,TWO\r\n"
                                         "N0050000,E0060000,THREE\r\n");
    QTest::newRow("CR") << QByteArray("N0010000,E0020000,ONE\rS0030000,W0040000,TWO\r"
                                      "N0050000,E0060000,THREE");
    QTest::newRow("mixed, blank lines between")
        << QByteArray("N0010000,E0020000,ONE\n\rS0030000,W0040000,TWO\r\n\n"
                      "N0050000,E0060000,THREE\r");
}

void TestImportWindow::lineEndsOfEverySystem()
{
    QFETCH(QByteArray, bytes);
    FakeDialogs fake;
    fake.openAnswers << writeFile("navaids.txt", bytes);
    window<Filedialog>().Cfileopen->click();
    const airportlist& target = window<airportlist>();
    QCOMPARE(allList(target),
             (QList<Entry>{{"ONE", "1", "2"}, {"TWO", "-3", "356"}, {"THREE", "5", "6"}}));
    // Blank lines, like those of the mixed row, do not count as skipped, so the report is the same
    // for every row.
    QCOMPARE(target.importReport->text(),
             QStringLiteral("3 entries added to the Airport List; no lines skipped."));
    QVERIFY(fake.messages.isEmpty());
}

void TestImportWindow::encodingsGiveTheSameLabels_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // "Zürich", "Genève", "Málaga", "Łódź" is not in the 8-bit code page.
    QTest::newRow("UTF-8") << QByteArray("N0472730,E0083300,Z\xC3\xBCrich,\xE2\x80\x9C"
                                         "A\xE2\x80\x9D\n"
                                         "N0461400,E0060600,Gen\xC3\xA8ve,\xE2\x82\xAC\n"
                                         "N0364000,W0043000,M\xC3\xA1laga,\xC5\x92\n");
    // The three mark bytes must be dropped before the fields are cut; left in front of N0472730
    // they would spoil the first latitude.
    QTest::newRow("UTF-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBFN0472730,E0083300,Z\xC3\xBCrich,\xE2\x80\x9C"
                      "A\xE2\x80\x9D\n"
                      "N0461400,E0060600,Gen\xC3\xA8ve,\xE2\x82\xAC\n"
                      "N0364000,W0043000,M\xC3\xA1laga,\xC5\x92\n");
    // The literals are split before the letter A because a hex escape runs on over every hex digit
    // that follows: "\x93A" would be one escape, not a quotation mark and an A.
    QTest::newRow("Windows-1252") << QByteArray("N0472730,E0083300,Z\xFCrich,\x93"
                                                "A\x94\r\n"
                                                "N0461400,E0060600,Gen\xE8ve,\x80\r\n"
                                                "N0364000,W0043000,M\xE1laga,\x8C\r\n");
    // Each line is read on its own: an old line among UTF-8 ones.
    QTest::newRow("mixed lines") << QByteArray("N0472730,E0083300,Z\xFCrich,\x93"
                                               "A\x94\n"
                                               "N0461400,E0060600,Gen\xC3\xA8ve,\xE2\x82\xAC\n"
                                               "N0364000,W0043000,M\xE1laga,\x8C\n");
}

// Whatever the encoding, the entries must come out equal. The coordinates show up to 15
// significant digits: N0472730 is 47 + 27/60 + 30/3600, written 47.4583333333333, and W0043000 is
// 360 - 4.5 = 355.5.
void TestImportWindow::encodingsGiveTheSameLabels()
{
    QFETCH(QByteArray, bytes);
    FakeDialogs fake;
    fake.openAnswers << writeFile("names.txt", bytes);
    window<Filedialog>().Cfileopen->click();
    QCOMPARE(allList(window<airportlist>()),
             (QList<Entry>{{u"Z\u00FCrich\r\n\u201CA\u201D"_qs, "47.4583333333333", "8.55"},
                           {u"Gen\u00E8ve\r\n\u20AC"_qs, "46.2333333333333", "6.1"},
                           {u"M\u00E1laga\r\n\u0152"_qs, "36.6666666666667", "355.5"}}));
    QCOMPARE(window<airportlist>().List1[0]->displayText(0), u"Z\u00FCrich / \u201CA\u201D"_qs);
}

// The converter copies a scenery name byte for byte: an old scenery file's
// 8-bit name arrives readable.
void TestImportWindow::converterLinesKeepTheirNames()
{
    // The byte DC would open a two-byte sequence in UTF-8, but the R after it cannot continue one.
    // The line is therefore not UTF-8, and DC is read as the U with diaeresis of the 8-bit code
    // page.
    FakeDialogs fake;
    fake.openAnswers << writeFile("converted.txt", "N0472730,E0083300,Z\xDCRICH,114.85\r\n");
    window<Filedialog>().Ovor->click();
    window<Filedialog>().Cfileopen->click();
    QCOMPARE(window<vorlist>().List1[0]->text(0), u"Z\u00DCRICH\r\n114.85"_qs);
}

// Both limits belong to the valid range: latitude 90 and longitude 360 stay, and the first value
// beyond is dropped. Longitude 0 west counts as 360 - 0 = 360 and just fits, while 400 west would
// give -40.
void TestImportWindow::pointsOffTheEarthAreSkipped_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("kept");

    QTest::newRow("latitude 90") << QByteArray("90,10,A") << true;
    QTest::newRow("latitude 90.0001") << QByteArray("90.0001,10,A") << false;
    QTest::newRow("latitude -90") << QByteArray("S90,10,A") << true;
    QTest::newRow("latitude -95") << QByteArray("S95,10,A") << false;
    QTest::newRow("longitude 360") << QByteArray("10,360,A") << true;
    QTest::newRow("longitude 400") << QByteArray("10,400,A") << false;
    QTest::newRow("longitude 0 west") << QByteArray("10,W0000000,A") << true;
    QTest::newRow("longitude 400 west") << QByteArray("10,W400,A") << false;
}

void TestImportWindow::pointsOffTheEarthAreSkipped()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, kept);
    FakeDialogs fake;
    fake.openAnswers << writeFile("points.txt", "1,2,BEFORE\n" + line + "\n3,4,AFTER\n");
    window<Filedialog>().Cfileopen->click();
    const airportlist& target = window<airportlist>();
    QCOMPARE(target.List1[0]->count(), kept ? 3 : 2);
    QCOMPARE(target.List1[0]->text(0), QStringLiteral("BEFORE"));
    // AFTER has row 2 when the middle line was kept and moves up to row 1 when it was not.
    QCOMPARE(target.List1[0]->text(kept ? 2 : 1), QStringLiteral("AFTER"));
    verifyEqualCounts(target);
    QCOMPARE(target.importReport->text(),
             kept
                 ? QStringLiteral("3 entries added to the Airport List; no lines skipped.")
                 : QStringLiteral("2 entries added to the Airport List; 1 line skipped (line 2)."));
}

void TestImportWindow::reportSaysWhatTheImportDid_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fieldCount");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("report");

    QByteArray many;
    // Three of the 7187 lines hold names instead of numbers, which leaves 7184 entries, enough to
    // show the thousands separator. As none of the three is the file's first line, they count as
    // skipped lines and not as a header.
    for (int line = 1; line <= 7187; ++line)
        many += line == 12 || line == 500 || line == 7000 ? QByteArray("LAT,LON,NAME\n")
                                                          : QByteArray("1,2,A\n");
    QTest::newRow("thousands, three skipped")
        << "Oairport"
        << "1" << many
        << "7,184 entries added to the Airport List; 3 lines skipped (first: line 12).";
    QTest::newRow("one of each") << "Ovor"
                                 << "1" << QByteArray("1,2,A\r\n\r\nLAT,LON\r\n")
                                 << "1 entry added to the VOR List; 1 line skipped (line 3).";
    QTest::newRow("nothing readable")
        << "Ondb"
        << "1" << QByteArray("LAT,LON\nN\n\nLAT\n")
        << "No entries added to the NDB List: header line skipped; 2 lines skipped (first: line "
           "2). Check the delimiter and the field positions.";
    QTest::newRow("header and entries")
        << "Oairport"
        << "1" << QByteArray("latitude_deg,longitude_deg,ident\n1,2,A\n3,4,B\n")
        << "2 entries added to the Airport List; header line skipped.";
    QTest::newRow("header, entries and a skip")
        << "Oairport"
        << "1" << QByteArray("latitude_deg,longitude_deg,ident\n1,2,A\nx,4,B\n")
        << "1 entry added to the Airport List; header line skipped; 1 line skipped (line 3).";
    // A header alone gives no advice: no record line was there for wrong settings to miss. The
    // quotes around the names do not keep the line from being taken as a header.
    QTest::newRow("header only") << "Ovor"
                                 << "1" << QByteArray("\"lat\",\"lon\"\r\n")
                                 << "No entries added to the VOR List: header line skipped, the "
                                    "file holds no record lines.";
    QTest::newRow("field count 0")
        << "Oairport"
        << "0" << QByteArray("1,2,A\n3,4,B\n")
        << "No entries added to the Airport List: 2 lines skipped (first: line 1). Check the "
           "delimiter and the field positions.";
    QTest::newRow("field count beyond 16 bits")
        << "Oairport"
        << "40000" << QByteArray("1,2,A\n")
        << "No entries added to the Airport List: 1 line skipped (line 1). Check the delimiter "
           "and the field positions.";
    QTest::newRow("empty file") << "Ovor"
                                << "1" << QByteArray()
                                << "No entries added to the VOR List: the file holds no record "
                                   "lines.";
    // Lines of blanks or tabs only are blank too, so the report equals that of an empty file.
    QTest::newRow("blank lines only") << "Oairport"
                                      << "1" << QByteArray("\n \r\n\t\n")
                                      << "No entries added to the Airport List: the file holds "
                                         "no record lines.";
}

void TestImportWindow::reportSaysWhatTheImportDid()
{
    QFETCH(QString, kind);
    QFETCH(QString, fieldCount);
    QFETCH(QByteArray, bytes);
    FakeDialogs fake;
    Filedialog& w = window<Filedialog>();
    w.findChild<QRadioButton*>(kind)->click();
    w.Tfield->setText(fieldCount);
    fake.openAnswers << writeFile("navaids.txt", bytes);
    w.Cfileopen->click();

    // The list shown says it, in words: no message box.
    PickListWindow& target = *pickListWindow(w.getid());
    QVERIFY(target.isVisible());
    QTEST(target.importReport->text(), "report");
    QVERIFY(fake.messages.isEmpty());
    // The size checks below need the layout of a window that is really on screen; before it is
    // exposed the label's width and height may not be final.
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    QVERIFY(target.importReport->isVisible());
    // The whole report fits its place, inside the window.
    QVERIFY(target.importReport->heightForWidth(target.importReport->width())
            <= target.importReport->height());
    QVERIFY(target.rect().contains(target.importReport->geometry()));

    // "Clear" takes the report away with the entries; a cancelled import
    // leaves the report of the last one.
    fake.openAnswers << QString();
    // The empty answer makes this click a cancelled import, which must leave the earlier report
    // standing until Clear is pressed.
    w.Cfileopen->click();
    QTEST(target.importReport->text(), "report");
    target.Cclear->click();
    QCOMPARE(target.importReport->text(), QString());
}

// Values a digits-only field lets through although no record can be read with them. 32768 is one
// above the largest signed 16-bit number, and the count of twenty nines does not even fit 64 bits.
void TestImportWindow::settingsThatReadNoRecord_data()
{
    QTest::addColumn<QString>("latPosition");
    QTest::addColumn<QString>("fieldCount");

    QTest::newRow("field count 0") << "1"
                                   << "0";
    QTest::newRow("empty field count") << "1"
                                       << "";
    QTest::newRow("position above 32767") << "32768"
                                          << "1";
    QTest::newRow("count of many digits") << "1"
                                          << "99999999999999999999";
}

void TestImportWindow::settingsThatReadNoRecord()
{
    QFETCH(QString, latPosition);
    QFETCH(QString, fieldCount);
    FakeDialogs fake;
    fake.openAnswers << writeFile("apt.txt", "N0010000,E0020000,ONE\r\nN0030000,E0040000,TWO\r\n");
    Filedialog& w = window<Filedialog>();
    w.Tidopos->setText(latPosition);
    w.Tfield->setText(fieldCount);
    w.Cfileopen->click();
    // Unusable settings end like a file without readable records: the list is shown, with nothing
    // added.
    QVERIFY(window<airportlist>().isVisible());
    QCOMPARE(window<airportlist>().List1[0]->count(), 0);
    verifyEqualCounts(window<airportlist>());
}

// The first column is a name within the test's folder, except for /dev/zero, which is absolute
// already and so passes through absoluteFilePath() unchanged. The second is a part of the message,
// compared without regard to case.
void TestImportWindow::unopenableFileIsReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << "missing.txt"
                                  << "No such file or directory";
    QTest::newRow("folder") << "folder"
                            << "is a folder, not a file of navaids: it cannot be imported.";
    // Opened without blocking and refused: a pipe without a writer would
    // hold the window for ever, a device may never end.
    QTest::newRow("named pipe") << "pipe"
                                << "is a named pipe (FIFO), not a file of navaids";
    QTest::newRow("socket") << "socket"
                            << "is a socket, not a file of navaids";
    QTest::newRow("endless device") << "/dev/zero"
                                    << "is a device, not a file of navaids";
}

void TestImportWindow::unopenableFileIsReported()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkdir("folder"));
    // The owner may read and write the pipe, so a refusal comes from what it is and not from
    // missing permission.
    QCOMPARE(::mkfifo("pipe", 0600), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The array for a socket's path is short and of fixed size. A name relative to the current
    // folder fits it however long the temporary folder's own path is.
    std::strcpy(address.sun_path, "socket");
    // Binding is what creates the socket's file in the folder; nobody has to listen or connect.
    QCOMPARE(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const QString path = QDir::current().absoluteFilePath(name);

    airportlist& target = window<airportlist>();
    target.appendToAll({{"A", "1", "2"}});
    FakeDialogs fake;
    fake.openAnswers << path;
    // A blocking open or an endless read ends the test instead of hanging it.
    ::alarm(20);
    window<Filedialog>().Cfileopen->click();
    ::alarm(0);
    ::close(listening);

    QCOMPARE(fake.messages.size(), 1);
    QVERIFY2(fake.messages[0].text.contains(path), qPrintable(fake.messages[0].text));
    QVERIFY2(fake.messages[0].text.contains(reason, Qt::CaseInsensitive),
             qPrintable(fake.messages[0].text));
    // A file that cannot be opened leaves the list alone: its entries stay, and the window is not
    // shown as it would be after an import.
    QCOMPARE(allList(target), (QList<Entry>{{"A", "1", "2"}}));
    QVERIFY(!target.isVisible());
    QCOMPARE(window<Filedialog>().cursor().shape(), Qt::ArrowCursor);
}

// Calls importRecords() directly, because a failing device cannot be reached through a file name.
void TestImportWindow::readFailureKeepsTheEntriesBefore()
{
    const QByteArray bytes("N0010000,E0020000,ONE\r\nN0030000,E0040000,TWO\r\nN0050000,E00");
    // Five bytes short of the end, the third record breaks off as "N005000". The two complete
    // lines before it must be kept, and the piece must not become an entry.
    FailingDevice device(bytes, bytes.size() - 5);
    airportlist& target = window<airportlist>();
    target.appendToAll({{"OLD", "0", "0"}});
    QVERIFY(!window<Filedialog>().importRecords(device, target).readComplete);
    QCOMPARE(allList(target),
             (QList<Entry>{{"OLD", "0", "0"}, {"ONE", "1", "2"}, {"TWO", "3", "4"}}));
}

void TestImportWindow::binaryAndHugeFilesAreRead()
{
    // Random bytes: whatever lines they make, the import ends and the lists
    // stay parallel.
    QByteArray noise(2 * 1024 * 1024, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(4);
    for (char& byte : noise)
        byte = static_cast<char>(generator.bounded(256));
    // One line of megabytes after a record start, without any line end.
    const QByteArray longLine = "N0010000,E0020000," + QByteArray(8 * 1024 * 1024, 'z');

    FakeDialogs fake;
    fake.openAnswers << writeFile("noise.bin", noise) << writeFile("long.txt", longLine);
    Filedialog& w = window<Filedialog>();
    w.Cfileopen->click();
    airportlist& target = window<airportlist>();
    verifyEqualCounts(target);
    // How many entries the noise yields is not laid down, so the count is taken here as the base
    // for the next import.
    const int afterNoise = target.List1[0]->count();

    w.Cfileopen->click();
    QCOMPARE(target.List1[0]->count(), afterNoise + 1);
    // The label is stored whole, all 8 MiB of it; nothing is cut off on the way into the list.
    QCOMPARE(target.List1[0]->text(afterNoise).size(), 8 * 1024 * 1024);
    QCOMPARE(target.List1[1]->text(afterNoise), QStringLiteral("1"));
    verifyEqualCounts(target);
    QVERIFY(fake.messages.isEmpty());
}

void TestImportWindow::utf16FilesThroughTheWindow()
{
    const QString text = u"N0353045,E1353045,Z\u00FCrich\r\n-33.9461,-70.5,SOUTH WEST\r\n"_qs;
    QByteArray withMark("\xFF\xFE");
    // utf16() hands out the characters in the machine's own byte order, two bytes for each unit.
    // On a little-endian machine that agrees with the mark FF FE put in front.
    withMark += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    FakeDialogs fake;
    fake.openAnswers << writeFile("marked.txt", withMark)
                     << writeFile("unmarked.txt", withMark.sliced(2));
    Filedialog& w = window<Filedialog>();
    w.Cfileopen->click();
    airportlist& target = window<airportlist>();
    // Signed decimal degrees are accepted beside the letter form, and -70.5 becomes 360 - 70.5 =
    // 289.5. The blank in SOUTH WEST stays, since the delimiter is the comma.
    QCOMPARE(allList(target), (QList<Entry>{{u"Z\u00FCrich"_qs, "35.5125", "135.5125"},
                                            {"SOUTH WEST", "-33.9461", "289.5"}}));
    QVERIFY(fake.messages.isEmpty());

    // Without the mark: refused, said so, and no list claims an import.
    target.hide();
    w.Cfileopen->click();
    QCOMPARE(fake.messages.size(), 1);
    QCOMPARE(fake.messages[0].text,
             QStringLiteral("The file %1 was not imported.\nThis file looks like UTF-16 without a "
                            "byte order mark; save it as UTF-8.")
                 .arg(QDir::current().absoluteFilePath("unmarked.txt")));
    QVERIFY(!target.isVisible());
    // Still the two entries of the marked file: the refused one added nothing.
    QCOMPARE(target.List1[0]->count(), 2);
}

void TestImportWindow::gpxPointsAreEntries()
{
    const QByteArray gpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
  <metadata><name>Trip</name></metadata>
  <wpt lat="-33.9461" lon="151.1772"><name>YSSY</name><desc>Sydney,
    Kingsford Smith</desc></wpt>
  <wpt lat="64.13" lon="-21.94"><ele>20</ele><name>BIRK</name><cmt>Reykjavik</cmt></wpt>
  <wpt lat="95" lon="0"><name>OFF THE EARTH</name></wpt>
  <wpt lat="1.5" lon="2.5"/>
  <rte><name>Route</name>
    <rtept lat="10" lon="20"><name>ONE</name><cmt>c</cmt><desc>d</desc></rtept>
    <rtept lat="11" lon="-0"><name>TWO</name></rtept>
  </rte>
  <trk><trkseg><trkpt lat="5" lon="5"/></trkseg></trk>
</gpx>
)";
    FakeDialogs fake;
    // The name says GPX; so does the content of a file named otherwise,
    // also when the kind's field settings would read no line of it.
    fake.openAnswers << writeFile("trip.gpx", gpx) << writeFile("trip.xml", gpx)
                     << writeFile("cut.gpx", gpx.first(gpx.indexOf("<rte>") + 12));
    // The chart state belongs to the whole program and not to a window, so the test sets its own
    // starting point instead of relying on what ran before.
    chartState.route.clear();
    chartState.drawRoute = false;
    Filedialog& w = window<Filedialog>();
    w.Cfileopen->click();
    airportlist& target = window<airportlist>();
    const QList<Entry> five = {{"YSSY\r\nSydney, Kingsford Smith", "-33.9461", "151.1772"},
                               {"BIRK\r\nReykjavik", "64.13", "338.06"},
                               {"", "1.5", "2.5"},
                               {"ONE\r\nd", "10", "20"},
                               {"TWO", "11", "360"}};
    // Longitudes follow the same 0 to 360 rule as in text files: -21.94 becomes 338.06, and -0
    // becomes 360 and not 0. Waypoints and route points share one list, in the order of the file.
    QCOMPARE(allList(target), five);
    QCOMPARE(target.importReport->text(),
             QStringLiteral("5 entries added to the Airport List; 1 line skipped (line 7)."));
    QVERIFY(fake.messages.isEmpty());
    // The file's route joins the route window's, which shows it.
    const std::vector<RouteWaypoint> route = {{"ONE\r\nd", 10, 20}, {"TWO", 11, 360}};
    QCOMPARE(chartState.route, route);
    QVERIFY(chartState.drawRoute);
    QVERIFY(window<routebox>().isVisible());

    target.Cclear->click();
    // With a count of 0 no text line could be read, so getting the same five entries proves that
    // GPX content ignores the field settings.
    w.Tfield->setText("0");
    w.Cfileopen->click();
    QCOMPARE(allList(target), five);
    // Clear empties the pick list but not the route, so the second import adds its two points to
    // the two already there.
    QCOMPARE(chartState.route.size(), std::size_t(4));

    // Cut short: what came before is kept, and the message says where.
    target.Cclear->click();
    // The third file ends after "<rte><name>R", which is 5 + 6 + 1 = 12 characters from the start
    // of "<rte>". The three valid waypoints lie before the cut and no route point does, so the
    // list gets three entries and the route stays at four.
    w.Cfileopen->click();
    QCOMPARE(allList(target), five.first(3));
    QCOMPARE(chartState.route.size(), std::size_t(4));
    QCOMPARE(fake.messages.size(), 1);
    QVERIFY2(
        fake.messages[0].text.startsWith(QStringLiteral("The file %1 cannot be read on as GPX: ")
                                             .arg(QDir::current().absoluteFilePath("cut.gpx"))),
        qPrintable(fake.messages[0].text));
    QVERIFY(target.isVisible());
}

// The first lines of a CSV file with a header, in a table under the fields;
// a click on a column's header offers it as latitude, longitude or label
// field, and the import then reads what was chosen.
void TestImportWindow::columnsTableChoosesTheFields()
{
    const QByteArray csv = "\"id\",\"ident\",\"name\",\"latitude_deg\",\"longitude_deg\"\r\n"
                           "1,\"YSSY\",\"Sydney, Kingsford Smith\",-33.9461,151.1772\r\n"
                           "2,\"SCEL\",\"Santiago\",-33.393,-70.7858\r\n"
                           "3,\"A\",\"a\",1,1\r\n4,\"B\",\"b\",1,1\r\n5,\"C\",\"c\",1,1\r\n";
    FakeDialogs fake;
    fake.openAnswers << writeFile("airports.csv", csv);
    Filedialog& w = window<Filedialog>();
    showWindow(w);
    // The table takes up no room until it is asked for; the size is noted here to prove that the
    // window grows with it.
    QVERIFY(w.Gcolumns->isHidden());
    const QSize before = w.size();
    w.Ccolumns->click();
    QVERIFY(w.Gcolumns->isVisible());
    QVERIFY(w.width() > before.width() && w.height() > before.height());
    QVERIFY(w.rect().contains(w.Gcolumns->geometry()));
    QCOMPARE(w.Gcolumns->rowCount(), 5); // the first five lines
    QCOMPARE(w.Gcolumns->columnCount(), 5);
    QCOMPARE(w.Gcolumns->horizontalHeaderItem(3)->text(), QStringLiteral("4 latitude_deg"));
    // Row 0 is the header line, so row 1 is the first record. The comma inside the quotes does not
    // split the name into two columns.
    QCOMPARE(w.Gcolumns->item(1, 2)->text(), QStringLiteral("Sydney, Kingsford Smith"));

    QHeaderView* header = w.Gcolumns->horizontalHeader();
    // The header's viewport is the widget that receives mouse presses, and five pixels right of a
    // section's left edge lie inside that section. Triggering an action from code does not close
    // the menu, so it is hidden by hand before the next click.
    const auto choose = [&](int section, int action) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
        QVERIFY(w.columnMenu()->isVisible());
        w.columnMenu()->actions()[action]->trigger();
        w.columnMenu()->hide();
    };
    // Sections and actions count from 0, field numbers from 1: section 3 with action 0 puts 4 into
    // the latitude field. Actions 1 and 2 stand for longitude and label.
    choose(3, 0);
    choose(4, 1);
    choose(2, 2);
    choose(1, 2);
    QCOMPARE(w.Tidopos->text(), QStringLiteral("4"));
    QCOMPARE(w.Tkeidopos->text(), QStringLiteral("5"));
    // A second label choice is added to the first and does not replace it. The order of the clicks
    // is kept, and with it the order of the label's lines: name first, then identifier.
    QCOMPARE(w.labelFields(), QStringLiteral("3,2"));

    fake.openAnswers << QDir::current().absoluteFilePath("airports.csv");
    w.Cfileopen->click();
    const QList<Entry> entries = allList(window<airportlist>());
    QCOMPARE(entries.size(), 5);
    QCOMPARE(entries[0], (Entry{"Sydney, Kingsford Smith\r\nYSSY", "-33.9461", "151.1772"}));
    QCOMPARE(entries[1], (Entry{"Santiago\r\nSCEL", "-33.393", "289.2142"}));
    QCOMPARE(window<airportlist>().importReport->text(),
             QStringLiteral("5 entries added to the Airport List; header line skipped."));

    // Another delimiter cuts the lines shown anew.
    w.Odemis->click();
    // The header line holds no blank and would give one column, so the widest line shown decides
    // the number of columns.
    QCOMPARE(w.Gcolumns->columnCount(), 3); // "Sydney, Kingsford Smith" has two blanks
}

void TestImportWindow::importOfAHeaderShowsTheColumns()
{
    FakeDialogs fake;
    fake.openAnswers << writeFile("plain.txt", "1,2,A\r\n")
                     << writeFile("named.csv", "lat,lon,ident\r\n1,2,A\r\n");
    Filedialog& w = window<Filedialog>();
    w.Cfileopen->click();
    QVERIFY(w.Gcolumns->isHidden()); // a file without header changes nothing
    w.Cfileopen->click();
    // isHidden() asks for the table's own state. isVisible() would also need the window around it
    // to be on screen, and this test never shows it.
    QVERIFY(!w.Gcolumns->isHidden());
    QCOMPARE(w.Gcolumns->horizontalHeaderItem(2)->text(), QStringLiteral("3 ident"));
    QCOMPARE(w.Gcolumns->rowCount(), 2);
}

// The label fields are checked before the open dialog appears, so a typing mistake costs the user
// no file choice. The queued answer must therefore survive the click.
void TestImportWindow::labelFieldsThatCannotBeRead()
{
    FakeDialogs fake;
    fake.openAnswers << writeFile("apt.txt", "1,2,A\r\n");
    Filedialog& w = window<Filedialog>();
    w.setLabelFields("3,x");
    w.Cfileopen->click();
    QCOMPARE(fake.messages.size(), 1);
    QCOMPARE(fake.messages[0].text,
             QStringLiteral("The label fields \"3,x\" cannot be read: write field numbers from 1 "
                            "as 3,4 or 3-5 (at most 64 of them)."));
    QCOMPARE(fake.openAnswers.size(), 1); // no file asked for
    QVERIFY(!window<airportlist>().isVisible());
}

// Supplies main() with an application object that widgets need. The class is declared in a source
// file and not in a header, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestImportWindow)
#include "test_importwindow.moc"
