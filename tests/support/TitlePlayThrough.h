#pragma once

#include "persistence/TextChanger.h"
#include "ui/UIManager.h"
#include "world/WorldMapManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/headless/HeadlessBackend.h"

namespace worldmap {

// Gets past the title of a run's first map as a player does: a press once its prompt shows, then the
// camera's swing down to the map, until the map is ready (or some seconds have run).
inline void PlayThroughTitle(engine::Engine& engine, engine::HeadlessBackend& backend) {
    const auto promptShown = [] {
        const orbeat::UIManager* ui = orbeat::UIManager::Ins();
        return ui->additionalText && ui->additionalText->GetGameObject()->ActiveSelf();
    };
    for (int i = 0; i < 60 * 12 && !promptShown(); ++i) engine.RunFrame();
    backend.Script().KeyAtFrame(backend.FramesDrawn() + 1, engine::KeyCode::Space);
    for (int i = 0; i < 60 * 10 && !orbeat::WorldMapManager::Ins()->IsReadyToStart(); ++i) engine.RunFrame();
}

} // namespace worldmap
