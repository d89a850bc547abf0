#pragma once

#include "support/PathFixture.h"

#include "content/PathTemplates.h"
#include "content/TriggerMotionController.h"
#include "music/MusicManager.h"
#include "play/Monster.h"
#include "play/MonsterManager.h"

#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Rigidbody.h"

#include <string>
#include <vector>

namespace monstertest {

// A play scene's path with its monster service: the planet, the chart's manager with the path and
// monster templates, and the MonsterManager; a song object on demand.
class MonsterTest : public pathtest::PathTest {
protected:
    MonsterTest() {
        manager = engine::GameObject::Create("MonsterManager")->AddComponent<orbeat::MonsterManager>();
        manager->flyingVelocity = 5.0f;
        manager->gravity = -600.0f;
    }

    // A monster of kind standing under parent (the scene root when none).
    static engine::GameObject* MakeMonster(const std::string& kind, engine::GameObject* parent = nullptr) {
        return engine::Resources::Instantiate(orbeat::PathTemplates::MonsterPath(kind), parent);
    }
    static engine::Rigidbody* Body(engine::GameObject* monster) { return monster->GetComponent<engine::Rigidbody>(); }
    static engine::Animator* Anim(engine::GameObject* monster) { return monster->GetComponent<engine::Animator>(); }
    static orbeat::TriggerMotionController* Motion(engine::GameObject* monster) {
        return dynamic_cast<orbeat::TriggerMotionController*>(Anim(monster)->Controller());
    }

    // The song object of the scene with a silent 30 s song for the track (120 beats per minute), loaded and
    // not yet started.
    void LoadSong() {
        engine::GameObject* object = engine::GameObject::Create("Music");
        object->AddComponent<engine::AudioSource>();
        music = object->AddComponent<orbeat::MusicManager>();
        music->OnBeatImpulseEvent.Add([this] { ++impulses; });
        constexpr int rate = 1000;
        engine::Resources::AddAudioClip(orbeat::MusicManager::SongResourcePath(orbeat::TrackType::Stage, info->trackNumber),
                                        engine::AudioClip::FromSamples("song", std::vector<float>(30 * rate, 0.0f), 1, rate));
        music->ManualStart(info->trackNumber, 10, 0.0f, 500000, 4.0f, orbeat::TrackType::Stage);
        for (int i = 0; i < 100 && !music->IsAudioLoaded(); ++i) engine.RunFrame();
        ASSERT_TRUE(music->IsAudioLoaded());
    }
    void StartSong() {
        LoadSong();
        ASSERT_NO_FATAL_FAILURE();
        music->Play();
    }
    // Runs frames until the next beat impulse has come (at most two seconds).
    void UntilNextImpulse() {
        const int before = impulses;
        for (int i = 0; i < 120 && impulses == before; ++i) engine.RunFrame();
        ASSERT_GT(impulses, before);
    }
    void Seconds(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) engine.RunFrame();
    }

    orbeat::MonsterManager* manager = nullptr;
    orbeat::MusicManager* music = nullptr;
    int impulses = 0;
};

} // namespace monstertest
