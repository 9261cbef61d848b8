// A restart that carries on where the last run ended: the origin ready to be
// drawn, the pick lists and the sizes of the windows back; and the question
// at Close before stored settings that were never put back are written over.

#include "entry/setting.h"
#include "navdata/filedialog.h"
#include "navdata/picklist.h"
#include "render/drawbox.h"
#include "render/route.h"
#include "settings/optionbox.h"
#include "settings/settingsrecord.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/checkboxvalue.h"
#include "shell/navimap.h"
#include "shell/windowregistry.h"
#include "tests/settings/settingsruns.h"
#include "tests/shell/fakedialogs.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

namespace {

void press(QPushButton* button)
{
    ActivationDispatcher::instance().activate(window<navimap>());
    QTest::mouseClick(button, Qt::LeftButton);
}

void tick(QCheckBox* box)
{
    QVERIFY(setCheckBoxValue(*box, 1));
}

QByteArray ownFileBytes()
{
    QFile file(QStringLiteral("kartovo.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The six lists of a window, box by box.
QList<TextList> listsOf(const PickListWindow& w)
{
    QList<TextList> lists;
    for (const ListBox* box : w.List1)
        lists.append(box->items());
    for (const ListBox* box : w.List2)
        lists.append(box->items());
    return lists;
}

// Labels that only come back whole if nothing is lost on the way: lines of a
// label, a tab, a backslash and its letter, letters beyond ASCII, a control
// character.
const QByteArray NAVAIDS = "N0353045,E1394500,HANEDA,Elev 35\r\n"
                           "35.5,139.75,A\tB\\n,x\r\n"
                           "N0653936,W0180421,Akureyri \xc3\x9e\xc3\xb3r,\x01\r\n"
                           "S0335600,E1511000,SYDNEY\r\n";

} // namespace

class CarryOnTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScratchRun> m_run;

private slots:
    void initTestCase() { ActivationDispatcher::instance().install(); }
    void init()
    {
        m_run = std::make_unique<ScratchRun>();
        QVERIFY(m_run->entered());
    }
    void cleanup() { m_run.reset(); }

    // Import, pick, set the origin, tick the Load boxes of the origin and
    // the window positions (and the latter's save box), Close; at the
    // restart Display is enabled, the lists and picks are back byte for
    // byte and the windows have the sizes the user gave them.
    void restartCarriesOn()
    {
        startRun(true);
        writeFile(QStringLiteral("navaids.txt"), NAVAIDS);
        m_run->dialogs.openAnswers << QStringLiteral("navaids.txt");
        window<Filedialog>().Cfileopen->click();
        airportlist& apt = window<airportlist>();
        QCOMPARE(apt.List1[0]->count(), 4);
        moveToPicked(apt, 2);
        moveToPicked(apt, 0);
        apt.List2[0]->setSelectedIndex(0);
        apt.Command3->click();
        const double lat = chartState.originLat;
        const double lon = chartState.originLon;
        QCOMPARE(lat, 65.66);
        optionbox& box = window<optionbox>();
        tick(box.Cl[0]);
        tick(box.Clwindow);
        tick(box.Cswindow);
        apt.resize(apt.size() + QSize(240, 120));
        press(window<navimap>().Cdrawdisplay);
        drawbox& drawn = window<drawbox>();
        drawn.resize(QSize(500, 400));
        QTRY_COMPARE(drawn.image().size(), QSize(500, 400));
        QVERIFY(drawn.userSized());
        const QList<TextList> lists = listsOf(apt);
        const auto pickedLats = apt.pickedLatitudes();
        const std::vector<double> lats(pickedLats.begin(), pickedLats.end());
        QCOMPARE(lats.size(), std::size_t(2));
        const QSize listSize = apt.size();
        endRun();

        // The lists' file reads as text.
        QFile listsFile(QStringLiteral("kartovo-lists.txt"));
        QVERIFY(listsFile.open(QIODevice::ReadOnly));
        const QByteArray text = listsFile.readAll();
        QVERIFY2(text.contains("\n35.5\t139.75\tA\\tB\\\\n\\r\\nx\n"), text.constData());
        QVERIFY(text.contains("\tAkureyri \xc3\x9e\xc3\xb3r\\r\\n\\u0001\n"));

        startRun(true);
        QCOMPARE(chartState.originLat, lat);
        QCOMPARE(chartState.originLon, lon);
        QVERIFY(!chartState.tableStale);
        QVERIFY(window<navimap>().Cdrawdisplay->isEnabled());
        QVERIFY(window<navimap>().Cdrawprinter->isEnabled());
        airportlist& again = window<airportlist>();
        QCOMPARE(listsOf(again), lists);
        // The numbers the chart reads come back with the texts.
        const auto againLats = again.pickedLatitudes();
        QCOMPARE(std::vector<double>(againLats.begin(), againLats.end()), lats);
        QCOMPARE(again.size(), listSize);
        press(window<navimap>().Cdrawdisplay);
        QCOMPARE(window<drawbox>().size(), QSize(500, 400));
        QVERIFY(m_run->dialogs.saveQuestions.isEmpty());
        endRun();
    }

    // The origin 35.55, 139.78 was saved with its Load box clear; the next
    // run starts at 0, 0, the user ticks the box and closes: the program
    // asks before writing 0, 0 over what is stored.
    void questionBeforeWritingOverWhatWasNeverLoaded_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Save") << int(SaveAnswer::Save);
        QTest::newRow("Don't save") << int(SaveAnswer::DontSave);
        QTest::newRow("Cancel") << int(SaveAnswer::Cancel);
    }

    void questionBeforeWritingOverWhatWasNeverLoaded()
    {
        QFETCH(int, answer);
        startRun();
        chartState.originLat = 35.55;
        chartState.originLon = 139.78;
        endRun();
        const QByteArray stored = fileBytes();

        startRun();
        QCOMPARE(chartState.originLat, 0.0);
        tick(window<optionbox>().Cl[0]);
        tick(window<optionbox>().Cl[6]); // the scale box: unchanged, so not named
        m_run->dialogs.saveQuestionAnswers << SaveAnswer(answer);
        const bool closed = window<navimap>().close();

        QCOMPARE(m_run->dialogs.saveQuestions.size(), 1);
        QCOMPARE(
            m_run->dialogs.saveQuestions[0].text,
            QStringLiteral("Save the current settings over those stored in kartovo.cfg? (Origin)"));
        QCOMPARE(closed, SaveAnswer(answer) != SaveAnswer::Cancel);
        if (!closed) {
            // Nothing written; the program goes on with its windows.
            QCOMPARE(fileBytes(), stored);
            QVERIFY(isLoaded<optionbox>());
            QCOMPARE(checkBoxValue(*window<optionbox>().Cl[0]), 1);
            return;
        }
        delete &window<navimap>();
        const SettingsRecord saved = unpackSettingsRecord(fileBytes());
        QCOMPARE(saved.loadFlags[0], std::int16_t(1));
        QCOMPARE(saved.originLat, SaveAnswer(answer) == SaveAnswer::Save ? 0 : 36);
        QCOMPARE(saved.originLon, SaveAnswer(answer) == SaveAnswer::Save ? 0 : 140);

        // With the box ticked the next start puts back what was kept.
        startRun();
        QCOMPARE(chartState.originLat, SaveAnswer(answer) == SaveAnswer::Save ? 0.0 : 35.55);
        endRun();
        QCOMPARE(m_run->dialogs.saveQuestions.size(), 1);
    }

    // The rows kept in kartovo.ini alone, "Chart layers" and "Route", are
    // asked about as the record's: a value saved with the row's Load box
    // clear, the box ticked in the next run, Close. Their own boxes are
    // saved whatever the answer. A row whose values are as stored is not
    // named.
    void questionCoversTheRowsBeyondTheRecord_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("unchanged");
        for (const QString& row : {QStringLiteral("Chart layers"), QStringLiteral("Route")}) {
            QTest::addRow("%s, Save", qPrintable(row)) << row << int(SaveAnswer::Save) << false;
            QTest::addRow("%s, Don't save", qPrintable(row))
                << row << int(SaveAnswer::DontSave) << false;
            QTest::addRow("%s, Cancel", qPrintable(row)) << row << int(SaveAnswer::Cancel) << false;
            QTest::addRow("%s as stored", qPrintable(row)) << row << int(SaveAnswer::Save) << true;
        }
    }

    void questionCoversTheRowsBeyondTheRecord()
    {
        QFETCH(QString, row);
        QFETCH(int, answer);
        QFETCH(bool, unchanged);
        const bool layers = row == QLatin1String("Chart layers");
        const std::vector<RouteWaypoint> route = {{QStringLiteral("HND"), 35.55, 139.78},
                                                  {QStringLiteral("KIX"), 34.43, 135.23}};
        // The value of the row as it stands: rings every 50 NM, the route.
        const auto setValue = [&] {
            if (layers)
                window<setting>().Trings->setText(QStringLiteral("50"));
            else
                chartState.route = route;
        };
        const auto hasValue = [&] {
            return layers ? window<setting>().Trings->text() == QLatin1String("50")
                          : chartState.route.size() == 2;
        };
        QCheckBox* load = layers ? window<optionbox>().Cllayers : window<optionbox>().Clroute;

        startRun();
        setValue();
        QVERIFY(setCheckBoxValue(*load, 0));
        endRun();
        const QByteArray stored = ownFileBytes();

        startRun();
        load = layers ? window<optionbox>().Cllayers : window<optionbox>().Clroute;
        QVERIFY(!hasValue());
        if (unchanged)
            setValue();
        tick(load);
        m_run->dialogs.saveQuestionAnswers << SaveAnswer(answer);
        const bool closed = window<navimap>().close();
        if (unchanged) {
            QVERIFY(m_run->dialogs.saveQuestions.isEmpty());
            delete &window<navimap>();
            return;
        }
        QCOMPARE(m_run->dialogs.saveQuestions.size(), 1);
        QCOMPARE(m_run->dialogs.saveQuestions[0].text,
                 "Save the current settings over those stored in kartovo.cfg? (" + row + ")");
        QCOMPARE(closed, SaveAnswer(answer) != SaveAnswer::Cancel);
        if (!closed) {
            QCOMPARE(ownFileBytes(), stored);
            return;
        }
        delete &window<navimap>();

        // The box stays ticked; the value is the current one or the kept one.
        startRun();
        QCOMPARE(hasValue(), SaveAnswer(answer) == SaveAnswer::DontSave);
        endRun();
        QCOMPARE(m_run->dialogs.saveQuestions.size(), 1);
    }

    // Without a settings file there is nothing stored to write over.
    void firstRunNeverAsks()
    {
        startRun();
        tick(window<optionbox>().Cl[0]);
        tick(window<optionbox>().Cl[3]);
        chartState.originLat = 10;
        endRun();
        QVERIFY(m_run->dialogs.saveQuestions.isEmpty());
        QCOMPARE(unpackSettingsRecord(fileBytes()).originLat, 10);
    }

    // The lists' file missing or damaged: nothing is loaded, and the pick
    // lists' report line says why.
    void listsFileMissingOrDamaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << QByteArray() << "kartovo-lists.txt is missing";
        QTest::newRow("an entry without label")
            << QByteArray("Kartovo pick lists 1\n[Airport List: all]\n35.5\t139.75\n")
            << "kartovo-lists.txt is damaged (line 3: an entry needs latitude, longitude and "
               "label)";
        QTest::newRow("another file") << QByteArray("N0353045,E1394500,HANEDA\r\n")
                                      << "kartovo-lists.txt is damaged (line 1: this is no "
                                         "pick-list file of this program)";
    }

    void listsFileMissingOrDamaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        startRun();
        window<airportlist>().appendToAll(
            {{QStringLiteral("KEPT"), QStringLiteral("1"), QStringLiteral("2")}});
        endRun();
        QFile::remove(QStringLiteral("kartovo-lists.txt"));
        if (!bytes.isEmpty())
            writeFile(QStringLiteral("kartovo-lists.txt"), bytes);

        startRun();
        for (PickListWindow* w : std::initializer_list<PickListWindow*>{
                 &window<airportlist>(), &window<vorlist>(), &window<ndblist>()}) {
            QCOMPARE(w->List1[0]->count(), 0);
            QCOMPARE(w->List2[0]->count(), 0);
            const QString report = w->importReport->text();
            QVERIFY2(report.startsWith(
                         QStringLiteral("The pick lists of the last run were not loaded: "))
                         && report.contains(problem),
                     qPrintable(report));
        }
        endRun();
    }
};

QTEST_MAIN(CarryOnTest)
#include "test_carryon.moc"
