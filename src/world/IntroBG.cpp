/*
 * Dresses the intro background and sets it moving. Start merges the static objects and puts a
 * randomly chosen monster at each place; StartAnimation then starts the planets, the monsters and
 * the title sequence, whose end IsFinished reports. Start has to run first, since it fills the
 * list of monster animators.
 */
#include "world/IntroBG.h"

#include "core/StaticVariables.h"

#include "engine/Random.h"
#include "engine/StaticBatching.h"

namespace orbeat {

namespace {

constexpr const char* varFactor = "varFactor";
constexpr const char* isSpinning = "isSpinning";
constexpr const char* isDungDung = "isDungDung";

} // namespace

void IntroBG::Start() {
    if (staticObjsParent) engine::StaticBatching::Combine(staticObjsParent.Get());
    // One empty entry per place, so the indices match; places left without a monster are skipped
    // in StartAnimation.
    monsterAnimators.assign(monsterPosTransforms.size(), {});
    for (size_t i = 0; i < monsterPosTransforms.size() && !monsterPrefabList.empty(); ++i) {
        const int index = engine::Random::Range(0, static_cast<int>(monsterPrefabList.size()));
        const auto chosen = monsterPrefabList.begin() + index;
        if (engine::Transform* place = monsterPosTransforms[i].Get()) {
            engine::GameObject* monster = chosen->Instantiate(place->GetGameObject());
            monsterAnimators[i] = monster->GetComponentInChildren<engine::Animator>(true);
        }
        // Each prefab is used at most once: three places and two prefabs leave the third place
        // empty. The erase comes last because it invalidates chosen, and an unset place uses up
        // its draw too.
        monsterPrefabList.erase(chosen);
    }
}

void IntroBG::StartAnimation() {
    for (const auto& planet : spinningPlanets) {
        // Drawn before the null test, so the number of random draws depends only on the list's
        // length, not on which planets are set.
        const float factor = engine::Random::Range(0.5f, 1.0f);
        if (!planet) continue;
        planet->SetFloat(varFactor, factor);
        planet->SetBool(isSpinning, true);
    }
    for (const auto& planet : dungDungPlanets) {
        const float factor = engine::Random::Range(0.5f, 1.0f);
        if (!planet) continue;
        planet->SetFloat(varFactor, factor);
        planet->SetBool(isDungDung, true);
    }
    for (const auto& monster : monsterAnimators) {
        if (!monster) continue;
        monster->SetFloat(StaticVariables::bPMString, StaticVariables::worldMapBPM);
        monster->SetTrigger(StaticVariables::danceTrigger);
    }
    if (titleAnimSequence) titleAnimSequence->IntroAnimationStart();
}

// Stays false when no title sequence is set.
bool IntroBG::IsFinished() const { return titleAnimSequence && titleAnimSequence->IsFinished(); }

} // namespace orbeat
