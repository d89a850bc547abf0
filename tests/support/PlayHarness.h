#pragma once

#include "support/ChartBytes.h"
#include "support/HeadlessGame.h"

#include "chart/MidiManager.h"
#include "chart/StageInfo.h"
#include "chart/TrackShapes.h"
#include "content/Content.h"
#include "content/PlaySceneBuilder.h"
#include "persistence/SettingManager.h"
#include "persistence/UserDataManager.h"
#include "play/Composer.h"
#include "ui/PlayUIManager.h"

#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace support {

using orbeat::TrackType;

// A whole play of the play scene as the game builds it (PlaySceneBuilder), on the headless backend, with
// a test chart and a silent song; a data folder of the test's own.
class PlayHarness : public HeadlessGame {
protected:
    std::vector<int> noteTicks;
    std::optional<orbeat::PlayResult> result;
    bool leftToWorldMap = false;

    PlayHarness() : HeadlessGame("playflow") {
        engine::SceneManager::Register("WorldMapScene", [this] { leftToWorldMap = true; });
        engine::SceneManager::Register("EndingScene", [] {});
        orbeat::PlayUIManager::OnResultShown.Add([this](const orbeat::PlayResult& r) { result = r; }, this);
        engine::Random::InitState(4242);
    }
    ~PlayHarness() override {
        orbeat::PlayUIManager::OnResultShown.RemoveOwner(this);
    }

    // Selects the track as its gate would and puts the chart and a silent song of songSeconds in place.
    void Select(TrackType type, int number, const std::vector<int>& ticks, float songSeconds = 14.0f, int numerator = 4,
                int songSpeed = 10) {
        noteTicks = ticks;
        orbeat::StageInfo& info = *orbeat::StageInfo::Ins();
        info.SetTrackType(type);
        info.trackNumber = number;
        info.songSpeed = songSpeed;
        orbeat::TrackShapes::Apply(info, type, number);
        const std::string family = type == TrackType::Tutorial ? "Tutorial" : (type == TrackType::Special ? "StageSpecial" : "Stage");
        engine::Resources::AddBytes("Tracks/" + family + std::to_string(number) + "_mid", ChartBytes::AtTicks(ticks, numerator));
        engine::Resources::AddAudioClip(
            "Tracks/" + family + std::to_string(number) + "_wav",
            engine::AudioClip::FromSamples("song", std::vector<float>(static_cast<size_t>(songSeconds * 22050.0f), 0.0f), 1, 22050));
    }
    void StartPlay() { engine.LoadSceneImmediately(orbeat::PlaySceneBuilder::sceneName); }

    // Song seconds of a chart tick at 120 beats per minute.
    static double SecondsOf(int ticks) { return ticks / 960.0 * 0.5; }
    // Presses when the player hears note index (with the latency setting, as a calibrated player would),
    // shifted by offset song seconds.
    void PressNote(size_t index, double offset = 0.0) {
        const double latency = orbeat::SettingManager::Ins()->UserSetting().latency;
        backend.Script().KeyAtAudioTime(orbeat::PlaySceneBuilder::musicObjectName,
                                        SecondsOf(noteTicks.at(index)) + latency + offset, engine::KeyCode::Space);
    }
    void PressAll(double offset = 0.0) {
        for (size_t i = 0; i < noteTicks.size(); ++i) PressNote(i, offset);
    }
    // Runs frames until the result panel has finished (or maxFrames have run).
    bool RunUntilResult(int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !result; ++i) engine.RunFrame();
        return result.has_value();
    }
    orbeat::PlayUIManager& Flow() { return *orbeat::PlayUIManager::Ins(); }
    orbeat::UserDataManager& Store() { return *orbeat::UserDataManager::Ins(); }
    // Sixteen quarter notes from the second bar on.
    static std::vector<int> Quarters(int count = 16) {
        std::vector<int> ticks;
        for (int i = 0; i < count; ++i) ticks.push_back(3840 + 960 * i);
        return ticks;
    }
};

} // namespace support
