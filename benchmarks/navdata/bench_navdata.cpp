// A hundred thousand navaids: importing them from a file, moving the whole
// list across with ">>" and "<<", and sorting either list, each through the
// real window on the offscreen platform, the visible list laid out and
// painted once after every step. Apart from the window: cutting the file into
// lines and reading each line's text, for each kind of line end and text.

#include "navdata/filedialog.h"
#include "navdata/picklist.h"
#include "navdata/recordimport.h"
#include "navdata/recordtext.h"
#include "shell/windowregistry.h"
#include "tests/shell/fakedialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int ENTRIES = 100000;

QString randomName(std::mt19937& random)
{
    QString name;
    const int length = 3 + int(random() % 18);
    for (int i = 0; i < length; ++i) {
        const char letter = char('A' + random() % 26);
        name += QChar::fromLatin1(random() % 2 ? letter : char(letter + ('a' - 'A')));
    }
    return name;
}

// Records as the converter writes them: packed coordinates, a name, a
// frequency. Names repeat now and then, as idents do. Each name begins with
// `nameStart`; each line ends with `lineEnd`.
QByteArray navaidFile(QByteArrayView lineEnd = "\r\n", QByteArrayView nameStart = {})
{
    std::mt19937 random(11);
    QByteArray bytes;
    bytes.reserve(ENTRIES * 48);
    for (int i = 0; i < ENTRIES; ++i) {
        bytes += QStringLiteral("N%1%2%3,E%4%5%6,")
                     .arg(random() % 90, 3, 10, QChar(u'0'))
                     .arg(random() % 60, 2, 10, QChar(u'0'))
                     .arg(random() % 60, 2, 10, QChar(u'0'))
                     .arg(random() % 180, 3, 10, QChar(u'0'))
                     .arg(random() % 60, 2, 10, QChar(u'0'))
                     .arg(random() % 60, 2, 10, QChar(u'0'))
                     .toLatin1();
        bytes += nameStart;
        bytes += QStringLiteral("%1,%2.%3")
                     .arg(i % 10 == 0 ? QStringLiteral("SAME") : randomName(random))
                     .arg(108 + random() % 10)
                     .arg(random() % 100, 2, 10, QChar(u'0'))
                     .toLatin1();
        bytes += lineEnd;
    }
    return bytes;
}

struct Fixture
{
    QTemporaryDir dir;
    QString fileName = dir.filePath(QStringLiteral("navaids.txt"));
    QList<NavaidEntry> entries;

    Fixture()
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(navaidFile()) < 0)
            qFatal("cannot write %s", qPrintable(fileName));
        file.close();

        // The entries of the file, for the steps that start from a full list.
        FakeDialogs dialogs;
        dialogs.openAnswers << fileName;
        window<Filedialog>().Cfileopen->click();
        airportlist& list = window<airportlist>();
        for (int i = 0; i < list.List1[0]->count(); ++i)
            entries.append(
                {list.List1[0]->text(i), list.List1[1]->text(i), list.List1[2]->text(i)});
        list.Cclear->click();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

airportlist& emptyList()
{
    airportlist& list = window<airportlist>();
    list.Cclear->click();
    list.List2[0]->clear();
    list.List2[1]->clear();
    list.List2[2]->clear();
    showWindow(list);
    QCoreApplication::processEvents();
    return list;
}

void settle()
{
    QCoreApplication::processEvents();
}

void BM_Import(benchmark::State& state)
{
    Fixture& f = fixture();
    airportlist& list = emptyList();
    FakeDialogs dialogs;
    for (auto _ : state) {
        state.PauseTiming();
        list.Cclear->click();
        dialogs.openAnswers << f.fileName;
        settle();
        state.ResumeTiming();
        window<Filedialog>().Cfileopen->click();
        settle();
    }
    if (list.List1[0]->count() != ENTRIES)
        state.SkipWithError("the import lost entries");
}

void BM_MoveAllToPicked(benchmark::State& state)
{
    airportlist& list = emptyList();
    list.appendToAll(fixture().entries);
    for (auto _ : state) {
        list.Calladd->click();
        settle();
        state.PauseTiming();
        list.calldel->click();
        settle();
        state.ResumeTiming();
    }
}

void BM_MoveAllToAll(benchmark::State& state)
{
    airportlist& list = emptyList();
    list.appendToAll(fixture().entries);
    list.Calladd->click();
    for (auto _ : state) {
        list.calldel->click();
        settle();
        state.PauseTiming();
        list.Calladd->click();
        settle();
        state.ResumeTiming();
    }
}

// Argument 0: the C locale; 1: a German locale, whose collation goes through
// ICU sort keys.
void useLocale(benchmark::State& state)
{
    QLocale::setDefault(state.range(0) == 0 ? QLocale::c()
                                            : QLocale(QLocale::German, QLocale::Germany));
}

void BM_SortAllList(benchmark::State& state)
{
    useLocale(state);
    airportlist& list = emptyList();
    for (auto _ : state) {
        state.PauseTiming();
        list.Cclear->click();
        list.appendToAll(fixture().entries);
        settle();
        state.ResumeTiming();
        list.Command1->click();
        settle();
    }
    QLocale::setDefault(QLocale::c());
}

void BM_SortPickedList(benchmark::State& state)
{
    useLocale(state);
    airportlist& list = emptyList();
    for (auto _ : state) {
        state.PauseTiming();
        list.Cclear->click();
        list.List2[0]->clear();
        list.List2[1]->clear();
        list.List2[2]->clear();
        list.appendToAll(fixture().entries);
        list.Calladd->click();
        settle();
        state.ResumeTiming();
        list.Command2->click();
        settle();
    }
    QLocale::setDefault(QLocale::c());
}

// Argument 0: CR LF and ASCII names; 1: LF alone; 2: CR alone; 3: names in
// UTF-8 ("Zürich"); 4: names in Windows-1252.
void BM_LinesAndText(benchmark::State& state)
{
    static const QByteArray files[] = {
        navaidFile("\r\n"),
        navaidFile("\n"),
        navaidFile("\r"),
        navaidFile("\r\n", "Z\xC3\xBCrich "),
        navaidFile("\r\n", "Z\xFCrich "),
    };
    QByteArray bytes = files[state.range(0)];
    qsizetype characters = 0;
    for (auto _ : state) {
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        readRecordLines(file,
                        [&](QByteArrayView line) { characters += recordLineText(line).size(); });
    }
    benchmark::DoNotOptimize(characters);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveAllToPicked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveAllToAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAllList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortPickedList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesAndText)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unloadWindows();
    return 0;
}
