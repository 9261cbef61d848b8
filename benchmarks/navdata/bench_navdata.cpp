// Navaids by the hundred thousand and by the million: importing them from a
// file, moving the whole list across with ">>" and "<<", and sorting either
// list, each through the real window on the offscreen platform, the visible
// list laid out and painted once after every step. Each of these runs next to
// its anchor, the least the same work can cost with plain Qt lists:
//   import   reading the file, cutting it into lines, one QString a line
//            (the file read whole and cut with memchr; and line by line with
//            QIODevice::readLine, as most Qt code reads a text file);
//   sort     std::stable_sort of the labels, case ignored;
//   ">>"     copying the three lists.
// The peak memory of an import is measured in a process of its own (this
// program started again with --import-peak=FILE), next to the same process
// importing an empty file. Apart from the window: cutting the file into lines
// and reading each line's text, for each kind of line end and text.
//
// Arguments: the number of entries; for the sort also the locale (0 the C
// locale, 1 a German one, whose collation goes through ICU sort keys) and the
// labels (0 names as the converter writes them, 1 random texts of any case,
// digits, blanks, punctuation and accented letters).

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
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <utility>

namespace {

constexpr int HUNDRED_THOUSAND = 100000;
constexpr int MILLION = 1000000;
constexpr char IMPORT_PEAK_OPTION[] = "--import-peak=";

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

// Any case, digits, blanks, punctuation and accented letters; no comma, the
// delimiter.
QString randomText(std::mt19937& random)
{
    static const QString characters = QString::fromUtf8(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789   .-/()'"
        "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F\xC3\xA9\xC3\xA8\xC3\xA0"
        "\xC3\xA7\xC3\xB1\xC3\xB8\xC3\xA5\xC3\x86\xC3\x89");
    QString text;
    const int length = 1 + int(random() % 30);
    for (int i = 0; i < length; ++i)
        text += characters[qsizetype(random() % std::uint32_t(characters.size()))];
    return text;
}

enum class Labels
{
    Converter,
    Random
};

// Records as the converter writes them: packed coordinates, a name, a
// frequency. Names repeat now and then, as idents do. Each name begins with
// `nameStart`; each line ends with `lineEnd`.
QByteArray navaidFile(int entries, QByteArrayView lineEnd = "\r\n", QByteArrayView nameStart = {},
                      Labels labels = Labels::Converter)
{
    std::mt19937 random(11);
    QByteArray bytes;
    bytes.reserve(qsizetype(entries) * 48);
    for (int i = 0; i < entries; ++i) {
        bytes += QStringLiteral("N%1%2%3,E%4%5%6,")
                     .arg(random() % 90, 3, 10, QChar(u'0'))
                     .arg(random() % 60, 2, 10, QChar(u'0'))
                     .arg(random() % 60, 2, 10, QChar(u'0'))
                     .arg(random() % 180, 3, 10, QChar(u'0'))
                     .arg(random() % 60, 2, 10, QChar(u'0'))
                     .arg(random() % 60, 2, 10, QChar(u'0'))
                     .toLatin1();
        bytes += nameStart;
        const QString name = labels == Labels::Random ? randomText(random)
                             : i % 10 == 0            ? QStringLiteral("SAME")
                                                      : randomName(random);
        bytes += QStringLiteral("%1,%2.%3")
                     .arg(name)
                     .arg(108 + random() % 10)
                     .arg(random() % 100, 2, 10, QChar(u'0'))
                     .toUtf8();
        bytes += lineEnd;
    }
    return bytes;
}

void settle()
{
    QCoreApplication::processEvents();
}

void importThroughWindow(const QString& fileName)
{
    FakeDialogs dialogs;
    dialogs.openAnswers << fileName;
    window<Filedialog>().Cfileopen->click();
    settle();
}

// A navaid file of `entries` lines written once, and the entries the import
// made of it, for the steps that start from a full list.
struct Fixture
{
    QTemporaryDir dir;
    QString fileName = dir.filePath(QStringLiteral("navaids.txt"));
    QList<NavaidEntry> entries;

    Fixture(int count, Labels labels)
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(navaidFile(count, "\r\n", {}, labels)) < 0)
            qFatal("cannot write %s", qPrintable(fileName));
        file.close();

        airportlist& list = window<airportlist>();
        list.Cclear->click();
        importThroughWindow(fileName);
        entries.reserve(list.List1[0]->count());
        for (int i = 0; i < list.List1[0]->count(); ++i)
            entries.append(
                {list.List1[0]->text(i), list.List1[1]->text(i), list.List1[2]->text(i)});
        list.Cclear->click();
        if (entries.size() != count)
            qFatal("the fixture's import lost entries");
    }
};

Fixture& fixture(int entries, Labels labels = Labels::Converter)
{
    static std::map<std::pair<int, Labels>, std::unique_ptr<Fixture>> made;
    std::unique_ptr<Fixture>& f = made[{entries, labels}];
    if (!f)
        f = std::make_unique<Fixture>(entries, labels);
    return *f;
}

void clearBoth(airportlist& list)
{
    list.Cclear->click();
    for (ListBox* box : list.List2)
        box->clear();
}

airportlist& emptyList()
{
    airportlist& list = window<airportlist>();
    clearBoth(list);
    showWindow(list);
    settle();
    return list;
}

int entriesOf(const benchmark::State& state)
{
    return int(state.range(0));
}

void BM_Import(benchmark::State& state)
{
    const int entries = entriesOf(state);
    Fixture& f = fixture(entries);
    airportlist& list = emptyList();
    for (auto _ : state) {
        state.PauseTiming();
        list.Cclear->click();
        settle();
        state.ResumeTiming();
        importThroughWindow(f.fileName);
    }
    if (list.List1[0]->count() != entries)
        state.SkipWithError("the import lost entries");
    clearBoth(list);
}

// An anchor of the import: `readLines` reads the open file into one QString
// a line, kept in a list.
template <class ReadLines>
void runImportAnchor(benchmark::State& state, ReadLines readLines)
{
    const int entries = entriesOf(state);
    Fixture& f = fixture(entries);
    qsizetype lines = 0;
    for (auto _ : state) {
        QFile file(f.fileName);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open the file");
        const QStringList texts = readLines(file);
        lines = texts.size();
        benchmark::DoNotOptimize(texts.data());
    }
    if (lines != entries)
        state.SkipWithError("the anchor lost lines");
}

// The file read whole, cut into lines at their line ends with memchr.
void BM_ImportAnchor(benchmark::State& state)
{
    runImportAnchor(state, [](QFile& file) {
        const QByteArray bytes = file.readAll();
        QStringList texts;
        const char* p = bytes.constData();
        const char* const end = p + bytes.size();
        while (p < end) {
            const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            if (!lineEnd)
                lineEnd = end;
            const char* textEnd = lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
            texts.append(QString::fromUtf8(p, textEnd - p));
            p = lineEnd + 1;
        }
        return texts;
    });
}

// As most Qt code reads a text file: QIODevice::readLine, one QByteArray a
// line, its line end cut off.
void BM_ImportAnchorReadLine(benchmark::State& state)
{
    runImportAnchor(state, [](QFile& file) {
        QStringList texts;
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            texts.append(QString::fromUtf8(line));
        }
        return texts;
    });
}

// The peak resident memory, in kB, of this program started again to import
// `fileName` through the File window; -1 when that process fails. The child
// reports its own high-water mark: the one the system keeps for a child that
// was started by cloning this process would include this process's memory.
long importPeakKb(const QString& fileName)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(IMPORT_PEAK_OPTION) + fileName});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const long peak = child.readAllStandardOutput().trimmed().toLong(&ok);
    return ok ? peak : -1;
}

// The high-water mark of this process's resident memory, in kB.
long residentPeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// What the child process started by importPeakKb does: one import, then its
// peak memory on standard output.
int importOnce(const QString& fileName)
{
    importThroughWindow(fileName);
    std::printf("%ld\n", residentPeakKb());
    unloadWindows();
    return 0;
}

// Not timed for speed: the counters are the peak memory of a process that
// imports the file, of one that imports an empty file, and the difference
// per entry.
void BM_ImportPeakMemory(benchmark::State& state)
{
    const int entries = entriesOf(state);
    Fixture& f = fixture(entries);
    const QString emptyFile = f.dir.filePath(QStringLiteral("empty.txt"));
    QFile(emptyFile).open(QIODevice::WriteOnly);
    long peak = 0;
    long base = 0;
    for (auto _ : state) {
        peak = importPeakKb(f.fileName);
        base = importPeakKb(emptyFile);
    }
    if (peak < 0 || base < 0)
        state.SkipWithError("the import process failed");
    state.counters["peak MB"] = double(peak) / 1024;
    state.counters["empty MB"] = double(base) / 1024;
    state.counters["bytes/entry"] = double(peak - base) * 1024 / entries;
}

void BM_MoveAllToPicked(benchmark::State& state)
{
    const int entries = entriesOf(state);
    airportlist& list = emptyList();
    list.appendToAll(fixture(entries).entries);
    for (auto _ : state) {
        list.Calladd->click();
        settle();
        state.PauseTiming();
        list.calldel->click();
        settle();
        state.ResumeTiming();
    }
    if (list.List1[0]->count() != entries)
        state.SkipWithError("the move lost entries");
    clearBoth(list);
}

void BM_MoveAllToAll(benchmark::State& state)
{
    const int entries = entriesOf(state);
    airportlist& list = emptyList();
    list.appendToAll(fixture(entries).entries);
    list.Calladd->click();
    for (auto _ : state) {
        list.calldel->click();
        settle();
        state.PauseTiming();
        list.Calladd->click();
        settle();
        state.ResumeTiming();
    }
    clearBoth(list);
}

// The anchor of ">>": the three lists of labels, latitude and longitude texts
// copied item by item.
void BM_MoveAnchor(benchmark::State& state)
{
    const int entries = entriesOf(state);
    std::array<QStringList, 3> lists;
    for (const NavaidEntry& entry : fixture(entries).entries) {
        lists[0].append(entry.label);
        lists[1].append(entry.latText);
        lists[2].append(entry.lonText);
    }
    for (auto _ : state) {
        for (const QStringList& list : lists) {
            QStringList copy(list.cbegin(), list.cend());
            benchmark::DoNotOptimize(copy.data());
        }
    }
}

void useLocale(benchmark::State& state)
{
    QLocale::setDefault(state.range(1) == 0 ? QLocale::c()
                                            : QLocale(QLocale::German, QLocale::Germany));
}

Labels labelsOf(const benchmark::State& state)
{
    return state.range(2) == 0 ? Labels::Converter : Labels::Random;
}

void BM_SortAllList(benchmark::State& state)
{
    const QList<NavaidEntry>& entries = fixture(entriesOf(state), labelsOf(state)).entries;
    useLocale(state);
    airportlist& list = emptyList();
    for (auto _ : state) {
        state.PauseTiming();
        list.Cclear->click();
        list.appendToAll(entries);
        settle();
        state.ResumeTiming();
        list.Command1->click();
        settle();
    }
    QLocale::setDefault(QLocale::c());
    clearBoth(list);
}

void BM_SortPickedList(benchmark::State& state)
{
    const QList<NavaidEntry>& entries = fixture(entriesOf(state), labelsOf(state)).entries;
    useLocale(state);
    airportlist& list = emptyList();
    for (auto _ : state) {
        state.PauseTiming();
        clearBoth(list);
        list.appendToAll(entries);
        list.Calladd->click();
        settle();
        state.ResumeTiming();
        list.Command2->click();
        settle();
    }
    QLocale::setDefault(QLocale::c());
    clearBoth(list);
}

// The anchor of the sort: the labels alone, std::stable_sort, case ignored.
void BM_SortAnchor(benchmark::State& state)
{
    QStringList labels;
    for (const NavaidEntry& entry : fixture(entriesOf(state), labelsOf(state)).entries)
        labels.append(entry.label);
    for (auto _ : state) {
        state.PauseTiming();
        QStringList sorted(labels.cbegin(), labels.cend());
        state.ResumeTiming();
        std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        benchmark::DoNotOptimize(sorted.data());
    }
}

// Argument 0: CR LF and ASCII names; 1: LF alone; 2: CR alone; 3: names in
// UTF-8 ("Zürich"); 4: names in Windows-1252.
void BM_LinesAndText(benchmark::State& state)
{
    static const QByteArray files[] = {
        navaidFile(HUNDRED_THOUSAND, "\r\n"),
        navaidFile(HUNDRED_THOUSAND, "\n"),
        navaidFile(HUNDRED_THOUSAND, "\r"),
        navaidFile(HUNDRED_THOUSAND, "\r\n", "Z\xC3\xBCrich "),
        navaidFile(HUNDRED_THOUSAND, "\r\n", "Z\xFCrich "),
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

void sortArguments(benchmark::internal::Benchmark* b)
{
    b->Args({HUNDRED_THOUSAND, 0, 0})->Args({HUNDRED_THOUSAND, 1, 0});
    for (int locale : {0, 1})
        for (int labels : {0, 1})
            b->Args({MILLION, locale, labels});
}

} // namespace

BENCHMARK(BM_Import)->Arg(HUNDRED_THOUSAND)->Arg(MILLION)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAnchor)->Arg(HUNDRED_THOUSAND)->Arg(MILLION)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAnchorReadLine)
    ->Arg(HUNDRED_THOUSAND)
    ->Arg(MILLION)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPeakMemory)->Arg(MILLION)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveAllToPicked)->Arg(HUNDRED_THOUSAND)->Arg(MILLION)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveAllToAll)->Arg(HUNDRED_THOUSAND)->Arg(MILLION)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveAnchor)->Arg(HUNDRED_THOUSAND)->Arg(MILLION)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAllList)->Apply(sortArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortPickedList)->Apply(sortArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAnchor)->Apply(sortArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesAndText)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 2
        && std::strncmp(argv[1], IMPORT_PEAK_OPTION, std::strlen(IMPORT_PEAK_OPTION)) == 0)
        return importOnce(QString::fromLocal8Bit(argv[1] + std::strlen(IMPORT_PEAK_OPTION)));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unloadWindows();
    return 0;
}
