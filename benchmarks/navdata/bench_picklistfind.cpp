// Typing into the find field of a pick list of a hundred thousand and of a
// million entries, through the real window on the offscreen platform: each
// keystroke, timed from the field's change to the list laid out and painted
// again. Argument: the number of entries in the all-list.
//
// The labels look like the airports of the sample file: a name, a word, a
// second line with the elevation; one name in ten has a letter beyond ASCII.
// "q" is in about a third of them, "qu" in about one in forty; "e" is in
// every one.

#include "navdata/labelfinder.h"
#include "navdata/picklist.h"
#include "shell/windowregistry.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <random>

namespace {

QList<NavaidEntry> navaids(int count)
{
    static const char* const words[] = {
        "Airport", "International Airport", "Airfield", "Regional Airport", "Heliport", "Air Base"};
    std::mt19937 random(17);
    QList<NavaidEntry> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString name;
        const int length = 3 + int(random() % 12);
        for (int c = 0; c < length; ++c) {
            const char letter = char('a' + random() % 26);
            name += QChar::fromLatin1(c == 0 ? char(letter - ('a' - 'A')) : letter);
        }
        if (random() % 10 == 0)
            name += QChar(u'\u00fc');
        result.append({QStringLiteral("%1 %2\r\nElev %3   000deg")
                           .arg(name, QLatin1String(words[random() % 6]))
                           .arg(random() % 5000),
                       QString::number(random() % 90), QString::number(random() % 360)});
    }
    return result;
}

void settle()
{
    QCoreApplication::processEvents();
}

// The Airport List with `count` entries in its all-list and the find field
// holding `text`.
airportlist& listOf(int count, const QString& text)
{
    static int filled = -1;
    airportlist& list = window<airportlist>();
    list.findField->clear();
    if (filled != count || list.List1[0]->count() != count) {
        list.Cclear->click();
        list.appendToAll(navaids(count));
        filled = count;
    }
    showWindow(list);
    list.findField->setText(text);
    settle();
    return list;
}

void found(benchmark::State& state, const airportlist& list)
{
    state.counters["found"] = double(list.foundEntries().size());
}

// The first letter typed: the folded copy the list keeps is searched and the
// entries found are laid out and painted.
void BM_FindFirstKeystroke(benchmark::State& state)
{
    airportlist& list = listOf(int(state.range(0)), {});
    for (auto _ : state) {
        list.findField->insert(QStringLiteral("q"));
        settle();
        state.PauseTiming();
        found(state, list);
        list.findField->clear();
        settle();
        state.ResumeTiming();
    }
}

// The search alone, without the window: the folded copy of the labels
// searched for the first letter, as the first keystroke does it.
void BM_FindSearchOnly(benchmark::State& state)
{
    LabelFinder finder;
    for (const NavaidEntry& entry : navaids(int(state.range(0))))
        finder.append(entry.label);
    const std::string text = LabelFinder::folded(QStringLiteral("q"));
    for (auto _ : state) {
        std::vector<int> found = finder.find(text);
        benchmark::DoNotOptimize(found.data());
        state.counters["found"] = double(found.size());
    }
}

// A letter added: only the entries found so far are searched.
void BM_FindNarrowing(benchmark::State& state)
{
    airportlist& list = listOf(int(state.range(0)), QStringLiteral("q"));
    for (auto _ : state) {
        list.findField->insert(QStringLiteral("u"));
        settle();
        state.PauseTiming();
        found(state, list);
        list.findField->backspace();
        settle();
        state.ResumeTiming();
    }
}

// A letter taken back: the whole list is searched again.
void BM_FindWidening(benchmark::State& state)
{
    airportlist& list = listOf(int(state.range(0)), QStringLiteral("qu"));
    for (auto _ : state) {
        list.findField->backspace();
        settle();
        state.PauseTiming();
        found(state, list);
        list.findField->insert(QStringLiteral("u"));
        settle();
        state.ResumeTiming();
    }
}

// The same, to a text in every entry: the found list holds them all.
void BM_FindEverything(benchmark::State& state)
{
    airportlist& list = listOf(int(state.range(0)), QStringLiteral("ex"));
    for (auto _ : state) {
        list.findField->backspace();
        settle();
        state.PauseTiming();
        found(state, list);
        list.findField->insert(QStringLiteral("x"));
        settle();
        state.ResumeTiming();
    }
}

// ">>" with "qu" in the field, then "<<" untimed to give them back.
void BM_PickFound(benchmark::State& state)
{
    airportlist& list = listOf(int(state.range(0)), QStringLiteral("qu"));
    for (auto _ : state) {
        state.PauseTiming();
        found(state, list);
        state.ResumeTiming();
        list.Calladd->click();
        settle();
        state.PauseTiming();
        list.calldel->click();
        settle();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_FindFirstKeystroke)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindSearchOnly)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNarrowing)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindWidening)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindEverything)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickFound)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
