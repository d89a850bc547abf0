#pragma once

#include "chart/StageInfo.h"
#include "support/HeadlessGame.h"
#include "content/WorldMapSceneBuilder.h"
#include "core/GameTypes.h"
#include "core/ResourceManager.h"
#include "persistence/RecordJson.h"
#include "persistence/UserDataManager.h"
#include "ui/UIManager.h"
#include "world/MapTileParams.h"
#include "world/WorldMapManager.h"
#include "world/WorldMapUIManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Vector3Int.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace overlay {

using engine::Vector3;
using engine::Vector3Int;
using orbeat::GameProgress;
using orbeat::TrackType;

// The game's world map scene on the headless backend, with progress written as the game's file into a
// data folder of the test's own before the store reads it. The map is entered as on the way back from
// tutorial 0, so that the character stands on that tutorial's speed tile and the run's first-entry title
// is not shown.
class OverlayTest : public support::HeadlessGame {
protected:
    orbeat::GameData progress = FreshProgress();

    OverlayTest() : HeadlessGame("overlay", true) { engine::Random::InitState(4242); }

    static orbeat::GameData FreshProgress() {
        orbeat::GameData data;
        data.stageDatas.resize(orbeat::UserDataManager::songSlotCount);
        data.tutorialDatas.resize(orbeat::UserDataManager::tutorialSlotCount);
        data.specialDatas.resize(orbeat::UserDataManager::specialSlotCount);
        return data;
    }
    void SetFlag(GameProgress flag) {
        progress.gameProgress = static_cast<GameProgress>(static_cast<int32_t>(progress.gameProgress) | static_cast<int32_t>(flag));
    }
    static GameProgress TutorialFlag(int k) { return static_cast<GameProgress>(static_cast<int32_t>(GameProgress::Tutorial0) << k); }

    // Writes the progress file (once, before the store reads it), sets up the run's services as an earlier
    // scene would have, loads the map and runs its first frame. prepare runs between the load and that frame.
    void LoadMap(const std::function<void()>& prepare = {}) {
        if (!recordsWritten) {
            std::ofstream(dataDir / "GameData.json") << orbeat::RecordJson::Write(progress);
            recordsWritten = true;
        }
        orbeat::StageInfo::InstantiateIfNecessary();
        orbeat::ResourceManager::InstantiateIfNecessary();
        orbeat::UIManager::InstantiateIfNecessary();
        orbeat::StageInfo& info = *orbeat::StageInfo::Ins();
        info.SetPreviousSceneType(orbeat::SceneType::Play);
        info.SetTrackType(TrackType::Tutorial);
        info.trackNumber = 0;
        engine.LoadSceneImmediately(orbeat::WorldMapSceneBuilder::sceneName);
        if (prepare) prepare();
        engine.RunFrame();
    }
    // Runs frames until the map takes presses; false when it does not within ten seconds.
    bool WaitUntilReady() {
        for (int i = 0; i < 600 && !Map().IsReadyToStart(); ++i) engine.RunFrame();
        return Map().IsReadyToStart();
    }
    int64_t NextFrame() const { return backend.FramesDrawn() + 1; }
    void Press(engine::KeyCode key) {
        backend.Script().KeyAtFrame(NextFrame(), key);
        engine.RunFrame();
    }
    // The primary pointer down at a screen point in the next frame and up in the one after; both run.
    void PointerPress(engine::Vector2 screen) {
        backend.Script().PointerAtFrame(NextFrame(), true, screen);
        backend.Script().PointerAtFrame(NextFrame() + 1, false, screen);
        Frames(2);
    }

    static orbeat::WorldMapManager& Map() { return *orbeat::WorldMapManager::Ins(); }
    static orbeat::WorldMapUIManager& Overlay() { return *orbeat::WorldMapUIManager::Ins(); }
    static Vector3Int CurrentKey() { return Map().CurrentTile()->TileKey(); }
    static GameProgress Flags() { return orbeat::UserDataManager::Ins()->GameProgress(); }
    // What the progress file says now.
    orbeat::GameData ProgressOnDisk() const {
        std::ifstream file(dataDir / "GameData.json");
        return orbeat::RecordJson::ReadGameData(std::string(std::istreambuf_iterator<char>(file), {}));
    }
    // The centre of an on-screen button ("MobileCursorF", ...) in screen pixels.
    static engine::Vector2 ButtonCentre(const std::string& key) {
        engine::GameObject* canvas = Overlay().SubCanvas();
        for (engine::Transform* child : canvas->GetTransform()->Children()) {
            if (child->GetGameObject()->Name() != "MobileCursor" + key) continue;
            engine::RectTransform::Placement placement;
            if (child->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenPlacement(placement))
                return placement.rect.Center();
        }
        ADD_FAILURE() << "no button " << key;
        return {};
    }

    // Ends this run of the game and starts a new one, with a progress file still to be written.
    void TearDownRun() {
        Relaunch();
        std::filesystem::remove(dataDir / "GameData.json");
        recordsWritten = false;
        engine::Random::InitState(4242);
    }

private:
    bool recordsWritten = false;
};

} // namespace overlay
