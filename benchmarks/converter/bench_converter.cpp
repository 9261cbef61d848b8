// Converting one large scenery file: 64 MB with about a million stations of
// all four kinds, read, decoded and written as text lines; each figure beside
// its floor, measured in the same run.
//
//   BM_Convert...          in this process: the converter's own conversion,
//                          and its floor, the same lines built in a buffer on
//                          the stack and appended once a line, read, decoded
//                          and written the same way
//   BM_Read...             the scenery file as the converter reads it (mapped,
//                          every page touched), readAll as before, and the
//                          floor, a loop of read() calls in 1 MiB chunks
//   BM_Process...          the whole converter program (converter_run: the
//                          application, its window, Execute) on the 64 MB file
//                          and on a 300 MB one with the same stations, against
//                          cat of the file; the start-up alone and up to the
//                          window's first paint; the peak memory each process
//                          reports (VmHWM, mapped file pages included)
//
// The files lie in the system's file cache: every figure is for a file read
// before, as a second conversion of the same file is.

#include "converter/scenery_conversion.h"
#include "converter/scenery_file.h"
#include "converter/scenery_text_output.h"
#include "numtext/numtext.h"
#include "tests/converter/scenery_writer.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int CHANNELS = 500;
constexpr int STATIONS_PER_LIST = 500; // per kind and list
constexpr qint64 FILE_SIZE = 64 << 20;
constexpr qint64 LARGE_FILE_SIZE = 300 << 20; // the same stations, spread wider
const SceneryKinds ALL_KINDS =
    SceneryKind::Vor | SceneryKind::Ils | SceneryKind::Airport | SceneryKind::Ndb;

QByteArray name(std::mt19937& random)
{
    QByteArray n;
    const int length = 3 + int(random() % 18);
    for (int i = 0; i < length; ++i)
        n += char('A' + random() % 26);
    return n;
}

SceneryWriter::Three three(std::mt19937& random)
{
    const std::uint32_t v = random();
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16)};
}

// Channel table, one range list per channel with a list of VORs and ILSs
// each; areas of airports; NDB ranges. Every list is followed by unused
// bytes, so that the file reaches its size with the stations spread over it.
QByteArray generateScenery(qint64 fileSize, qint64* stations)
{
    std::mt19937 random(7);
    const int lists = CHANNELS * 4;
    const qint64 stationBytes = qint64(CHANNELS) * STATIONS_PER_LIST * (44 + 54 + 42 + 39);
    const int gap = int((fileSize - 128 - stationBytes - CHANNELS * 40) / lists);

    SceneryWriter w;
    w.bytes.reserve(fileSize + (1 << 20));
    const qint64 s = w.beginVorIls(100, std::int16_t(100 + CHANNELS - 1));
    QList<qint64> channelOffsets;
    for (int c = 0; c < CHANNELS; ++c)
        channelOffsets << w.channel();
    w.end();
    for (int c = 0; c < CHANNELS; ++c) {
        w.pointHere(channelOffsets[c], s);
        const qint64 range = w.range();
        w.end();
        w.pointHere(range, s);
        for (int i = 0; i < STATIONS_PER_LIST; ++i) {
            w.vor(three(random), three(random), name(random));
            w.ils(three(random), three(random), name(random));
        }
        w.end();
        w.fill(2 * gap, 0xEE);
    }

    const qint64 a = w.beginAirports();
    QList<qint64> areaOffsets;
    for (int c = 0; c < CHANNELS; ++c)
        areaOffsets << w.area("AREA " + QByteArray::number(c));
    w.end();
    for (int c = 0; c < CHANNELS; ++c) {
        w.pointHere(areaOffsets[c], a);
        for (int i = 0; i < STATIONS_PER_LIST; ++i)
            w.airport(std::int32_t(random()), std::int32_t(random()),
                      std::int32_t(random() % 2000000) - 100000, std::int16_t(random()),
                      name(random));
        w.end();
        w.fill(gap, 0xEE);
    }

    const qint64 n = w.beginNdbs();
    QList<qint64> rangeOffsets;
    for (int c = 0; c < CHANNELS; ++c)
        rangeOffsets << w.range();
    w.end();
    for (int c = 0; c < CHANNELS; ++c) {
        w.pointHere(rangeOffsets[c], n);
        for (int i = 0; i < STATIONS_PER_LIST; ++i)
            w.ndb(std::int16_t(0x0100 + random() % 0x1000), std::uint8_t(random() % 10),
                  three(random), three(random), name(random));
        w.end();
        w.fill(gap, 0xEE);
    }
    *stations = qint64(CHANNELS) * STATIONS_PER_LIST * 4;
    return w.bytes;
}

struct Fixture
{
    QTemporaryDir dir;
    QString input;
    QString output;
    qint64 stations = 0;
    qint64 size = 0;

    explicit Fixture(qint64 fileSize)
    {
        input = dir.filePath("large.bgl");
        output = dir.filePath("large.txt");
        const QByteArray data = generateScenery(fileSize, &stations);
        size = data.size();
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            qFatal("cannot write the benchmark's scenery file");
    }
};

Fixture& fixture(qint64 fileSize = FILE_SIZE)
{
    static std::map<qint64, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[fileSize];
    if (!f)
        f = std::make_unique<Fixture>(fileSize);
    return *f;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- In process -----------------------------------------------------------

// The converter's own conversion of the fixture into `path`; false when it
// failed.
bool convertInto(const Fixture& f, const QString& path)
{
    SceneryTextOutput output(path);
    if (!output.open(SceneryTextOutput::Mode::Overwrite))
        return false;
    const SceneryFileResult result = convertSceneryFile(f.input, ALL_KINDS, output);
    return result.outcome == SceneryFileResult::Outcome::Converted && output.finish();
}

void BM_ConvertLargeSceneryFile(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 outputSize = 0;
    for (auto _ : state) {
        if (!convertInto(f, f.output))
            state.SkipWithError("conversion failed");
        outputSize = QFile(f.output).size();
    }
    state.counters["stations"] = double(f.stations);
    state.counters["input_MB"] = double(f.size) / (1 << 20);
    state.counters["output_MB"] = double(outputSize) / (1 << 20);
    state.SetBytesProcessed(state.iterations() * f.size);
}
BENCHMARK(BM_ConvertLargeSceneryFile)->Unit(benchmark::kMillisecond)->MinTime(3);

// The floor's line: everything written by hand into a buffer on the stack,
// then one append. The arithmetic is the cheapest that gives the converter's
// bytes for the fixture's values (integer conversions for the cuts, tables of
// digit pairs and of minutes in degrees); only the number texts' rounding of values within a hair
// of a half is borrowed. What the converter spends beyond it is its buffering.
constexpr char DIGIT_PAIRS[] = "00010203040506070809101112131415161718192021222324"
                               "25262728293031323334353637383940414243444546474849"
                               "50515253545556575859606162636465666768697071727374"
                               "75767778798081828384858687888990919293949596979899";

char* floorDigits(char* p, std::uint64_t n, int minDigits)
{
    if (minDigits == 2 && n < 100) {
        std::memcpy(p, DIGIT_PAIRS + 2 * n, 2);
        return p + 2;
    }
    if (minDigits == 3 && n < 1000) {
        *p = char('0' + n / 100);
        std::memcpy(p + 1, DIGIT_PAIRS + 2 * (n % 100), 2);
        return p + 3;
    }
    char digits[24];
    int length = 0;
    do {
        digits[length++] = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (length < minDigits)
        digits[length++] = '0';
    while (length > 0)
        *p++ = digits[--length];
    return p;
}

constexpr std::array<double, 60> FLOOR_MINUTES_AS_DEGREES = [] {
    std::array<double, 60> degrees{};
    for (int minutes = 0; minutes < 60; ++minutes)
        degrees[std::size_t(minutes)] = double(minutes) / 60;
    return degrees;
}();

char* floorDms(char* p, char letter, double m)
{
    const auto d = std::int64_t(m);
    const auto minutes = std::int64_t((m - double(d)) * 60);
    const double seconds = (m - double(d) - FLOOR_MINUTES_AS_DEGREES[std::size_t(minutes)]) * 3600;
    *p++ = letter;
    p = floorDigits(p, std::uint64_t(d), 3);
    p = floorDigits(p, std::uint64_t(minutes), 2);
    return floorDigits(p, seconds < 1 ? 0 : std::uint64_t(std::int64_t(seconds)), 2);
}

char* floorFixed(char* p, double x, int decimals)
{
    static constexpr double SCALE[] = {1, 10, 100};
    static constexpr std::uint64_t INT_SCALE[] = {1, 10, 100};
    const double scaled = x * SCALE[decimals];
    const auto whole = std::int64_t(scaled);
    const double fraction = scaled - double(whole);
    if (std::abs(fraction - 0.5) <= 1e-6) {
        static const QString PATTERNS[] = {"000", "000.0", "000.00"};
        const QByteArray text = patternText(x, PATTERNS[decimals]).toLatin1();
        std::memcpy(p, text.constData(), size_t(text.size()));
        return p + text.size();
    }
    const auto n = std::uint64_t(whole + (fraction > 0.5 ? 1 : 0));
    p = floorDigits(p, n / INT_SCALE[decimals], 3);
    if (decimals > 0) {
        *p++ = '.';
        p = floorDigits(p, n % INT_SCALE[decimals], decimals);
    }
    return p;
}

qsizetype floorLine(char* line, const SceneryRecord& r)
{
    char* p = line;
    p = r.latitude >= 0 ? floorDms(p, 'N', r.latitude) : floorDms(p, 'S', -r.latitude);
    *p++ = ',';
    p = r.longitude <= 180 ? floorDms(p, 'E', r.longitude) : floorDms(p, 'W', 360 - r.longitude);
    *p++ = ',';
    std::memcpy(p, r.name.constData(), size_t(r.name.size()));
    p += r.name.size();
    *p++ = ',';
    if (r.kind == SceneryKind::Airport) {
        std::memcpy(p, "Elev", 4);
        p += 4;
        *p++ = r.elevation < 0 ? '-' : ' ';
        p = floorDigits(p, std::uint64_t(std::abs(std::int64_t(r.elevation))), 1);
        std::memcpy(p, "   ", 3);
        p = floorFixed(p + 3, r.heading, 0);
        std::memcpy(p, "deg", 3);
        p += 3;
    } else {
        p = floorFixed(p, r.frequency, r.kind == SceneryKind::Ndb ? 1 : 2);
    }
    *p++ = '\r';
    *p++ = '\n';
    return p - line;
}

void BM_ConvertFloorStackBufferLines(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString floorOutput = f.output + ".floor";
    for (auto _ : state) {
        QSaveFile out(floorOutput);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            state.SkipWithError("cannot open the output file");
        QByteArray chunk;
        chunk.reserve((1 << 20) + 4096);
        const SceneryInput input = readSceneryInput(f.input);
        decodeSceneryFile(input.data(), ALL_KINDS, [&](const SceneryRecord& r) {
            char line[512]; // the fixture's names are short
            chunk.append(line, floorLine(line, r));
            if (chunk.size() >= (1 << 20)) {
                out.write(chunk);
                chunk.resize(0);
            }
        });
        out.write(chunk);
        if (!out.commit())
            state.SkipWithError("cannot write the output file");
    }
    // Checked against a conversion of its own, untimed, so that the floor
    // holds whatever ran before it (or did not run at all).
    const QString reference = f.output + ".reference";
    if (!convertInto(f, reference))
        state.SkipWithError("the converter failed on the floor's file");
    else if (fileBytes(floorOutput) != fileBytes(reference))
        state.SkipWithError("the floor's lines differ from the converter's");
    QFile::remove(reference);
    state.SetBytesProcessed(state.iterations() * f.size);
}
BENCHMARK(BM_ConvertFloorStackBufferLines)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_DecodeOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    const SceneryInput input = readSceneryInput(f.input, SceneryInput::Reading::Whole);
    for (auto _ : state) {
        qint64 count = 0;
        decodeSceneryFile(input.data(), ALL_KINDS, [&count](const SceneryRecord&) { ++count; });
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

// ---- Reading the file -----------------------------------------------------

// One byte of every page, as little as reading a mapped file can do.
std::uint64_t touchPages(QByteArrayView data)
{
    std::uint64_t sum = 0;
    for (qsizetype i = 0; i < data.size(); i += 4096)
        sum += std::uint8_t(data[i]);
    return sum;
}

void BM_ReadSceneryFileMapped(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const SceneryInput input = readSceneryInput(f.input);
        if (input.data().size() != f.size)
            state.SkipWithError("cannot read the scenery file");
        benchmark::DoNotOptimize(touchPages(input.data()));
    }
    state.SetBytesProcessed(state.iterations() * f.size);
}
BENCHMARK(BM_ReadSceneryFileMapped)->Unit(benchmark::kMillisecond);

void BM_ReadSceneryFileWhole(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const SceneryInput input = readSceneryInput(f.input, SceneryInput::Reading::Whole);
        if (input.data().size() != f.size)
            state.SkipWithError("cannot read the scenery file");
        benchmark::DoNotOptimize(touchPages(input.data()));
    }
    state.SetBytesProcessed(state.iterations() * f.size);
}
BENCHMARK(BM_ReadSceneryFileWhole)->Unit(benchmark::kMillisecond);

void BM_ReadFloorChunkedRead(benchmark::State& state)
{
    Fixture& f = fixture();
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (auto _ : state) {
        QFile file(f.input);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            state.SkipWithError("cannot read the scenery file");
        qint64 total = 0;
        std::uint64_t sum = 0;
        for (qint64 n; (n = file.read(chunk.data(), chunk.size())) > 0;) {
            total += n;
            sum += touchPages(QByteArrayView(chunk.constData(), n));
        }
        if (total != f.size)
            state.SkipWithError("cannot read the scenery file");
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * f.size);
}
BENCHMARK(BM_ReadFloorChunkedRead)->Unit(benchmark::kMillisecond);

// ---- The whole process ----------------------------------------------------

struct Run
{
    bool ok = false;
    double peakRssMb = 0; // as the program reports it, 0 when it does not
};

// Starts program with arguments, its standard output (and with mergeErrors
// its error output too) into outputPath, and waits for it.
Run runProcess(const QByteArray& program, const QList<QByteArray>& arguments,
               const QByteArray& outputPath, bool mergeErrors = false)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.constData()));
    for (const QByteArray& a : arguments)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (mergeErrors)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    Run run;
    if (posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid)
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The converter's run, its peak memory read from what it wrote.
Run runConverter(const QList<QByteArray>& arguments, const QString& report)
{
    Run run =
        runProcess(QFile::encodeName(QCoreApplication::applicationDirPath() + "/converter_run"),
                   arguments, QFile::encodeName(report), true);
    const QByteArray text = fileBytes(report);
    const qsizetype at = text.indexOf("VmHWM:");
    if (at >= 0)
        run.peakRssMb = text.mid(at + 6).trimmed().split(' ').value(0).toDouble() / 1024;
    return run;
}

void reportPeak(benchmark::State& state, double peak)
{
    state.counters["peak_RSS_MB"] = peak;
}

void BM_ProcessConverter(benchmark::State& state)
{
    Fixture& f = fixture(state.range(0) << 20);
    double peak = 0;
    for (auto _ : state) {
        const Run run =
            runConverter({"convert", QFile::encodeName(f.input), QFile::encodeName(f.output)},
                         f.output + ".report");
        if (!run.ok)
            state.SkipWithError("the converter failed");
        peak = std::max(peak, run.peakRssMb);
    }
    reportPeak(state, peak);
    state.counters["input_MB"] = double(f.size) / (1 << 20);
}
BENCHMARK(BM_ProcessConverter)
    ->Arg(FILE_SIZE >> 20)
    ->Arg(LARGE_FILE_SIZE >> 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

void BM_ProcessFloorCat(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const Run run = runProcess("/bin/cat", {QFile::encodeName(f.input)},
                                   QFile::encodeName(f.output + ".cat"));
        if (!run.ok)
            state.SkipWithError("cat failed");
    }
}
BENCHMARK(BM_ProcessFloorCat)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// What the program costs before it converts anything: the application object
// alone, and with the window up to its first paint.
void BM_ProcessStartUp(benchmark::State& state)
{
    const QByteArray stage = state.range(0) == 0 ? "app" : "window";
    double peak = 0;
    for (auto _ : state) {
        const Run run = runConverter({stage}, fixture().output + ".report");
        if (!run.ok)
            state.SkipWithError("the converter failed");
        peak = std::max(peak, run.peakRssMb);
    }
    reportPeak(state, peak);
    state.SetLabel(stage.constData());
}
BENCHMARK(BM_ProcessStartUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // For the program's own directory, where converter_run lies.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
