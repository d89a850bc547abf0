#pragma once

#include "support/HeadlessGame.h"
#include "content/LatencySceneBuilder.h"
#include "core/StaticVariables.h"
#include "latency/LatencySceneManager.h"
#include "music/MusicManager.h"
#include "persistence/RecordJson.h"
#include "persistence/SettingManager.h"
#include "persistence/TextChanger.h"
#include "persistence/UserDataManager.h"
#include "ui/PauseUI.h"

#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace latency {

using engine::KeyCode;
using orbeat::LatencySceneManager;

// One beat of the test, song seconds.
constexpr double beat = LatencySceneManager::qSecond;

// The latency scene as the game builds it, on the headless backend, with a silent metronome song of a
// chosen length and data folders of its own. A press can land within a tenth of a millisecond after a song
// time: the frames before it shrink to that length once the song is near it, and the clock, which follows
// the audio player's coarse position, then runs on them without a jump.
class LatencyTest : public support::HeadlessGame {
protected:
    bool worldMapLoaded = false;
    float frameSeconds = 1.0f / 60.0f; // the length of the frames to come

    LatencyTest() : HeadlessGame("latency", true) {
        engine::SceneManager::Register("WorldMapScene", [this] { worldMapLoaded = true; });
        for (const char* effect : {"SFX/Button", "SFX/Enter", "SFX/Wrong", "SFX/Secret", "SFX/Kick"})
            engine::Resources::AddAudioClip(effect, Silence(effect, 0.01));
        backend.SetFrameTimeFunction([this](int64_t) { return frameSeconds; });
        engine::Random::InitState(1618);
        orbeat::LatencySceneManager::leaveAfterSuccess = {};
    }

    static std::shared_ptr<engine::AudioClip> Silence(const std::string& name, double seconds) {
        constexpr int rate = 8000;
        return engine::AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f), 1, rate);
    }
    // Loads the scene with a song of that many beats and runs its first frame.
    void Load(double songBeats = 120.0) {
        engine::Resources::AddAudioClip(orbeat::LatencySceneBuilder::songPath, Silence("LatencyTest", songBeats * beat));
        engine.LoadSceneImmediately(orbeat::LatencySceneBuilder::sceneName);
        engine.RunFrame();
    }
    // Runs frames until the first press is awaited, presses once and runs until the song plays.
    void StartTest() {
        ASSERT_TRUE(RunUntil([this] { return GuideKey() == "LT_Start"; }));
        Press(KeyCode::Space);
        ASSERT_TRUE(RunUntil([] { return Music().IsPlaying(); }));
    }
    // Presses key at the moment the song is heard at songTime, which mostly falls between two frames;
    // runs frames until the frame that reads the press.
    void PressAtSongTime(double songTime, KeyCode key = KeyCode::Space) {
        backend.Script().KeyAtAudioTime(orbeat::LatencySceneBuilder::musicObjectName, songTime, key);
        ASSERT_TRUE(RunUntil([this] { return backend.Script().Finished(); }));
    }
    void PressBeat(int k, double offset = 0.0) { PressAtSongTime(k * beat + offset); }
    void PressBeats(const std::vector<double>& offsets, int firstBeat = 1) {
        for (size_t i = 0; i < offsets.size(); ++i) PressBeat(firstBeat + static_cast<int>(i), offsets[i]);
    }
    // A key down in the next frame, which is run.
    void Press(KeyCode key) {
        backend.Script().KeyAtFrame(backend.FramesDrawn() + 1, key);
        engine.RunFrame();
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine.RunFrame();
        }
        return done();
    }
    // Past the end of a test: the hint shows after 1.5 s.
    bool RunUntilHint() {
        return RunUntil([this] { return Test().additionalText->Key() != LatencySceneManager::cO_None; }, 200);
    }

    // Writes a settings file before the services read it.
    void WriteSettings(const orbeat::SettingData& settings) {
        std::ofstream(dataDir / "SettingData.json") << orbeat::RecordJson::Write(settings);
    }
    orbeat::SettingData SettingsOnDisk() const {
        std::ifstream file(dataDir / "SettingData.json");
        return orbeat::RecordJson::ReadSettingData(std::string(std::istreambuf_iterator<char>(file), {}));
    }

    static LatencySceneManager& Test() { return *LatencySceneManager::Ins(); }
    static orbeat::MusicManager& Music() { return *orbeat::MusicManager::Ins(); }
    static std::string GuideKey() { return Test().guideText->Key(); }
    static std::vector<std::string> GuideArgs() { return Test().guideText->AdditionalTexts(); }
    static std::string CurrentText() { return Test().currentText->Text(); }
    static std::string AvgText() { return Test().avgText->Text(); }
    static int ActiveStopLines() {
        int count = 0;
        for (const auto& line : Test().StopLines()) count += line && line->ActiveSelf() ? 1 : 0;
        return count;
    }
    static engine::Animator& Animator() {
        return *Test().PlayerModel()->GetGameObject()->GetComponentInChildren<engine::Animator>(true);
    }
    // The camera's local position is within a millimetre of place.
    static bool CameraNear(engine::Vector3 place) { return (Test().cameraTrans->LocalPosition() - place).Magnitude() < 1e-3f; }
    static float StoredLatency() { return orbeat::SettingManager::Ins()->UserSetting().latency; }
};

} // namespace latency
