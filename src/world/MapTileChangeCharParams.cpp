/*
 * Runs the character board: it fills the slots with models and lock signs, turns or nudges the
 * board on side presses, and takes in the player's own model while the player stands on the tile.
 * The chosen character is kept by SettingManager, and its value doubles as the slot index. Models
 * are handed over, not rebuilt: whichever one stands in the chosen slot when the player leaves
 * becomes the player's model. isRotating spans a whole swing; it blocks further turns here, and
 * the map reads it to keep the player from leaving mid-turn.
 */
#include "world/MapTileChangeCharParams.h"

#include "core/Common.h"
#include "core/ResourceManager.h"
#include "core/StaticVariables.h"
#include "persistence/SettingManager.h"
#include "persistence/UserDataManager.h"
#include "world/WorldMapManager.h"

#include "engine/Animator.h"
#include "engine/Quaternion.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"

#include <string>

namespace orbeat {

namespace {

// Degrees the board turns per character.
constexpr float boardStep = -90.0f;

engine::Quaternion FacingCamera() { return engine::Quaternion::Euler(0.0f, 180.0f, 0.0f); }

int CharacterIndex(Character character) { return static_cast<int>(character); }

} // namespace

// The axis turns first and the slots are then set back to an identity world rotation, which
// cancels the turn they take from the board. In the other order the models would swing away with
// it. Character 2 is in front at 2 × -90 = -180 degrees.
void MapTileChangeCharParams::SetBoardRotation(float rotY) {
    if (charBoardAxisTrans) charBoardAxisTrans->SetLocalRotation(engine::Quaternion::Euler(0.0f, rotY, 0.0f));
    for (const auto& slot : charBoardTransforms)
        if (slot) slot->SetRotation(engine::Quaternion::Identity());
}

void MapTileChangeCharParams::Start() {
    MapTileParams::Start();
    const int chosen = CharacterIndex(SettingManager::Ins()->GetCharacter());
    SetBoardRotation(static_cast<float>(chosen) * boardStep);
    const WorldMapManager* map = WorldMapManager::Ins();
    const int cutLevel = map ? map->CharStarCutLevel() : 0;
    const int yellow = map ? map->AllYellowStars() : 0;
    const bool allOpen = UserDataManager::Ins()->IsFOC();
    const std::vector<engine::Template>& characters = map ? map->CharacterPrefabs() : ResourceManager::Ins()->CharacterPrefabs();
    for (size_t i = 0; i < charBoardTransforms.size(); ++i) {
        const int index = static_cast<int>(i);
        engine::Transform* slot = charBoardTransforms[i].Get();
        // The chosen slot is left empty because the player's own model moves in when the player
        // steps on the tile.
        if (index == chosen || !slot || i >= characters.size()) continue;
        engine::GameObject* model = characters[i].Instantiate(slot->GetGameObject());
        if (auto* animator = model->GetComponentInChildren<engine::Animator>(true))
            animator->SetFloat(StaticVariables::bPMString, StaticVariables::worldMapBPM);
        model->GetTransform()->SetLocalRotation(FacingCamera());
        // With a cut level of 50, character 2 needs 100 yellow stars, so at 99 it gets a lock
        // reading "100". Without a map both numbers are 0 and no lock appears. The lock is added
        // after the model, which leaves the model as child 0.
        if (yellow < cutLevel * index && !allOpen && lockPrefab.IsSet()) {
            engine::GameObject* lock = lockPrefab.Instantiate(slot->GetGameObject());
            if (auto* label = lock->GetComponentInChildren<engine::TextLabel>(true)) label->SetText(std::to_string(index * cutLevel));
        }
    }
}

void MapTileChangeCharParams::CharOnChangeTileAction(engine::Transform* currentChar) {
    const int chosen = CharacterIndex(SettingManager::Ins()->GetCharacter());
    if (!currentChar || !Common::ArrayIndexValidCheck(chosen, charBoardTransforms) || !charBoardTransforms[static_cast<size_t>(chosen)])
        return;
    currentChar->SetParent(charBoardTransforms[static_cast<size_t>(chosen)].Get(), true);
    // SlotAnimator and CharOffChangeTileAction take child 0 for the model, so the player's model
    // has to come first in the slot.
    currentChar->SetSiblingIndex(0);
    currentChar->SetLocalRotation(FacingCamera());
}

// Null when the slot is missing or empty. After a turn this returns a different model from the one
// that came in; the earlier one stays behind in its own slot as that character's figure.
engine::Transform* MapTileChangeCharParams::CharOffChangeTileAction(engine::Transform* charParent) {
    const int chosen = CharacterIndex(SettingManager::Ins()->GetCharacter());
    if (!Common::ArrayIndexValidCheck(chosen, charBoardTransforms)) return nullptr;
    engine::Transform* slot = charBoardTransforms[static_cast<size_t>(chosen)].Get();
    if (!slot || slot->ChildCount() == 0) return nullptr;
    engine::Transform* model = slot->GetChild(0);
    model->SetParent(charParent, true);
    return model;
}

bool MapTileChangeCharParams::CheckTargetCharacterPossible(bool isNext) const {
    if (UserDataManager::Ins()->IsFOC()) return true;
    const WorldMapManager* map = WorldMapManager::Ins();
    const int yellow = map ? map->AllYellowStars() : 0;
    const int cutLevel = map ? map->CharStarCutLevel() : 0;
    // Judges the neighbour on the pressed side without choosing it, by the same product that Start
    // uses for the locks. Without a map this compares 0 with 0, so no character is held back.
    return yellow >= CharacterIndex(SettingManager::Ins()->GetCharacter(isNext)) * cutLevel;
}

engine::Animator* MapTileChangeCharParams::SlotAnimator(int slot) const {
    if (!Common::ArrayIndexValidCheck(slot, charBoardTransforms)) return nullptr;
    engine::Transform* node = charBoardTransforms[static_cast<size_t>(slot)].Get();
    if (!node || node->ChildCount() == 0) return nullptr;
    return node->GetChild(0)->GetGameObject()->GetComponentInChildren<engine::Animator>(true);
}

void MapTileChangeCharParams::PlayArrow(engine::Ref<engine::ClipPlayer>& anim, const engine::Ref<engine::GameObject>& arrow) {
    if (!anim && arrow) anim = arrow->GetComponent<engine::ClipPlayer>();
    if (!anim) return;
    // Stopping first makes a clip that is still running start over on a quick second press.
    anim->Stop();
    anim->Play();
}

bool MapTileChangeCharParams::ChangeTileAction(engine::Vector3Int direction) {
    if (isRotating) return false;
    bool isNext = false;
    if (direction == engine::Vector3Int::Right()) isNext = true;
    else if (direction != engine::Vector3Int::Left()) return false;
    SettingManager& settings = *SettingManager::Ins();
    const int current = CharacterIndex(settings.GetCharacter());
    if (CheckTargetCharacterPossible(isNext)) {
        // The old character must get its trigger through the index read before SetCharacter, which
        // changes the choice and returns the new one.
        if (engine::Animator* animator = SlotAnimator(current)) animator->SetTrigger(StaticVariables::standTrigger);
        const int chosen = CharacterIndex(settings.SetCharacter(isNext));
        if (engine::Animator* animator = SlotAnimator(chosen)) animator->SetTrigger(StaticVariables::sDanceTrigger);
        StartRoutine(SmoothSetBoardRotation(chosen, isNext), "SmoothSetBoardRotation");
    } else {
        StartRoutine(SmoothReturnBoardRotation(current, isNext), "SmoothReturnBoardRotation");
    }
    if (isNext) PlayArrow(leftArrowAnim, leftArrow);
    else PlayArrow(rightArrowAnim, rightArrow);
    return true;
}

bool MapTileChangeCharParams::SwingStep(float theta, float s, float& t, float end) {
    t += engine::Time::UnscaledDeltaTime() / turnSeconds;
    const bool done = t >= end;
    // The last step uses end instead of t, so a long frame can't carry the board past its pose.
    SetBoardRotation(theta + (done ? end : t) * s * 90.0f);
    return done;
}

engine::Routine MapTileChangeCharParams::SmoothSetBoardRotation(int targetChar, bool isNext) {
    isRotating = true;
    const float theta = static_cast<float>(targetChar) * boardStep;
    // The choice has already changed, so the swing starts one quarter turn short of the new pose.
    // From character 1 to 2, theta is -180 and t = -1 with s = -1 gives -180 + 90 = -90, the pose
    // of character 1; t then runs to 0.
    float t = -1.0f;
    while (!SwingStep(theta, isNext ? -1.0f : 1.0f, t, 0.0f)) co_await engine::NextFrame{};
    isRotating = false;
}

engine::Routine MapTileChangeCharParams::SmoothReturnBoardRotation(int targetChar, bool isNext) {
    isRotating = true;
    const float theta = static_cast<float>(targetChar) * boardStep;
    const float s = isNext ? -1.0f : 1.0f;
    float t = 0.0f;
    while (!SwingStep(theta, s, t, nudgeFactor)) co_await engine::NextFrame{};
    // Leaves the farthest pose on screen for a frame; the way back would otherwise move the board
    // again within the same frame.
    co_await engine::NextFrame{};
    // The sign of s flips together with t, so the way back starts where the way out ended. For
    // character 1 toward the next one, both give -90 - 0.15 × 90 = -103.5 degrees. Each way takes
    // 0.15 × 0.5 = 0.075 seconds.
    t = -nudgeFactor;
    while (!SwingStep(theta, -s, t, 0.0f)) co_await engine::NextFrame{};
    isRotating = false;
}

} // namespace orbeat
