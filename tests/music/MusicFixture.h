#pragma once

#include "music/MusicManager.h"
#include "support/HeadlessGame.h"
#include "persistence/SettingManager.h"

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace musictest {

// 120 beats per minute: a quarter note lasts 0.5 song seconds and 2 distance units.
constexpr int quarterMicroseconds = 500000;
constexpr float speedFactor = 4.0f;
constexpr float quarterSecond = 0.5f;
// A step of the position a coarse device reports (1024 samples at 44.1 kHz), in clip seconds: the tests
// that set the position themselves move it in these steps.
constexpr double reportStep = 1024.0 / 44100.0;

// A silent mono clip of the given length.
inline std::shared_ptr<engine::AudioClip> Silence(double seconds, const std::string& name = "song") {
    constexpr int rate = 1000;
    return engine::AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f), 1,
                                          rate);
}

// A position of exactly `steps` report steps.
inline float ReportedSteps(int steps) { return static_cast<float>(steps * reportStep); }

// Sets the song's playback position each frame before the clock reads it (it is added to the object
// first, so its frame step runs first). Empty: the song runs freely.
class PositionScript : public engine::Component {
public:
    std::function<float(int64_t frame)> position;

protected:
    void Update() override {
        if (position) GetComponent<engine::AudioSource>()->SetTime(position(engine::Time::FrameCount()));
    }
};

// A headless engine with the song object of a scene (audio player, position script, clock) and a data
// folder of its own for the settings.
class MusicTest : public support::HeadlessGame {
protected:
    MusicTest() : HeadlessGame("music") {
        object = engine::GameObject::Create("Music");
        player = object->AddComponent<engine::AudioSource>();
        script = object->AddComponent<PositionScript>();
        music = object->AddComponent<orbeat::MusicManager>();
        music->OnBeatImpulseEvent.Add([this] { impulseFrames.push_back(engine::Time::FrameCount()); });
        music->OnMusicFinishedEvent.Add([this] { finishFrames.push_back(engine::Time::FrameCount()); });
    }
    ~MusicTest() override { orbeat::MusicManager::isPlayInProgress = nullptr; }

    // Adds a song of the given length at the stage's path and prepares the clock for it.
    void Load(int songSpeed = 10, double seconds = 10.0, orbeat::TrackType type = orbeat::TrackType::Stage,
              float adjustedLatency = 0.0f) {
        if (type == orbeat::TrackType::Latency) {
            player->SetClip(Silence(seconds));
        } else {
            engine::Resources::AddAudioClip(orbeat::MusicManager::SongResourcePath(type, 1), Silence(seconds));
        }
        music->ManualStart(1, songSpeed, adjustedLatency, quarterMicroseconds, speedFactor, type);
    }
    // Sets the stored music volume (0..10) through the settings rows.
    static void SetMusicVolumeSetting(int value) {
        orbeat::SettingManager& settings = *orbeat::SettingManager::Ins();
        for (int i = 0; i < 20 && settings.VolumeMusic() != value; ++i)
            settings.SetOptionIndex(orbeat::OptionItem::VolumeMusic, settings.VolumeMusic() < value);
        ASSERT_EQ(settings.VolumeMusic(), value);
    }

    engine::GameObject* object = nullptr;
    engine::AudioSource* player = nullptr;
    PositionScript* script = nullptr;
    orbeat::MusicManager* music = nullptr;
    std::vector<int64_t> impulseFrames;
    std::vector<int64_t> finishFrames;
};

} // namespace musictest
