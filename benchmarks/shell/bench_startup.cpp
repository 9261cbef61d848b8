// Start-up of the chart program to its bar on the screen, against plain Qt
// programs of the same shape started in the same run: a window holding the
// bar's command buttons (the anchor: as many as the bar has, captioned,
// placed, sized and enabled as the bar's, taken from the bar itself at the
// start of the run) and the same window empty.
//
// Two screens:
//   BM_Drawn...   an X server of its own (Xvfb), the programs on the xcb
//                 platform as a user would start them, nothing preloaded.
//                 The benchmark watches the root window: each new top-level
//                 window gets a damage object (the X DAMAGE extension) as
//                 soon as it is made, and the time is from the start of the
//                 process to the first damage report on it, the moment its
//                 first frame was drawn into it; "mapped_ms" is to the moment
//                 the window was mapped.
//   BM_Kartovo... the offscreen platform, with a probe preloaded
//                 (startup_probe.cpp); the time is to the probe's report:
//                 shown  the bar's first paint is over and handed to the
//                        platform;
//                 ready  the program has also handled an event queued at that
//                        paint, as it would a click that came right then (the
//                        chart program measures the printer page in between).
// The kartovo cases take turns with both anchors run after run, so that the
// ratios come from the same moments of the machine's load; the ratios are
// those of the medians, and x_buttons_best that of the fastest runs.
//
// Target: the bar drawn within 1.1 x the window of its buttons. The cases
// differ in the settings file found in the working folder: none (the first
// run), the one a first run leaves when it is closed (every "Load" box clear:
// only the option window's boxes come back), and that file with every "Load"
// box ticked: every group and the window positions (all at the top-left
// corner) come back.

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
#include <xcb/damage.h>
#include <xcb/xcb.h>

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
    Closed,   // the bar closed the normal way once shown, the program ended
    Describe, // the bar's place, size and buttons written as text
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
    case Until::Describe:
        return "describe";
    }
    return "";
}

// This process's environment without the entries the benchmark sets itself,
// plus `extra`.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("QT_QPA_PLATFORM=") || entry.starts_with("LD_PRELOAD=")
            || entry.starts_with("KARTOVO_STARTUP_") || entry.starts_with("DISPLAY=")
            || entry.starts_with("WAYLAND_DISPLAY=") || entry.starts_with("XAUTHORITY="))
            continue;
        environment.push_back(entry);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

// Starts `program` in `folder` with `environment`, its output to /dev/null;
// `keep` stays open in the child under its number (-1: none). A program that
// cannot be started ends the benchmark, unless `optional` (then -1).
pid_t spawn(const std::vector<std::string>& program, const std::string& folder,
            std::vector<std::string> environment, int keep = -1, bool optional = false)
{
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
    if (keep >= 0)
        posix_spawn_file_actions_adddup2(&actions, keep, keep);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0 && optional)
        return -1;
    if (spawned != 0)
        fail("cannot start " + program[0] + ": " + std::strerror(spawned));
    return child;
}

// Starts `program` on the offscreen platform with the probe preloaded; the
// pipe's read end comes back, the write end is closed here.
pid_t spawnProbed(const std::vector<std::string>& program, const std::string& folder, Until until,
                  int* reportEnd)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        fail("pipe: " + std::string(std::strerror(errno)));
    const pid_t child =
        spawn(program, folder,
              childEnvironment({"QT_QPA_PLATFORM=offscreen", "LD_PRELOAD=" KARTOVO_STARTUP_PROBE,
                                "KARTOVO_STARTUP_WINDOW=navimap",
                                std::string("KARTOVO_STARTUP_UNTIL=") + untilName(until),
                                "KARTOVO_STARTUP_FD=" + std::to_string(report[1])}),
              report[1]);
    close(report[1]);
    *reportEnd = report[0];
    return child;
}

// One start of `program` in `folder` up to its bar on the screen (or to its
// end, for Closed), in seconds, offscreen.
double startUp(const std::vector<std::string>& program, const std::string& folder,
               Until until = Until::Shown)
{
    int report = -1;
    const Clock::time_point start = Clock::now();
    const pid_t child = spawnProbed(program, folder, until, &report);

    // A report is one byte; the end of the program closes the pipe.
    pollfd wait{report, POLLIN, 0};
    char up = 0;
    const bool answered = poll(&wait, 1, PROBE_TIMEOUT_MS) == 1;
    const ssize_t got = answered ? read(report, &up, 1) : -1;
    const Clock::time_point end = Clock::now();
    close(report);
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

const std::vector<std::string> KARTOVO = {KARTOVO_PROGRAM};
// Filled by barAnchors() before the benchmarks run.
std::vector<std::string> EMPTY_WINDOW;
std::vector<std::string> BAR_BUTTONS;
int BAR_BUTTON_COUNT = 0;

// The anchors' command lines, from the bar the chart program shows at a
// first start: the window's place and size, and each of its buttons.
void barAnchors()
{
    QTemporaryDir folder;
    int report = -1;
    const pid_t child = spawnProbed(KARTOVO, folder.path().toStdString(), Until::Describe, &report);
    std::string text;
    char chunk[4096];
    for (;;) {
        pollfd wait{report, POLLIN, 0};
        if (poll(&wait, 1, PROBE_TIMEOUT_MS) != 1)
            break;
        const ssize_t got = read(report, chunk, sizeof chunk);
        if (got <= 0)
            break;
        text.append(chunk, std::size_t(got));
    }
    close(report);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    EMPTY_WINDOW = {KARTOVO_STARTUP_ANCHOR};
    std::vector<std::string> buttons;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(from, end - from);
        from = end + 1;
        std::vector<std::string> field;
        std::size_t f = 0;
        // Five numbers (four for the window), then the caption, blanks and all.
        const int numbers = line.starts_with("window ") ? 5 : 6;
        for (int i = 0; i < numbers && f != std::string::npos; ++i) {
            const std::size_t blank = line.find(' ', f);
            field.push_back(line.substr(f, blank == std::string::npos ? blank : blank - f));
            f = blank == std::string::npos ? blank : blank + 1;
        }
        if (field.size() == 5 && field[0] == "window")
            EMPTY_WINDOW.insert(EMPTY_WINDOW.end(), field.begin() + 1, field.end());
        else if (field.size() == 6 && field[0] == "button" && f != std::string::npos)
            buttons.push_back(field[1] + ',' + field[2] + ',' + field[3] + ',' + field[4] + ','
                              + field[5] + ',' + line.substr(f));
    }
    if (EMPTY_WINDOW.size() != 5 || buttons.empty())
        fail("the bar did not describe itself");
    BAR_BUTTONS = EMPTY_WINDOW;
    BAR_BUTTONS.insert(BAR_BUTTONS.end(), buttons.begin(), buttons.end());
    BAR_BUTTON_COUNT = int(buttons.size());
}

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

// An X server of the benchmark's own, and its connection watching the root
// window for the windows the started programs make.
class XScreen
{
public:
    struct Times
    {
        double mapped = 0; // seconds from the start of the process
        double drawn = 0;
    };

    XScreen()
    {
        int number[2];
        if (pipe2(number, O_CLOEXEC) != 0)
            return;
        m_server = spawn({"Xvfb", "-displayfd", std::to_string(number[1]), "-nolisten", "tcp",
                          "-screen", "0", "1280x1024x24", "-noreset"},
                         "/", childEnvironment({}), number[1], true);
        close(number[1]);
        std::string display;
        char c = 0;
        pollfd wait{number[0], POLLIN, 0};
        while (poll(&wait, 1, PROBE_TIMEOUT_MS) == 1 && read(number[0], &c, 1) == 1 && c != '\n')
            display += c;
        close(number[0]);
        if (display.empty())
            return;
        m_display = ":" + display;
        m_connection = xcb_connect(m_display.c_str(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            return;
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        xcb_damage_query_version_reply_t* version = xcb_damage_query_version_reply(
            m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr);
        if (!version)
            return;
        std::free(version);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        m_ready = true;
    }

    ~XScreen()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }

    bool ready() const { return m_ready; }

    // One start of `program` in `folder` on this screen up to the first
    // frame drawn into a window of its own; the program is ended then.
    Times startUp(const std::vector<std::string>& program, const std::string& folder)
    {
        drain();
        const Clock::time_point start = Clock::now();
        const pid_t child = spawn(
            program, folder, childEnvironment({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + m_display}));
        Times times;
        const int fd = xcb_get_file_descriptor(m_connection);
        const Clock::time_point give_up = start + std::chrono::milliseconds(PROBE_TIMEOUT_MS);
        while (times.drawn == 0 && Clock::now() < give_up) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const double at = std::chrono::duration<double>(Clock::now() - start).count();
                const int type = event->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    // Watched before the program can map it, let alone draw.
                    const auto* made = reinterpret_cast<xcb_create_notify_event_t*>(event);
                    if (made->parent == m_root) {
                        xcb_damage_create(m_connection, xcb_generate_id(m_connection), made->window,
                                          XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                        xcb_flush(m_connection);
                    }
                } else if (type == XCB_MAP_NOTIFY) {
                    if (times.mapped == 0)
                        times.mapped = at;
                } else if (type == m_damageEvent) {
                    if (times.drawn == 0)
                        times.drawn = at;
                }
                std::free(event);
            }
            if (times.drawn == 0) {
                pollfd wait{fd, POLLIN, 0};
                poll(&wait, 1, 100);
            }
            if (xcb_connection_has_error(m_connection))
                fail("the X server went away");
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        if (times.drawn == 0)
            fail(program[0] + " drew no window");
        return times;
    }

private:
    // Events of the programs before: their windows going away.
    void drain()
    {
        syncWithServer();
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    void syncWithServer()
    {
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    pid_t m_server = -1;
    std::string m_display;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    int m_damageEvent = -1;
    bool m_ready = false;
};

XScreen* SCREEN = nullptr;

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

// The start-ups' counters: the program's median, the anchors' medians and
// the ratios to them.
void reportStartUps(benchmark::State& state, const std::vector<double>& kartovo,
                    const std::vector<double>& buttons, const std::vector<double>& empty)
{
    const double k = median(kartovo);
    state.counters["median_ms"] = k * 1000;
    state.counters["buttons"] = BAR_BUTTON_COUNT;
    state.counters["buttons_ms"] = median(buttons) * 1000;
    state.counters["empty_ms"] = median(empty) * 1000;
    state.counters["x_buttons"] = k / median(buttons);
    state.counters["x_empty"] = k / median(empty);
    // The fastest runs, where the machine's other load took the least.
    state.counters["x_buttons_best"] = *std::min_element(kartovo.begin(), kartovo.end())
                                       / *std::min_element(buttons.begin(), buttons.end());
}

void BM_Kartovo(benchmark::State& state, SettingsCase settings, Until until)
{
    QTemporaryDir folder;
    const std::string path = prepareFolder(folder, settings).toStdString();
    QTemporaryDir anchorFolder;
    const std::string anchorPath = anchorFolder.path().toStdString();
    startUp(KARTOVO, path, until);
    startUp(BAR_BUTTONS, anchorPath, until);

    std::vector<double> kartovo, buttons, empty;
    for (auto _ : state) {
        empty.push_back(startUp(EMPTY_WINDOW, anchorPath, until));
        buttons.push_back(startUp(BAR_BUTTONS, anchorPath, until));
        kartovo.push_back(startUp(KARTOVO, path, until));
        state.SetIterationTime(kartovo.back());
    }
    reportStartUps(state, kartovo, buttons, empty);
}

void BM_Drawn(benchmark::State& state, SettingsCase settings)
{
    if (!SCREEN || !SCREEN->ready()) {
        state.SkipWithError("no X server with the DAMAGE extension (Xvfb)");
        return;
    }
    QTemporaryDir folder;
    const std::string path = prepareFolder(folder, settings).toStdString();
    QTemporaryDir anchorFolder;
    const std::string anchorPath = anchorFolder.path().toStdString();
    SCREEN->startUp(KARTOVO, path);
    SCREEN->startUp(BAR_BUTTONS, anchorPath);

    std::vector<double> kartovo, buttons, empty, kartovoMapped, buttonsMapped;
    for (auto _ : state) {
        empty.push_back(SCREEN->startUp(EMPTY_WINDOW, anchorPath).drawn);
        const XScreen::Times b = SCREEN->startUp(BAR_BUTTONS, anchorPath);
        buttons.push_back(b.drawn);
        buttonsMapped.push_back(b.mapped);
        const XScreen::Times k = SCREEN->startUp(KARTOVO, path);
        kartovo.push_back(k.drawn);
        kartovoMapped.push_back(k.mapped);
        state.SetIterationTime(k.drawn);
    }
    reportStartUps(state, kartovo, buttons, empty);
    state.counters["mapped_ms"] = median(kartovoMapped) * 1000;
    state.counters["mapped_x_buttons"] = median(kartovoMapped) / median(buttonsMapped);
}

BENCHMARK_CAPTURE(BM_Drawn, no_settings_file, SettingsCase::None)
    ->Iterations(ITERATIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Drawn, after_first_exit, SettingsCase::FirstExit)
    ->Iterations(ITERATIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Drawn, restore_all, SettingsCase::RestoreAll)
    ->Iterations(ITERATIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Anchor, empty_window, &EMPTY_WINDOW)
    ->Iterations(ITERATIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Anchor, bar_buttons, &BAR_BUTTONS)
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
    barAnchors();
    XScreen screen;
    SCREEN = &screen;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
