// The sample data the project ships: data/airports.txt read through the real
// import window with its default settings gives every line as an entry, and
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

    void airportsAreConverterLines();
    void airportsImportLineByLine();
    void sampleSceneryIsTheWritersFile();
    void sampleSceneryConvertsToItsLines();
};

// Every line in the converter's airport form, each ended by CR LF as the
// converter ends them, and names in UTF-8.
void TestSampleData::airportsAreConverterLines()
{
    const QByteArray bytes = readData("airports.txt");
    QVERIFY(bytes.endsWith("\r\n"));
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // after the last line end
    QVERIFY2(lines.size() > 5000, QByteArray::number(lines.size()).constData());
    const QRegularExpression form(
        QStringLiteral("^[NS]\\d{7},[EW]\\d{7},[^\\r\\n]+,Elev[ -]\\d+ {3}000deg$"));
    for (const QByteArray& line : lines) {
        QVERIFY2(line.endsWith('\r') && line.count('\r') == 1, line.constData());
        const QByteArray text = line.chopped(1);
        QVERIFY2(QString::fromUtf8(text).toUtf8() == text, text.constData());
        QVERIFY2(form.match(QString::fromUtf8(text)).hasMatch(), text.constData());
    }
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
