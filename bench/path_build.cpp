// How long building a play's path takes: the note actors, the random corners and holds, the stone layout,
// the stones, monsters and hearts, for charts of a stage's size and beyond. Reported per note.

#include "chart/MidiManager.h"
#include "chart/NoteParams.h"
#include "chart/StageInfo.h"
#include "content/Content.h"
#include "content/PathTemplates.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

// Appends a MIDI variable-length quantity.
void Delta(std::vector<uint8_t>& out, uint32_t value) {
    std::vector<uint8_t> groups{static_cast<uint8_t>(value & 0x7F)};
    for (value >>= 7; value > 0; value >>= 7) groups.insert(groups.begin(), static_cast<uint8_t>(0x80 | (value & 0x7F)));
    out.insert(out.end(), groups.begin(), groups.end());
}

// A chart in the game's layout with `notes` note-ons whose gaps cycle through sixteenth, eighth, triplet,
// dotted eighth, quarter and freeze lengths, with a forced corner and a forced hold now and then.
std::vector<uint8_t> MakeChart(int64_t notes) {
    static constexpr uint32_t gaps[] = {480, 240, 480, 640, 480, 720, 960, 480, 1680, 480, 120, 480};
    static constexpr uint8_t keys[] = {60, 62, 64, 60, 25, 62, 60, 62, 60, 64, 60, 62};
    std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x03, 0xC0, 'M', 'T', 'r', 'k', 0, 0, 0, 0,
                              0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90};
    for (int64_t i = 0; i < notes; ++i) {
        const size_t k = static_cast<size_t>(i) % std::size(gaps);
        file.insert(file.end(), {keys[k], 100});
        Delta(file, gaps[k]);
    }
    file.insert(file.end(), {0xFF, 0x2F, 0x00});
    return file;
}

void BuildPath(benchmark::State& state) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("orbeat-bench-path-" + std::to_string(::getpid()));
    engine::Files::SetDataFolders(dataDir, dataDir);
    engine::HeadlessBackend backend;
    engine::Engine engine{backend};
    orbeat::Content::RegisterAll();
    orbeat::StageInfo& info = *orbeat::StageInfo::Ins();
    info.SetTrackType(orbeat::TrackType::Stage);
    info.trackNumber = 12;
    info.SetStageStatus(orbeat::Coordinate::MixAll, orbeat::Coordinate::MixWithoutRev, orbeat::Coordinate::MixAll,
                        orbeat::Coordinate::Circle, orbeat::StandOrHang::Stand, 12.0f);
    engine::Resources::AddBytes("Tracks/Stage12_mid", MakeChart(state.range(0)));
    engine::GameObject* planet = engine::GameObject::Create("MotherPlanet");
    auto* midi = engine::GameObject::Create("MidiManager")->AddComponent<orbeat::MidiManager>();
    orbeat::PathTemplates::AssignTo(*midi);
    midi->motherPlanetTrans = planet->GetTransform();
    int microSecond = 0;
    float speedFactor = 0.0f;
    midi->ManualStart(12, 0.1f, microSecond, speedFactor, orbeat::TrackType::Stage);

    for (auto _ : state) {
        midi->ResetToReadyState();
        benchmark::DoNotOptimize(orbeat::NoteParams::noteList.data());
        state.PauseTiming();
        engine.RunFrame(); // lets the previous path's actors go
        state.ResumeTiming();
    }
    state.counters["notes"] = static_cast<double>(state.range(0));
    state.counters["per_note"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    engine::Resources::ClearAdded();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}

BENCHMARK(BuildPath)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
