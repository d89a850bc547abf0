// How long the progress store takes to load GameData.json at the start of a run: a file of the game's own 56
// slots and files grown to 10,000 and 200,000 slots, every slot holding a clear. Reported per slot and per
// byte: the same figures at every size when loading is linear in the file's size.

#include "persistence/RecordJson.h"
#include "persistence/UserDataManager.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/headless/HeadlessBackend.h"

#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Progress of `slots` slots: the tutorials and the special stage as the game has them, the rest stages.
std::string ProgressText(int64_t slots) {
    orbeat::GameData data;
    const orbeat::StageData cleared{3, 120.5f, 60.25f, 12};
    data.tutorialDatas.assign(orbeat::UserDataManager::tutorialSlotCount, cleared);
    data.specialDatas.assign(orbeat::UserDataManager::specialSlotCount, cleared);
    data.stageDatas.assign(static_cast<size_t>(slots) - data.tutorialDatas.size() - data.specialDatas.size(), cleared);
    return orbeat::RecordJson::Write(data);
}

void LoadProgress(benchmark::State& state) {
    const support::TempFolder folder{"bench-saves"};
    const std::filesystem::path& dataDir = folder.Path();
    engine::Files::SetDataFolders(dataDir, dataDir);
    const std::string text = ProgressText(state.range(0));
    if (!engine::Files::WriteAllText(dataDir / "GameData.json", text)) {
        state.SkipWithError("cannot write the progress file");
        return;
    }
    engine::HeadlessBackend backend;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<engine::Engine>(backend);
        state.ResumeTiming();
        const orbeat::UserDataManager* store = orbeat::UserDataManager::Ins();
        benchmark::DoNotOptimize(store->Data().stageDatas.size());
        state.PauseTiming();
        if (store->Data().stageDatas.size() + 6 != static_cast<size_t>(state.range(0)))
            state.SkipWithError("the store did not keep every slot");
        engine.reset();
        state.ResumeTiming();
    }
    if (engine::Files::ReadAllText(dataDir / "GameData.json") != text) state.SkipWithError("loading rewrote the file");
    state.counters["slots"] = static_cast<double>(state.range(0));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["per_slot"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    state.counters["per_byte"] = benchmark::Counter(static_cast<double>(text.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

BENCHMARK(LoadProgress)->Arg(56)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
