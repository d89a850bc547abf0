// What one frame of an auto-played stage costs once part of its notes has been passed: the whole frame (the
// music clock, the judge and every note actor) and the judge's own frame step, for charts of 200, 2,000 and
// 20,000 notes with 10 % or 50 % of the notes already passed. Neither may grow with the notes passed.

#include "chart/MidiManager.h"
#include "chart/NoteParams.h"
#include "chart/StageInfo.h"
#include "content/Content.h"
#include "content/PathTemplates.h"
#include "content/PlaySceneParts.h"
#include "music/MusicManager.h"
#include "play/Composer.h"
#include "play/MonsterManager.h"

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessBackend.h"

#include "BenchChart.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Notes the time of the frame phase at which its frame step runs.
class Stopwatch : public engine::Component {
public:
    Clock::time_point* mark = nullptr;

protected:
    void Update() override { *mark = Clock::now(); }
};

void PlayFrame(benchmark::State& state) {
    const int64_t notes = state.range(0);
    const int64_t passedPercent = state.range(1);
    const support::TempFolder folder{"bench-play"};
    const std::filesystem::path& dataDir = folder.Path();
    engine::Files::SetDataFolders(dataDir, dataDir);
    {
        engine::HeadlessBackend backend;
        engine::Engine engine{backend};
        orbeat::Content::RegisterAll();
        orbeat::StageInfo& info = *orbeat::StageInfo::Ins();
        info.SetTrackType(orbeat::TrackType::Stage);
        info.trackNumber = 12;
        info.songSpeed = 10;
        info.SetIsAutoPlay(true);
        info.SetStageStatus(orbeat::Coordinate::MixAll, orbeat::Coordinate::MixWithoutRev, orbeat::Coordinate::MixAll,
                            orbeat::Coordinate::Circle, orbeat::StandOrHang::Stand, 12.0f);
        engine::Resources::AddBytes("Tracks/Stage12_mid", bench::MakeChart(notes));
        const double songSeconds = static_cast<double>(notes) * 7240.0 / 12.0 / 1920.0 + 60.0;
        constexpr int rate = 100;
        engine::Resources::AddAudioClip(
            orbeat::MusicManager::SongResourcePath(orbeat::TrackType::Stage, 12),
            engine::AudioClip::FromSamples("song", std::vector<float>(static_cast<size_t>(songSeconds * rate), 0.0f), 1, rate));

        engine::GameObject* planet = engine::GameObject::Create("MotherPlanet");
        auto* midi = engine::GameObject::Create("MidiManager")->AddComponent<orbeat::MidiManager>();
        orbeat::PathTemplates::AssignTo(*midi);
        midi->motherPlanetTrans = planet->GetTransform();
        engine::GameObject* musicObject = engine::GameObject::Create("Music");
        musicObject->AddComponent<engine::AudioSource>();
        auto* music = musicObject->AddComponent<orbeat::MusicManager>();
        engine::GameObject::Create("MonsterManager")->AddComponent<orbeat::MonsterManager>();
        Clock::time_point beforeJudge;
        Clock::time_point afterJudge;
        engine::GameObject::Create("BeforeJudge")->AddComponent<Stopwatch>()->mark = &beforeJudge;
        orbeat::Composer* composer = orbeat::PlaySceneParts::BuildJudge(planet->GetTransform());
        composer->playFlow.isStartCountEnd = [] { return true; };
        engine::GameObject::Create("AfterJudge")->AddComponent<Stopwatch>()->mark = &afterJudge;

        int microSecond = 0;
        float speedFactor = 0.0f;
        midi->ManualStart(12, 0.0f, microSecond, speedFactor, orbeat::TrackType::Stage);
        music->ManualStart(12, 10, 0.0f, microSecond, speedFactor, orbeat::TrackType::Stage);
        while (!music->IsAudioLoaded()) engine.RunFrame();
        music->Play();
        engine.RunFrame(); // the judge's first frame: the character and the ready state
        // Fast forward in long frames (auto-play still takes one note per frame) until the share is passed.
        backend.SetFrameTime(0.3f);
        const int32_t target = static_cast<int32_t>(notes * passedPercent / 100);
        while (composer->UpcomingNoteNumber() <= target && composer->UpcomingNoteParams()) engine.RunFrame();
        backend.SetFrameTime(1.0f / 60.0f);
        for (int i = 0; i < 30; ++i) engine.RunFrame();

        double judgeSeconds = 0.0;
        for (auto _ : state) {
            engine.RunFrame();
            judgeSeconds += std::chrono::duration<double>(afterJudge - beforeJudge).count();
        }
        state.counters["notes"] = static_cast<double>(notes);
        state.counters["passed"] = static_cast<double>(composer->UpcomingNoteNumber() - 1);
        state.counters["judge_us"] = judgeSeconds * 1e6 / static_cast<double>(state.iterations());
        engine::Resources::ClearAdded();
    }
}

BENCHMARK(PlayFrame)
    ->Args({200, 10})
    ->Args({200, 50})
    ->Args({2000, 10})
    ->Args({2000, 50})
    ->Args({20000, 10})
    ->Args({20000, 50})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
