/*
 * Keeps the song speed chosen on a speed tile and shows it on the label. The stage's stars decide
 * whether the tile works at all: they are checked at the start to hide the signs and again on each
 * press. The map passes presses in through ChangeTileAction and reads the speed back when the
 * player enters the gate.
 */
#include "world/MapTileChangeParams.h"

#include "core/StaticVariables.h"
#include "persistence/TextChanger.h"
#include "persistence/TextFormat.h"
#include "persistence/UserDataManager.h"

#include "engine/Transform.h"

#include <algorithm>

namespace orbeat {

bool MapTileChangeParams::HasStars() const { return UserDataManager::Ins()->GetStageStars(stageNumber, trackType) != 0; }

void MapTileChangeParams::Start() {
    MapTileParams::Start();
    if (!HasStars()) {
        for (const auto& sign : {leftArrow, rightArrow, speedTextObj})
            if (sign) sign->SetActive(false);
        return;
    }
    // The base step has already given the stone its random quarter turn. Attaching the label
    // afterwards with its world pose kept leaves it upright to the reader while it still moves
    // with the stone.
    if (speedTextObj && GetTransform()->ChildCount() > 0) speedTextObj->GetTransform()->SetParent(GetTransform()->GetChild(0), true);
}

void MapTileChangeParams::PlayArrow(engine::Ref<engine::ClipPlayer>& anim, const engine::Ref<engine::GameObject>& arrow) {
    if (!anim) {
        if (!arrow) return;
        anim = arrow->GetComponent<engine::ClipPlayer>();
        if (anim) anim->Play();
        return;
    }
    anim->Stop();
    anim->Play();
}

void MapTileChangeParams::ChangeTileAction(engine::Vector3Int direction) {
    if (!HasStars()) return;
    if (direction == engine::Vector3Int::Left()) {
        // Steps are one tenth: 10 goes to 11, shown as 1.1. At a limit the value stays put, yet
        // the arrow still plays.
        songSpeed = std::max(minSongSpeed, songSpeed - 1);
        PlayArrow(leftArrowAnim, leftArrow);
    } else if (direction == engine::Vector3Int::Right()) {
        songSpeed = std::min(maxSongSpeed, songSpeed + 1);
        PlayArrow(rightArrowAnim, rightArrow);
    }
    if (!speedText && speedTextObj) speedText = speedTextObj->GetComponent<TextChanger>();
    if (speedText) speedText->TextChange(std::vector<std::string>{TextFormat::Number(songSpeed / 10.0, StaticVariables::f1)});
}

} // namespace orbeat
