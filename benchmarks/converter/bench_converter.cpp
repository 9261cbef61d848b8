// Converting one large scenery file: 64 MB with about a million stations of
// all four kinds, read, decoded and written as text lines.

#include "converter/scenery_conversion.h"
#include "converter/scenery_file.h"
#include "converter/scenery_text_output.h"
#include "tests/converter/scenery_writer.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int CHANNELS = 500;
constexpr int STATIONS_PER_LIST = 500; // per kind and list
constexpr qint64 FILE_SIZE = 64 << 20;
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
QByteArray generateScenery(qint64* stations)
{
    std::mt19937 random(7);
    const int lists = CHANNELS * 4;
    const qint64 stationBytes = qint64(CHANNELS) * STATIONS_PER_LIST * (44 + 54 + 42 + 39);
    const int gap = int((FILE_SIZE - 128 - stationBytes - CHANNELS * 40) / lists);

    SceneryWriter w;
    w.bytes.reserve(FILE_SIZE + (1 << 20));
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

    Fixture()
    {
        input = dir.filePath("large.bgl");
        output = dir.filePath("large.txt");
        const QByteArray data = generateScenery(&stations);
        size = data.size();
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            qFatal("cannot write the benchmark's scenery file");
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ConvertLargeSceneryFile(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 outputSize = 0;
    for (auto _ : state) {
        SceneryTextOutput output(f.output);
        if (!output.open(SceneryTextOutput::Mode::Overwrite))
            state.SkipWithError("cannot open the output file");
        const SceneryFileResult result = convertSceneryFile(f.input, ALL_KINDS, output);
        if (result.outcome != SceneryFileResult::Outcome::Converted || !output.finish())
            state.SkipWithError("conversion failed");
        outputSize = QFile(f.output).size();
    }
    state.counters["stations"] = double(f.stations);
    state.counters["input_MB"] = double(f.size) / (1 << 20);
    state.counters["output_MB"] = double(outputSize) / (1 << 20);
    state.SetBytesProcessed(state.iterations() * f.size);
}
BENCHMARK(BM_ConvertLargeSceneryFile)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_DecodeOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    QFile file(f.input);
    if (!file.open(QIODevice::ReadOnly))
        state.SkipWithError("cannot read the scenery file");
    const QByteArray data = file.readAll();
    for (auto _ : state) {
        qint64 count = 0;
        decodeSceneryFile(data, ALL_KINDS, [&count](const SceneryRecord&) { ++count; });
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
