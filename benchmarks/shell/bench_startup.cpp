// Start-up of the chart program to its bar on the screen, against plain Qt
// programs of the same shape started in the same run: a window of seven
// command buttons like the bar (the anchor) and the same window empty.
//
// Each run starts the real program as a user would, on the offscreen
// platform, with a probe preloaded (startup_probe.cpp); the time is from the
// start of the process to the probe's report:
//   shown  the bar's first paint is over and handed to the platform;
//   ready  the program has also handled an event queued at that paint, as it
//          would a click that came right then (the chart program measures
//          the printer page in between).
// The kartovo cases take turns with both anchors run after run, so that the
// ratios come from the same moments of the machine's load; the ratios are
// those of the medians, and x_seven_best that of the fastest runs.
//
// Target: shown at most 1.1 x the seven-button window. The cases differ in
// the settings file found in the working folder: none (the first run), the
// one a first run leaves when it is closed (every "Load" box clear: only the
// option window's boxes come back), and that file with every "Load" box
// ticked: every group and the window positions (all at the top-left corner)
// come back.

#include "settings/settingsfile.h"
#include "settings/settingsrecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ITERATIONS = 60;
constexpr int PROBE_TIMEOUT_MS = 20000;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "bench_startup: %s\n", what.c_str());
    std::exit(2);
}

enum class Until
{
    Shown,
    Ready,
    Closed, // the bar closed the normal way once shown, the program ended
};

const char* untilName(Until until)
{
    switch (until) {
    case Until::Shown:
        return "shown";
    case Until::Ready:
        return "ready";
    case Until::Closed:
        return "closed";
    }
    return "";
}

// One start of `program` in `folder` up to its bar on the screen (or to its
// end, for Closed), in seconds.
double startUp(const std::vector<std::string>& program, const std::string& folder,
               Until until = Until::Shown)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        fail("pipe: " + std::string(std::strerror(errno)));

    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("QT_QPA_PLATFORM=") || entry.starts_with("LD_PRELOAD=")
            || entry.starts_with("KARTOVO_STARTUP_"))
            continue;
        environment.push_back(entry);
    }
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back("LD_PRELOAD=" KARTOVO_STARTUP_PROBE);
    environment.push_back("KARTOVO_STARTUP_WINDOW=navimap");
    environment.push_back(std::string("KARTOVO_STARTUP_UNTIL=") + untilName(until));
    environment.push_back("KARTOVO_STARTUP_FD=" + std::to_string(report[1]));

    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = program;
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // The write end stays open in the child under its number.
    posix_spawn_file_actions_adddup2(&actions, report[1], report[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    if (spawned != 0)
        fail("cannot start " + program[0] + ": " + std::strerror(spawned));

    // A report is one byte; the end of the program closes the pipe.
    pollfd wait{report[0], POLLIN, 0};
    char up = 0;
    const bool answered = poll(&wait, 1, PROBE_TIMEOUT_MS) == 1;
    const ssize_t got = answered ? read(report[0], &up, 1) : -1;
    const Clock::time_point end = Clock::now();
    close(report[0]);
    const bool reported = until == Until::Closed ? got == 0 : got == 1 && up == 'u';
    if (!reported)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!reported || (until == Until::Closed && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)))
        fail(program[0] + " did not report its window");
    return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const std::vector<std::string> EMPTY_WINDOW = {KARTOVO_STARTUP_ANCHOR, "empty"};
const std::vector<std::string> SEVEN_BUTTONS = {KARTOVO_STARTUP_ANCHOR, "seven"};
const std::vector<std::string> KARTOVO = {KARTOVO_PROGRAM};

enum class SettingsCase
{
    None,       // no settings file: the first run
    FirstExit,  // what closing the first run writes: every "Load" box clear
    RestoreAll, // every group and the window positions come back
};

// A working folder holding the case's settings file: the one the program
// itself writes when it is closed at once after a first start, with every
// "Load" box ticked for RestoreAll.
QString prepareFolder(const QTemporaryDir& folder, SettingsCase settings)
{
    if (settings == SettingsCase::None)
        return folder.path();
    startUp(KARTOVO, folder.path().toStdString(), Until::Closed);
    const QString file = folder.filePath(SETTINGS_FILE_NAME);
    SettingsFileRead read = readSettingsFile(file);
    if (!read.record)
        fail("the first run wrote no settings file");
    if (settings == SettingsCase::RestoreAll) {
        read.record->loadFlags.fill(1);
        read.record->loadWindowsFlag = 1;
        const QString error = writeSettingsFile(file, *read.record);
        if (!error.isEmpty())
            fail(error.toStdString());
    }
    return folder.path();
}

void BM_Anchor(benchmark::State& state, const std::vector<std::string>* program)
{
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString();
    startUp(*program, path); // warms the caches
    std::vector<double> times;
    for (auto _ : state) {
        times.push_back(startUp(*program, path));
        state.SetIterationTime(times.back());
    }
    state.counters["median_ms"] = median(times) * 1000;
}

void BM_Kartovo(benchmark::State& state, SettingsCase settings, Until until)
{
    QTemporaryDir folder;
    const std::string path = prepareFolder(folder, settings).toStdString();
    QTemporaryDir anchorFolder;
    const std::string anchorPath = anchorFolder.path().toStdString();
    startUp(KARTOVO, path, until);
    startUp(SEVEN_BUTTONS, anchorPath, until);

    std::vector<double> kartovo, seven, empty;
    for (auto _ : state) {
        empty.push_back(startUp(EMPTY_WINDOW, anchorPath, until));
        seven.push_back(startUp(SEVEN_BUTTONS, anchorPath, until));
        kartovo.push_back(startUp(KARTOVO, path, until));
        state.SetIterationTime(kartovo.back());
    }
    const double k = median(kartovo);
    state.counters["median_ms"] = k * 1000;
    state.counters["seven_ms"] = median(seven) * 1000;
    state.counters["empty_ms"] = median(empty) * 1000;
    state.counters["x_seven"] = k / median(seven);
    state.counters["x_empty"] = k / median(empty);
    // The fastest runs, where the machine's other load took the least.
    state.counters["x_seven_best"] = *std::min_element(kartovo.begin(), kartovo.end())
                                     / *std::min_element(seven.begin(), seven.end());
}

BENCHMARK_CAPTURE(BM_Anchor, empty_window, &EMPTY_WINDOW)
    ->Iterations(ITERATIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Anchor, seven_buttons, &SEVEN_BUTTONS)
    ->Iterations(ITERATIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kartovo, shown_no_settings_file, SettingsCase::None, Until::Shown)
    ->Iterations(ITERATIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kartovo, shown_after_first_exit, SettingsCase::FirstExit, Until::Shown)
    ->Iterations(ITERATIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kartovo, shown_restore_all, SettingsCase::RestoreAll, Until::Shown)
    ->Iterations(ITERATIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kartovo, ready_no_settings_file, SettingsCase::None, Until::Ready)
    ->Iterations(ITERATIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kartovo, ready_after_first_exit, SettingsCase::FirstExit, Until::Ready)
    ->Iterations(ITERATIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kartovo, ready_restore_all, SettingsCase::RestoreAll, Until::Ready)
    ->Iterations(ITERATIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
