#pragma once

#include "chart/StageInfo.h"
#include "support/HeadlessGame.h"
#include "content/WorldMapSceneBuilder.h"
#include "core/StaticVariables.h"
#include "persistence/LocalizationManager.h"
#include "persistence/SettingManager.h"
#include "persistence/TextChanger.h"
#include "ui/UIManager.h"
#include "world/IntroBG.h"
#include "world/WorldMapManager.h"
#include "world/WorldMapUIManager.h"

#include "engine/Engine.h"
#include "engine/QualitySettings.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace intro {

// The game's world map on the headless backend as the first scene of a run, with data folders of its own:
// the title shows before the map can be played.
class IntroTest : public support::HeadlessGame {
protected:
    float savedShadowDistance = engine::QualitySettings::ShadowDistance();

    IntroTest() : HeadlessGame("intro") { engine::Random::InitState(1994); }
    ~IntroTest() override { engine::QualitySettings::SetShadowDistance(savedShadowDistance); }

    // Loads the world map and runs its first frame.
    void LoadMap() {
        engine.LoadSceneImmediately(orbeat::WorldMapSceneBuilder::sceneName);
        engine.RunFrame();
    }
    // Runs frames until done() (true) or maxFrames have run (false).
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 15) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine.RunFrame();
        }
        return done();
    }
    // A key going down in the next frame.
    void PressNext(engine::KeyCode key) { backend.Script().KeyAtFrame(engine::Time::FrameCount() + 1, key); }

    static orbeat::WorldMapManager& Map() { return *orbeat::WorldMapManager::Ins(); }
    static orbeat::IntroBG* Background() { return engine::Engine::Current().FindObjectOfType<orbeat::IntroBG>(true); }
    static bool IsLetteringFinished() { return Background() && Background()->IsFinished(); }
    // The intro's prompt is on the screen.
    static bool PromptShown() {
        const orbeat::UIManager* ui = orbeat::UIManager::Ins();
        return ui->additionalText && ui->additionalText->GetGameObject()->ActiveSelf() &&
               ui->additionalText->Key() == orbeat::LocalizationManager::ControlsKey(orbeat::StaticVariables::mP_Intro);
    }
    // The planets and the lettering have been set going.
    static bool AnimationStarted() {
        const orbeat::IntroBG* background = Background();
        return background && !background->spinningPlanets.empty() && background->spinningPlanets.front()->GetBool("isSpinning");
    }
    static bool MusicReady() {
        const orbeat::WorldMapUIManager* overlay = orbeat::WorldMapUIManager::Ins();
        return overlay && overlay->IsAudioLoaded();
    }
    static float CameraTilt() {
        const float x = Map().cameraTrans->LocalEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
    int ButtonSounds() {
        const auto& played = backend.VirtualAudio().OneShots();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [](const auto& shot) { return shot.clipName == "SFX/Button"; }));
    }
};

} // namespace intro
