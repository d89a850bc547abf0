#pragma once

#include "support/HeadlessGame.h"
#include "core/ResourceManager.h"
#include "persistence/LocalizationManager.h"
#include "ui/UIManager.h"

#include "engine/Application.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A headless engine with the game's content, the overlay's sound effects under their names, data folders of
// its own and English texts. The four scenes are empty stand-ins; a test says whether a play flow or a
// latency test is present through the overlay's links, which are cleared again after every test.
class UITest : public support::HeadlessGame {
protected:
    bool isPlayFlowPresent = false;
    bool isLatencyPresent = false;

    UITest() : HeadlessGame("ui", true) {
        engine::Resources::RegisterTemplate("Managers/ResourceManager", [] {
            engine::GameObject* object = engine::GameObject::Create("ResourceManager");
            object->AddComponent<engine::AudioSource>();
            auto* manager = object->AddComponent<orbeat::ResourceManager>();
            for (const char* sound : {"Button", "Enter", "Wrong", "Secret", "Kick"})
                manager->sFXAudioClip.push_back(engine::AudioClip::FromSamples(sound, std::vector<float>(10), 1, 1000));
            return object;
        });
        for (const char* scene : {"WorldMapScene", "PlayScene", "LatencyScene", "EndingScene"})
            engine::SceneManager::Register(scene, [] {});
        orbeat::UIManager::playFlow = {};
        orbeat::UIManager::latencyScene = {};
        orbeat::UIManager::settingScreen = {};
        orbeat::UIManager::playFlow.isPresent = [this] { return isPlayFlowPresent; };
        orbeat::UIManager::latencyScene.isPresent = [this] { return isLatencyPresent; };
        engine.LoadSceneImmediately("WorldMapScene");
        orbeat::LocalizationManager::Ins()->LocalizationChange(orbeat::Language::English);
    }
    ~UITest() override {
        orbeat::UIManager::playFlow = {};
        orbeat::UIManager::latencyScene = {};
        orbeat::UIManager::settingScreen = {};
        engine::Application::ResetQuit();
        engine::Time::SetTimeScale(1.0f);
    }

    // Runs frames until done() holds (checked before each frame); false when maxFrames pass first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine.RunFrame();
        }
        return done();
    }
    // The next frame's number, for scripted input.
    static int64_t NextFrame() { return engine::Time::FrameCount() + 1; }

    // How often the effect named sound has played so far.
    int Sounds(const std::string& sound) {
        const auto& played = backend.VirtualAudio().OneShots();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&](const auto& shot) { return shot.clipName == sound; }));
    }

    // The screen point at the centre of a user-interface object.
    static engine::Vector2 ScreenCenter(const engine::GameObject* object) {
        engine::RectTransform::Placement placement;
        EXPECT_TRUE(object->GetComponent<engine::RectTransform>()->ScreenPlacement(placement));
        return placement.rect.Center();
    }
    // A pointer click (down, then up a frame later) on the centre of object, in the next two frames.
    void Click(const engine::GameObject* object) {
        const engine::Vector2 point = ScreenCenter(object);
        backend.Script().PointerAtFrame(NextFrame(), true, point);
        backend.Script().PointerAtFrame(NextFrame() + 1, false, point);
        Frames(2);
    }
    void Key(engine::KeyCode key) {
        backend.Script().KeyAtFrame(NextFrame(), key);
        Frames(1);
    }
};
