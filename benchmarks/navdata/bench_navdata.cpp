// Navaids by the hundred thousand and by the million: importing them from a
// file, moving the whole list across with ">>" and "<<", and sorting either
// list, each through the real window on the offscreen platform, the visible
// list laid out and painted once after every step. Each of these runs next to
// its anchor, the least the same work can cost with plain Qt lists:
//   import   reading the file, cutting it into lines with memchr, reading
//            both coordinates of a line with std::from_chars and keeping
//            them, and its label as one QString (also: line by line with
//            QIODevice::readLine, each line one QString, as most Qt code
//            reads a text file); its lists freed outside the timed part, as
//            the import's "Clear" is;
//   sort     ICU sort keys of the labels in the collation the program uses,
//            made once, then std::stable_sort of the labels by them;
//   ">>"     a bare QListView over a QStringListModel, and two hidden ones,
//            handing their whole lists over to three others, laid out and
//            painted as the window is.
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
#include <QListView>
#include <QLocale>
#include <QProcess>
#include <QStringListModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <limits>
#include <malloc.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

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
    Random,
    Airports, // the lines of data/airports.txt, over and over
};

// `entries` lines of data/airports.txt in turn, as often as it takes: the
// shape and label lengths of a real file, each line ending in a line feed as
// there.
QByteArray airportsFile(int entries)
{
    QFile source(QStringLiteral(KARTOVO_DATA_DIR "/airports.txt"));
    if (!source.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(source.fileName()));
    QList<QByteArray> lines = source.readAll().split('\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        qFatal("%s holds no line", qPrintable(source.fileName()));
    QByteArray bytes;
    bytes.reserve(qsizetype(entries) * 64);
    for (int i = 0; i < entries; ++i) {
        bytes += lines[i % lines.size()];
        bytes += '\n';
    }
    return bytes;
}

// Records as the converter writes them: packed coordinates, a name, a
// frequency. Names repeat now and then, as idents do. Each name begins with
// `nameStart`; each line ends with `lineEnd`.
QByteArray navaidFile(int entries, QByteArrayView lineEnd = "\r\n", QByteArrayView nameStart = {},
                      Labels labels = Labels::Converter)
{
    if (labels == Labels::Airports)
        return airportsFile(entries);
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
        // A short write (a full disk) would show up later as lost entries.
        const QByteArray bytes = navaidFile(count, "\r\n", {}, labels);
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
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

void runImport(benchmark::State& state, Labels labels)
{
    const int entries = entriesOf(state);
    Fixture& f = fixture(entries, labels);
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

void BM_Import(benchmark::State& state)
{
    runImport(state, Labels::Converter);
}

// Lines shaped like those of data/airports.txt: longer labels with blanks.
void BM_ImportAirports(benchmark::State& state)
{
    runImport(state, Labels::Airports);
}

// What an anchor of the import keeps of a file: one QString a line (its
// label where the anchor reads the coordinates) and the coordinates read.
struct AnchorLines
{
    QStringList texts;
    std::vector<double> numbers;
};

// An anchor of the import: `readLines` reads the open file into an
// AnchorLines.
template <class ReadLines>
void runImportAnchor(benchmark::State& state, ReadLines readLines,
                     Labels labels = Labels::Converter)
{
    const int entries = entriesOf(state);
    Fixture& f = fixture(entries, labels);
    qsizetype lines = 0;
    for (auto _ : state) {
        QFile file(f.fileName);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open the file");
        AnchorLines read = readLines(file);
        lines = read.texts.size();
        benchmark::DoNotOptimize(read.texts.data());
        benchmark::DoNotOptimize(read.numbers.data());
        // Freed untimed, as the import's lists are by the untimed "Clear".
        state.PauseTiming();
        read = AnchorLines();
        state.ResumeTiming();
    }
    if (lines != entries)
        state.SkipWithError("the anchor lost lines");
}

// The number std::from_chars reads from `from` to `to` after the
// coordinate's hemisphere letter; NaN where it reads none.
double anchorCoordinate(const char* from, const char* to)
{
    double value = std::numeric_limits<double>::quiet_NaN();
    if (from < to)
        std::from_chars(from + 1, to, value);
    return value;
}

// The file read whole, cut into lines at their line ends with memchr; in each
// line both coordinates (the first two fields) read with std::from_chars and
// kept, and the rest, the label, one QString.
AnchorLines memchrLines(QFile& file)
{
    const QByteArray bytes = file.readAll();
    AnchorLines read;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lineEnd)
            lineEnd = end;
        const char* textEnd = lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        const char* label = p;
        for (int field = 0; field < 2; ++field) {
            const auto* comma =
                static_cast<const char*>(std::memchr(label, ',', size_t(textEnd - label)));
            const char* fieldEnd = comma ? comma : textEnd;
            read.numbers.push_back(anchorCoordinate(label, fieldEnd));
            label = comma ? comma + 1 : textEnd;
        }
        read.texts.append(QString::fromUtf8(label, textEnd - label));
        p = lineEnd + 1;
    }
    return read;
}

void BM_ImportAnchor(benchmark::State& state)
{
    runImportAnchor(state, memchrLines);
}

void BM_ImportAirportsAnchor(benchmark::State& state)
{
    runImportAnchor(state, memchrLines, Labels::Airports);
}

// As most Qt code reads a text file: QIODevice::readLine, one QByteArray a
// line, its line end cut off; each line whole one QString.
void BM_ImportAnchorReadLine(benchmark::State& state)
{
    runImportAnchor(state, [](QFile& file) {
        AnchorLines read;
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            read.texts.append(QString::fromUtf8(line));
        }
        return read;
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
void runImportPeakMemory(benchmark::State& state, Labels labels)
{
    const int entries = entriesOf(state);
    Fixture& f = fixture(entries, labels);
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

void BM_ImportPeakMemory(benchmark::State& state)
{
    runImportPeakMemory(state, Labels::Converter);
}

void BM_ImportAirportsPeakMemory(benchmark::State& state)
{
    runImportPeakMemory(state, Labels::Airports);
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

// The anchor of ">>": a window of two bare list views, each over a
// QStringListModel, with two hidden models beside each for the coordinate
// texts; ">>" hands each list over whole to its counterpart, then the window
// is laid out and painted. "<<" untimed.
void BM_MoveAnchor(benchmark::State& state)
{
    const int entries = entriesOf(state);
    std::array<QStringList, 3> lists;
    for (const NavaidEntry& entry : fixture(entries).entries) {
        lists[0].append(entry.label);
        lists[1].append(entry.latText);
        lists[2].append(entry.lonText);
    }
    QWidget window;
    window.resize(460, 300);
    std::array<QStringListModel, 3> all, picked;
    QListView allView(&window), pickedView(&window);
    for (QListView* view : {&allView, &pickedView})
        view->setUniformItemSizes(true);
    allView.setGeometry(10, 10, 200, 280);
    pickedView.setGeometry(250, 10, 200, 280);
    allView.setModel(&all[0]);
    pickedView.setModel(&picked[0]);
    for (std::size_t k = 0; k < lists.size(); ++k)
        all[k].setStringList(lists[k]);
    lists = {};
    window.show();
    settle();
    const auto handOver = [](std::array<QStringListModel, 3>& from,
                             std::array<QStringListModel, 3>& to) {
        for (std::size_t k = 0; k < from.size(); ++k) {
            to[k].setStringList(from[k].stringList());
            from[k].setStringList({});
        }
    };
    for (auto _ : state) {
        handOver(all, picked);
        settle();
        state.PauseTiming();
        handOver(picked, all);
        settle();
        state.ResumeTiming();
    }
    if (all[0].rowCount() != entries)
        state.SkipWithError("the anchor lost entries");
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

// ICU's collator for the locale the sort uses: case ignored, accents not,
// as the program's sort; in the C locale the root collation.
UCollator* anchorCollator()
{
    const QLocale locale;
    const QByteArray name = locale.language() == QLocale::C
                                ? QByteArray()
                                : locale.bcp47Name().replace(u'-', u'_').toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(name.constData(), &status);
    if (U_FAILURE(status))
        return nullptr;
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    return collator;
}

// The anchor of the sort: the labels alone, a sort key each made once with
// ICU, then std::stable_sort by the keys.
void BM_SortAnchor(benchmark::State& state)
{
    QStringList labels;
    for (const NavaidEntry& entry : fixture(entriesOf(state), labelsOf(state)).entries)
        labels.append(entry.label);
    useLocale(state);
    UCollator* const collator = anchorCollator();
    QLocale::setDefault(QLocale::c());
    if (!collator) {
        state.SkipWithError("no collator");
        return;
    }
    std::vector<std::string> keys(std::size_t(labels.size()));
    std::vector<int> order(std::size_t(labels.size()));
    for (auto _ : state) {
        std::array<std::uint8_t, 512> buffer;
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const QString& label = labels[i];
            const auto* text = reinterpret_cast<const UChar*>(label.utf16());
            int32_t size = ucol_getSortKey(collator, text, int32_t(label.size()), buffer.data(),
                                           int32_t(buffer.size()));
            std::string& key = keys[std::size_t(i)];
            if (size <= int32_t(buffer.size())) {
                key.assign(reinterpret_cast<const char*>(buffer.data()), std::size_t(size));
            } else {
                key.resize(std::size_t(size));
                ucol_getSortKey(collator, text, int32_t(label.size()),
                                reinterpret_cast<std::uint8_t*>(key.data()), size);
            }
        }
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
            return keys[std::size_t(a)] < keys[std::size_t(b)];
        });
        benchmark::DoNotOptimize(order.data());
    }
    ucol_close(collator);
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

BENCHMARK(BM_Import)
    ->Arg(10000)
    ->Arg(HUNDRED_THOUSAND)
    ->Arg(MILLION)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAnchor)
    ->Arg(10000)
    ->Arg(HUNDRED_THOUSAND)
    ->Arg(MILLION)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAnchorReadLine)
    ->Arg(HUNDRED_THOUSAND)
    ->Arg(MILLION)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPeakMemory)->Arg(MILLION)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAirports)->Arg(MILLION)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAirportsAnchor)->Arg(MILLION)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAirportsPeakMemory)->Arg(MILLION)->Iterations(1)->Unit(benchmark::kMillisecond);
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
    // The allocator's thresholds held fixed: glibc otherwise moves them with
    // what earlier benchmarks freed, so that the same anchor code gave back
    // and faulted in its memory at every iteration in one build and not in
    // another (7 against 14 ms for the same 100,000 lines). Held, program and
    // anchor meet the same allocator whatever ran before them.
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_TOP_PAD, 256 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unloadWindows();
    return 0;
}
