// The sample data the project ships: data/airports.txt read through the real
// import window with its default settings gives every line as an entry,
// data/airports.csv with its columns chosen gives the same airports, and
// data/sample.bgl is the fixture writer's file and converts to its lines.

#include "converter/form1.h"
#include "navdata/filedialog.h"
#include "navdata/listbox.h"
#include "navdata/picklist.h"
#include "navdata/recordfields.h"
#include "numtext/numtext.h"
#include "shell/activation.h"
#include "shell/windowregistry.h"
#include "tests/converter/scripted_dialogs.h"
#include "tests/shell/fakedialogs.h"
#include "tests/ship/sample_scenery.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readData(const char* name)
{
    QFile file(QDir(QStringLiteral(KARTOVO_DATA_DIR)).filePath(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class TestSampleData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ActivationDispatcher::instance().install(); }
    void cleanup() { unloadWindows(); }

    void airportsAreSampleLines();
    void airportsImportLineByLine();
    void csvGivesTheSameAirports();
    void sampleSceneryIsTheWritersFile();
    void sampleSceneryConvertsToItsLines();
};

// Every line with packed coordinates as the converter writes them, the name,
// the ident and the elevation with its unit where the source has one, and
// nothing made up (no heading). Each ended by CR LF, names in UTF-8.
void TestSampleData::airportsAreSampleLines()
{
    const QByteArray bytes = readData("airports.txt");
    QVERIFY(bytes.endsWith("\r\n"));
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // after the last line end
    QVERIFY2(lines.size() > 5000, QByteArray::number(lines.size()).constData());
    const QRegularExpression form(
        QStringLiteral("^[NS]\\d{7},[EW]\\d{7},[^\\r\\n]+,[^ ,\\r\\n]+(  Elev -?\\d+ ft)?$"));
    qsizetype withoutElevation = 0;
    for (const QByteArray& line : lines) {
        QVERIFY2(line.endsWith('\r') && line.count('\r') == 1, line.constData());
        const QByteArray text = line.chopped(1);
        QVERIFY2(QString::fromUtf8(text).toUtf8() == text, text.constData());
        QVERIFY2(form.match(QString::fromUtf8(text)).hasMatch(), text.constData());
        QVERIFY2(!text.endsWith("deg"), text.constData());
        withoutElevation += !text.contains("  Elev ");
    }
    // The source leaves some elevations empty: those lines have none.
    QVERIFY(withoutElevation > 0 && withoutElevation < lines.size() / 10);
}

void TestSampleData::airportsImportLineByLine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir::setCurrent(dir.path());
    const QByteArray bytes = readData("airports.txt");
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();

    FakeDialogs answers;
    answers.openAnswers << QDir(QStringLiteral(KARTOVO_DATA_DIR)).filePath("airports.txt");
    Filedialog& import = window<Filedialog>();
    QTest::mouseClick(import.Cfileopen, Qt::LeftButton);

    airportlist& airports = window<airportlist>();
    QVERIFY(airports.isVisible());
    QCOMPARE(airports.List1[0]->count(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i].chopped(1));
        const QStringList fields = line.split(QLatin1Char(','));
        const double lat = coordToDegrees(fields[0]).value();
        const double lon = coordToDegrees(fields[1]).value();
        QCOMPARE(airports.List1[1]->text(i), decimalText(lat));
        QCOMPARE(airports.List1[2]->text(i), decimalText(lon));
        QCOMPARE(airports.List1[0]->text(i), fields.mid(2).join(QStringLiteral("\r\n")));
    }
}

// Through the real File window: the CSV with "Lat position" 5, "Lon position"
// 6 and "Label fields" 4,2 gives the airports of airports.txt, in its order,
// each to within a second of arc (the packed form keeps whole seconds), in
// its hemisphere, labelled with its name and ident; the header line is
// skipped and not counted.
void TestSampleData::csvGivesTheSameAirports()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir::setCurrent(dir.path());
    const QDir data(QStringLiteral(KARTOVO_DATA_DIR));
    FakeDialogs answers;
    answers.openAnswers << data.filePath("airports.txt") << data.filePath("airports.csv");
    Filedialog& import = window<Filedialog>();
    airportlist& airports = window<airportlist>();
    QTest::mouseClick(import.Cfileopen, Qt::LeftButton);
    const int count = airports.List1[0]->count();
    QCOMPARE(count, 5210);
    QStringList textLabels;
    QList<double> textLats;
    QList<double> textLons;
    for (int i = 0; i < count; ++i) {
        textLabels.append(airports.List1[0]->text(i));
        textLats.append(leadingNumber(airports.List1[1]->text(i)));
        textLons.append(leadingNumber(airports.List1[2]->text(i)));
    }
    QTest::mouseClick(airports.Cclear, Qt::LeftButton);

    import.Tidopos->setText("5");
    import.Tkeidopos->setText("6");
    import.setLabelFields("4,2");
    QTest::mouseClick(import.Cfileopen, Qt::LeftButton);
    QVERIFY(answers.messages.isEmpty());
    QCOMPARE(airports.List1[0]->count(), count);
    QCOMPARE(airports.importReport->text(),
             QStringLiteral("5,210 entries added to the Airport List; header line skipped."));

    QFile csv(data.filePath("airports.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    csv.readLine(); // the header
    RecordFieldList fields;
    int south = 0;
    int west = 0;
    // A second, and the last bit of a double: the packed form cuts 26.54 to
    // 26 32 23, as the sum in doubles falls just short of 24 seconds.
    const double second = 1.0 / 3600 + 1e-9;
    for (int i = 0; i < count; ++i) {
        fields.split(QString::fromUtf8(csv.readLine()).trimmed(), u",");
        const double lat = leadingNumber(airports.List1[1]->text(i));
        const double lon = leadingNumber(airports.List1[2]->text(i));
        QVERIFY2(std::abs(lat - textLats[i]) <= second, qPrintable(textLabels[i]));
        QVERIFY2(std::abs(lon - textLons[i]) <= second, qPrintable(textLabels[i]));
        // In its hemisphere, as the source's sign says.
        const bool southern = fields.at(4).startsWith(u'-');
        const bool western = fields.at(5).startsWith(u'-');
        QCOMPARE(lat < 0, southern && lat != 0);
        QVERIFY(western ? lon > 180 : lon <= 180);
        south += southern;
        west += western;
        // Name and ident, as the text file has them before its elevation.
        const QString name = fields.at(3).toString();
        const QString ident = fields.at(1).toString();
        QCOMPARE(airports.List1[0]->text(i), name + QStringLiteral("\r\n") + ident);
        QString textLabel = textLabels[i];
        textLabel.replace(QStringLiteral("\r\n"), QStringLiteral(","));
        QVERIFY2(textLabel == name + u',' + ident
                     || textLabel.startsWith(name + u',' + ident + QStringLiteral("  Elev ")),
                 qPrintable(textLabel));
    }
    QVERIFY(south > 500 && west > 1000);
}

void TestSampleData::sampleSceneryIsTheWritersFile()
{
    QCOMPARE(readData("sample.bgl"), sampleScenery());
}

// Through the converter's window, every kind ticked, over write.
void TestSampleData::sampleSceneryConvertsToItsLines()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScriptedDialogs dialogs;
    Form1 form(dialogs);
    form.show();
    for (QCheckBox* kind : {form.Check1, form.Check2, form.Check3, form.Check4})
        QTest::mouseClick(kind, Qt::LeftButton);
    dialogs.openAnswers.push_back(
        QStringList{QDir(QStringLiteral(KARTOVO_DATA_DIR)).filePath("sample.bgl")});
    const QString output = dir.filePath(QStringLiteral("sample.txt"));
    dialogs.saveAnswers.push_back(output);
    QTest::mouseClick(form.Command1, Qt::LeftButton);

    QFile written(output);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QByteArray expected;
    for (const QByteArray& line : sampleSceneryLines())
        expected += line + "\r\n";
    QCOMPARE(written.readAll(), expected);
}

QTEST_MAIN(TestSampleData)
#include "test_sample_data.moc"
