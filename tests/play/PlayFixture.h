#pragma once

#include "support/ChartBytes.h"
#include "support/HeadlessGame.h"

#include "chart/ChartReader.h"
#include "chart/MidiManager.h"
#include "chart/NoteParams.h"
#include "chart/StageInfo.h"
#include "content/Content.h"
#include "content/PathTemplates.h"
#include "content/PlaySceneParts.h"
#include "core/ResourceManager.h"
#include "core/StaticVariables.h"
#include "music/MusicManager.h"
#include "persistence/SettingManager.h"
#include "persistence/UserDataManager.h"
#include "play/Composer.h"
#include "play/MonsterManager.h"
#include "ui/PlayInfoBox.h"
#include "ui/UIManager.h"

#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Material.h"
#include "engine/MeshBuilder.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace playtest {

using orbeat::Composer;
using orbeat::Coordinate;
using orbeat::NoteEvent;
using orbeat::NoteInfo;
using orbeat::NoteParams;
using orbeat::PlayMode;
using orbeat::TrackType;

// Runs a hook in its frame step. Placed between the music clock and the judge, it sees this frame's song
// distance before the judge does.
class FrameProbe : public engine::Component {
public:
    std::function<void()> onFrame;

protected:
    void Update() override {
        if (onFrame) onFrame();
    }
};

// What the judge told the play flow.
struct PlayFlowLog {
    bool isStartCountEnd = true;
    int successCalls = 0;
    int defeatCalls = 0;
    std::vector<int> successCounts; // perfect, late, early, tooLate, tooEarly
    std::vector<int> defeatCounts;  // late, early, tooLate, tooEarly
};

// Chart bytes at 120 beats per minute (4 distance units per song second, a note at tick t is due at
// t / 1920 song seconds) with a note-on at each tick; key 25 marks a forced hold.
inline std::vector<uint8_t> ChartOf(const std::vector<NoteInfo>& notes) { return support::ChartBytes::Of(notes); }

inline std::vector<NoteInfo> Plain(const std::vector<int32_t>& ticks) {
    std::vector<NoteInfo> notes;
    for (int32_t t : ticks) notes.push_back({t, NoteEvent::None});
    return notes;
}

// Song seconds at which a note at tick t is due (no latency).
inline double SecondsOf(int32_t ticks) { return ticks / 1920.0; }

// A headless play scene for the judge: the planet, the chart's manager with the path templates, the music
// clock with a silent song, a probe, the monster service and the judge with its rigs, plus a stand-in
// resource service with four characters and the fade materials; a data folder of its own.
class PlayTest : public support::HeadlessGame {
protected:
    PlayTest() : HeadlessGame("play") {
        RegisterResourceService();
        engine::Random::InitState(20261223);
        info = orbeat::StageInfo::Ins();
        planet = engine::GameObject::Create("MotherPlanet");
        midi = engine::GameObject::Create("MidiManager")->AddComponent<orbeat::MidiManager>();
        orbeat::PathTemplates::AssignTo(*midi);
        midi->notePrefab = NoteWithMarkMesh(midi->notePrefab);
        midi->motherPlanetTrans = planet->GetTransform();
        engine::GameObject* musicObject = engine::GameObject::Create("Music");
        musicObject->AddComponent<engine::AudioSource>();
        music = musicObject->AddComponent<orbeat::MusicManager>();
        probe = engine::GameObject::Create("Probe")->AddComponent<FrameProbe>();
        monsters = engine::GameObject::Create("MonsterManager")->AddComponent<orbeat::MonsterManager>();
        composer = orbeat::PlaySceneParts::BuildJudge(planet->GetTransform());
        composer->playFlow.isStartCountEnd = [this] { return log.isStartCountEnd; };
        composer->playFlow.successUIOn = [this](int p, int l, int e, int tl, int te) {
            ++log.successCalls;
            log.successCounts = {p, l, e, tl, te};
        };
        composer->playFlow.defeatUIOn = [this](int l, int e, int tl, int te) {
            ++log.defeatCalls;
            log.defeatCounts = {l, e, tl, te};
        };
        judged = engine::GameObject::Create("JudgedProbe")->AddComponent<FrameProbe>();
        judged->onFrame = [this] { queueByFrame.push_back(composer->UpcomingNoteNumber()); };
    }
    // Every character: a trigger animator, a kinematic body without engine gravity and a visible body.
    static void RegisterResourceService() {
        engine::Resources::RegisterTemplate("Managers/ResourceManager", [] {
            engine::GameObject* object = engine::GameObject::Create("ResourceManager");
            object->AddComponent<engine::AudioSource>();
            auto* manager = object->AddComponent<orbeat::ResourceManager>();
            for (const char* name : {"button", "enter", "wrong", "secret", "kick"})
                manager->sFXAudioClip.push_back(engine::AudioClip::FromSamples(name, std::vector<float>(100), 1, 44100));
            for (int i = 0; i < 4; ++i) {
                const std::string name = "Character" + std::to_string(i);
                manager->characterPrefabs.emplace_back(name, [name] {
                    engine::GameObject* character = engine::GameObject::Create(name);
                    character->AddComponent<engine::Animator>();
                    auto* body = character->AddComponent<engine::Rigidbody>();
                    body->SetKinematic(true);
                    body->SetUseGravity(false);
                    engine::GameObject* shape = engine::GameObject::Create("Body", character);
                    shape->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MeshBuilder::Box({0.4f, 0.8f, 0.4f}));
                    shape->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
                        engine::Material::Create("Character", engine::Color::White()));
                    return character;
                });
            }
            manager->fadeMaterial = engine::Material::Create("Fade", engine::Color::White(), engine::RenderMode::Transparent);
            manager->fadeMaterial2 = engine::Material::Create("Fade2", engine::Color::White(), engine::RenderMode::Transparent);
            return object;
        });
    }

    // The note template with a mesh and a renderer on its judgement mark, so that marks can be read.
    static engine::Template NoteWithMarkMesh(engine::Template base) {
        return engine::Template(base.Name(), [base] {
            engine::GameObject* actor = base.Instantiate();
            engine::GameObject* mark = actor->GetComponent<NoteParams>()->Detection();
            mark->AddComponent<engine::MeshFilter>();
            mark->AddComponent<engine::MeshRenderer>();
            return actor;
        });
    }

    // Enters a track as a gate does: no random corners or holds unless asked, the given half window.
    void Track(Coordinate go = Coordinate::Straight, TrackType type = TrackType::Stage, int number = 5,
               float halfWindow = 0.1f, float corner = 0.0f) {
        info->SetTrackType(type);
        info->trackNumber = number;
        info->SetStageStatus(go, go, Coordinate::Straight, Coordinate::Straight, orbeat::StandOrHang::Stand, 12.0f);
        orbeat::StageInfo::Tuning tuning;
        tuning.judgementTimeHalfLength = halfWindow;
        tuning.cornerRatioToTotal = corner;
        tuning.sixteenRatioDecrease = 1.0f;
        tuning.elevRatioToPosible = 0.0f;
        info->SetTuning(tuning);
    }
    // Steps the play-mode row of the settings to mode.
    static void SetPlayMode(PlayMode mode) {
        orbeat::SettingManager& settings = *orbeat::SettingManager::Ins();
        for (int i = 0; i < 4 && settings.UserSetting().playMode != mode; ++i)
            settings.SetOptionIndex(orbeat::OptionItem::PlayMode, true);
    }

    // Reads the notes as the track's chart, builds the path, loads a silent song and starts it; the judge
    // makes its ready state in the first frame.
    void Start(const std::vector<NoteInfo>& notes, int songSpeed = 10) {
        const TrackType type = info->GetTrackType();
        info->songSpeed = songSpeed;
        engine::Resources::AddBytes(orbeat::ChartReader::ResourcePath(type, info->trackNumber), ChartOf(notes));
        int microSecond = 0;
        float speedFactor = 0.0f;
        midi->ManualStart(info->trackNumber, 0.0f, microSecond, speedFactor, type);
        constexpr int rate = 1000;
        engine::Resources::AddAudioClip(orbeat::MusicManager::SongResourcePath(type, info->trackNumber),
                                        engine::AudioClip::FromSamples("song", std::vector<float>(60 * rate, 0.0f), 1, rate));
        music->ManualStart(info->trackNumber, songSpeed, 0.0f, microSecond, speedFactor, type);
        for (int i = 0; i < 100 && !music->IsAudioLoaded(); ++i) engine.RunFrame();
        ASSERT_TRUE(music->IsAudioLoaded());
        music->Play();
        engine.RunFrame();
    }

    // Presses when the player hears song second s.
    void PressAt(double seconds) { backend.Script().KeyAtAudioTime("Music", seconds, engine::KeyCode::Space); }
    // Runs frames until the song time reaches seconds (or the clock stops).
    void RunUntil(double seconds) {
        for (int i = 0; i < 20000 && music->SongModifiedTime() < seconds; ++i) {
            engine.RunFrame();
            if (!music->IsPlaying() && i > 0 && music->SongModifiedTime() > 0.0f) break;
        }
    }
    // Runs frames for seconds of scaled time.
    void RunFor(double seconds) {
        const double end = engine::Time::TimeExact() + seconds;
        while (engine::Time::TimeExact() < end) engine.RunFrame();
    }

    static NoteParams& Note(int index) { return *NoteParams::noteList.at(static_cast<size_t>(index)); }
    static int Count() { return static_cast<int>(NoteParams::noteList.size()); }
    static std::shared_ptr<engine::Mesh> MarkOf(int index) {
        return Note(index).Detection()->GetComponent<engine::MeshFilter>()->SharedMesh();
    }
    std::shared_ptr<engine::Mesh> HeartMeshOf(int index) const {
        return composer->playerHearts[static_cast<size_t>(index)]->SharedMesh();
    }
    engine::TextLabel& AddHeartText() const { return *composer->addHeartText; }
    engine::Animator& Character() const { return *composer->PlayerAnimator(); }
    static std::string InfoBoxCount() { return orbeat::PlayInfoBox::Ins()->currentNoteText->Text(); }

    orbeat::StageInfo* info = nullptr;
    engine::GameObject* planet = nullptr;
    orbeat::MidiManager* midi = nullptr;
    orbeat::MusicManager* music = nullptr;
    FrameProbe* probe = nullptr;
    orbeat::MonsterManager* monsters = nullptr;
    Composer* composer = nullptr;
    // After the judge: the queue position at the end of every frame step.
    FrameProbe* judged = nullptr;
    std::vector<int> queueByFrame;
    PlayFlowLog log;
};

} // namespace playtest
