#pragma once

#include "support/HeadlessGame.h"
#include "content/WorldMapSceneBuilder.h"
#include "support/TitlePlayThrough.h"
#include "persistence/TextChanger.h"
#include "persistence/UserDataManager.h"
#include "ui/UIManager.h"
#include "world/MapTileParams.h"
#include "world/WorldMapManager.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace worldmap {

// The game's world map scene on the headless backend, with data folders of its own.
class WorldMapTest : public support::HeadlessGame {
protected:
    WorldMapTest() : HeadlessGame("worldmap") { engine::Random::InitState(2024); }

    // Clears slot i of the 55 that give green stars, tutorials first and then the stages in order.
    static void ClearSlot(int i, int stars = 1) {
        orbeat::UserDataManager& store = *orbeat::UserDataManager::Ins();
        if (i < 5) store.SetStageClearInfomation(i, stars, 30.0f, 10, orbeat::TrackType::Tutorial);
        else store.SetStageClearInfomation(i - 5, stars, 30.0f, 10, orbeat::TrackType::Stage);
    }
    // Loads the world map and runs its first frame, in which the star board and the tiles set themselves up;
    // on the first entry of the run, plays through the title as a player does: a press once its prompt
    // shows, then the camera's swing down to the map.
    void LoadMap() {
        engine.LoadSceneImmediately(orbeat::WorldMapSceneBuilder::sceneName);
        engine.RunFrame();
        if (!Map().IsReadyToStart()) PlayThroughTitle(engine, backend);
    }
    static orbeat::WorldMapManager& Map() { return *orbeat::WorldMapManager::Ins(); }
};

} // namespace worldmap
