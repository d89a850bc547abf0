// How long the game's chart reader takes for charts of a stage's size and beyond.

#include "MidiWriter.h"
#include "chart/ChartReader.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// A chart in the game's layout with `notes` note-ons and as many note-offs, an eighth note apart.
std::vector<uint8_t> MakeChart(int64_t notes) {
    std::vector<orbeat::ChartEvent> events;
    for (int64_t i = 0; i < notes; ++i) {
        const auto key = static_cast<uint8_t>(24 + i % 48);
        events.push_back({0, key, 100});
        events.push_back({480, key, 0});
    }
    orbeat::MidiTimeSignature meter;
    meter.numerator = 4;
    return orbeat::MidiWriter::Chart(events, 500000, meter);
}

void ReadChart(benchmark::State& state) {
    const std::vector<uint8_t> chart = MakeChart(state.range(0));
    const std::string name = "Tracks/Stage0_mid";
    for (auto _ : state) {
        orbeat::ChartData data = orbeat::ChartReader::Read(chart, name);
        benchmark::DoNotOptimize(data.noteInfoList.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(chart.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(ReadChart)->Arg(500)->Arg(2000)->Arg(20000);

} // namespace

BENCHMARK_MAIN();
