// How long building a play's path takes on a retry: the note actors, the random corners and holds, the stone layout,
// the stones, monsters and hearts, for charts of a stage's size and beyond, and for dense charts whose every
// note is connected to the next, with the frame at whose end the previous path's actors go. Reported per note:
// the same figure at every size when the build is linear.
//
// The build waits on memory far more than it computes: two paths are alive during a retry (some 10 MB at 2,000
// notes), more than a core's share of the shared cache, so the figure follows how much of that cache and of
// the memory's bandwidth other processes take while it runs, and whole processes run fast or slow together.
// Compare two builds in interleaved processes, and count instructions and cache misses under a simulator.

#include "chart/MidiManager.h"
#include "chart/NoteParams.h"
#include "chart/StageInfo.h"
#include "content/Content.h"
#include "content/PathTemplates.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessBackend.h"

#include "BenchChart.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

void BuildPath(benchmark::State& state, std::vector<uint8_t> (*makeChart)(int64_t)) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("orbeat-bench-path-" + std::to_string(::getpid()));
    engine::Files::SetDataFolders(dataDir, dataDir);
    engine::HeadlessBackend backend;
    engine::Engine engine{backend};
    // One seed for every run, so that two builds compared side by side make the same paths.
    engine::Random::InitState(1);
    orbeat::Content::RegisterAll();
    orbeat::StageInfo& info = *orbeat::StageInfo::Ins();
    info.SetTrackType(orbeat::TrackType::Stage);
    info.trackNumber = 12;
    info.SetStageStatus(orbeat::Coordinate::MixAll, orbeat::Coordinate::MixWithoutRev, orbeat::Coordinate::MixAll,
                        orbeat::Coordinate::Circle, orbeat::StandOrHang::Stand, 12.0f);
    engine::Resources::AddBytes("Tracks/Stage12_mid", makeChart(state.range(0)));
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
        engine.RunFrame(); // the previous path's actors go at its end, as on a retry
    }
    midi->ResetToReadyState();
    engine.RunFrame();
    // What a path is made of: its objects and components per note (the few of the scene around it included).
    size_t objects = 0, components = 0;
    for (const engine::GameObject* object : engine.Objects()) {
        ++objects;
        components += object->Components().size();
    }
    state.counters["notes"] = static_cast<double>(state.range(0));
    state.counters["objects"] = static_cast<double>(objects) / static_cast<double>(state.range(0));
    state.counters["components"] = static_cast<double>(components) / static_cast<double>(state.range(0));
    state.counters["per_note"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    engine::Resources::ClearAdded();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}

BENCHMARK_CAPTURE(BuildPath, mixed, bench::MakeChart)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildPath, dense, bench::MakeDenseChart)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(16000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
