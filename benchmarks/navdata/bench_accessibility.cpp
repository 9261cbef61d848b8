// Import, ">>" and single moves of a hundred thousand navaids while a screen
// reader is attached, through the real windows.
//
// Qt reports to a screen reader only while its accessibility is active, and on
// this platform it is active only when an accessibility bus is there and asks
// for it: run under scripts/a11y-session (scripts/bench does). The argument
// picks who hears the reports:
//   0  the bus: Qt's own bridge sends them on, as to a reader in another
//      process;
//   1  a reader played in this process by an update handler, which takes the
//      bridge's place: for every report it reads the role, name and state of
//      the object the report names, as a reader does to tell the user;
//   2  that reader, which also reads every row of a shown list whose rows
//      changed, as a reader that mirrors the list does.
// Counter "rows read": the rows the reader read per iteration, the untimed
// steps between the timed ones included (the "<<" that gives the entries back
// before the next ">>").

#include "navdata/filedialog.h"
#include "navdata/picklist.h"
#include "shell/windowregistry.h"
#include "tests/shell/fakedialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int ENTRIES = 100000;

bool g_mirrorLists = false;
long g_rowsRead = 0;

void readObject(QAccessibleInterface& iface)
{
    benchmark::DoNotOptimize(iface.role());
    benchmark::DoNotOptimize(iface.text(QAccessible::Name));
    benchmark::DoNotOptimize(iface.state());
}

// What a reader that mirrors a list does when told its rows changed, and what
// the bus's request for a list's children makes of it: every row, one by one.
void readEveryRow(QAccessibleInterface& list)
{
    const int rows = list.childCount();
    for (int i = 0; i < rows; ++i)
        if (QAccessibleInterface* row = list.child(i)) {
            readObject(*row);
            ++g_rowsRead;
        }
}

void screenReader(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    if (!iface || !iface->isValid())
        return;
    readObject(*iface);
    if (g_mirrorLists && event->type() == QAccessible::TableModelChanged
        && iface->role() == QAccessible::List && !iface->state().invisible)
        readEveryRow(*iface);
}

// Who hears the reports, by the benchmark's argument (see the top).
void attachReader(benchmark::State& state)
{
    QAccessible::installUpdateHandler(state.range(0) == 0 ? nullptr : screenReader);
    g_mirrorLists = state.range(0) == 2;
    g_rowsRead = 0;
}

void report(benchmark::State& state)
{
    state.counters["rows read"] =
        benchmark::Counter(double(g_rowsRead), benchmark::Counter::kAvgIterations);
    QAccessible::installUpdateHandler(nullptr);
}

struct Fixture
{
    QTemporaryDir dir;
    QString fileName = dir.filePath(QStringLiteral("navaids.txt"));

    Fixture()
    {
        QByteArray bytes;
        for (int i = 0; i < ENTRIES; ++i)
            bytes += QByteArray::number(i % 90) + ',' + QByteArray::number(i % 360) + ",NAVAID "
                     + QByteArray::number(i) + "\r\n";
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(fileName));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void settle()
{
    QCoreApplication::processEvents();
}

void clearBoth(airportlist& list)
{
    for (ListBox* box : list.List1)
        box->clear();
    for (ListBox* box : list.List2)
        box->clear();
}

// The airport list shown, both lists empty, the all-list with the focus as
// when the user works in it.
airportlist& emptyList()
{
    airportlist& list = window<airportlist>();
    clearBoth(list);
    showWindow(list);
    list.activateWindow();
    list.List1[0]->setFocus();
    settle();
    return list;
}

void import(FakeDialogs& dialogs)
{
    dialogs.openAnswers << fixture().fileName;
    window<Filedialog>().Cfileopen->click();
    settle();
}

void BM_Import(benchmark::State& state)
{
    FakeDialogs dialogs;
    airportlist& list = emptyList();
    attachReader(state);
    for (auto _ : state) {
        state.PauseTiming();
        for (ListBox* box : list.List1)
            box->clear();
        settle();
        state.ResumeTiming();
        import(dialogs);
    }
    if (list.List1[0]->count() != ENTRIES)
        state.SkipWithError("the import lost entries");
    report(state);
}

void BM_MoveAllToPicked(benchmark::State& state)
{
    FakeDialogs dialogs;
    airportlist& list = emptyList();
    import(dialogs);
    attachReader(state);
    for (auto _ : state) {
        list.Calladd->click();
        settle();
        state.PauseTiming();
        list.calldel->click();
        settle();
        state.ResumeTiming();
    }
    if (list.List2[0]->count() != 0 || list.List1[0]->count() != ENTRIES)
        state.SkipWithError("the move lost entries");
    report(state);
}

// The reader has been through both lists once (the picked list holding half
// the entries); then the user double-clicks one entry across at a time.
void BM_MoveOneAfterEveryRowWasRead(benchmark::State& state)
{
    FakeDialogs dialogs;
    airportlist& list = emptyList();
    import(dialogs);
    for (int i = 0; i < ENTRIES / 2; ++i)
        moveToPicked(list, 0);
    settle();
    attachReader(state);
    for (ListBox* box : {list.List1[0], list.List2[0]})
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box))
            readEveryRow(*iface);
    for (auto _ : state) {
        moveToPicked(list, 0);
        settle();
    }
    report(state);
}

} // namespace

BENCHMARK(BM_Import)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveAllToPicked)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveOneAfterEveryRowWasRead)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The bus answers Qt's question whether a reader is there once events
    // are handled.
    QElapsedTimer waited;
    waited.start();
    while (!QAccessible::isActive() && waited.elapsed() < 5000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    if (!QAccessible::isActive()) {
        std::fprintf(stderr,
                     "Qt's accessibility is not active: run this under scripts/a11y-session\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unloadWindows();
    return 0;
}
