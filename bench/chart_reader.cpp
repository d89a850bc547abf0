// How long the game's chart reader takes for charts of a stage's size and beyond.

#include "chart/ChartReader.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// A chart in the game's layout with `notes` note-ons and as many note-offs, an eighth note apart.
std::vector<uint8_t> MakeChart(int64_t notes) {
    std::vector<uint8_t> events{0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                                0x00, 0x90};
    for (int64_t i = 0; i < notes; ++i) {
        const auto key = static_cast<uint8_t>(24 + i % 48);
        events.insert(events.end(), {key, 100, 0x83, 0x60, key, 0x00, 0x00});
    }
    events.insert(events.end(), {0xFF, 0x2F, 0x00});
    const auto length = static_cast<uint32_t>(events.size());
    std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x03, 0xC0, 'M', 'T', 'r', 'k',
                              static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                              static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    file.insert(file.end(), events.begin(), events.end());
    return file;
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
