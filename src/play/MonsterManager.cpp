/*
 * Knocks a monster off its stone: the die trigger fires, the body gets a throw velocity, and a
 * routine applies gravity along the monster's up axis each frame until fallSeconds have passed and
 * it is hidden. Start adapts velocityUp or gravity to the stage, so it has to run before the first
 * throw.
 */
#include "play/MonsterManager.h"

#include "chart/NoteParams.h"
#include "chart/StageInfo.h"
#include "core/StaticVariables.h"

#include "engine/Animator.h"
#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <cmath>

namespace orbeat {

using engine::Vector3;

void MonsterManager::Awake() {
    Register();
    // The notes and the path builder reach the service through these; they look the instance up themselves,
    // so they stay safe once the scene is gone.
    NoteParams::monsters.monsterDieAction = [](engine::GameObject* monster) {
        if (MonsterManager* manager = Ins()) manager->MonsterDieAction(monster);
    };
    NoteParams::monsters.stopAll = [] {
        if (MonsterManager* manager = Ins()) manager->StopAll();
    };
}

void MonsterManager::Start() {
    if (StageInfo::Ins()->standOrHang == StandOrHang::Stand) velocityUp = 1.0f;
    else gravity = -gravity;
}

void MonsterManager::MonsterDieAction(engine::GameObject* monster) {
    if (!monster) return;
    if (auto* animator = monster->GetComponent<engine::Animator>()) animator->SetTrigger(StaticVariables::dieTrigger);
    // At 30 degrees, side is (0.5, 0, -0.87) in the monster's own axes; HeartDisplayPlacement
    // repeats these numbers to predict the flight, so a changed range must be changed there too.
    const float angle = engine::Random::Range(-30.0f, 30.0f) * engine::Mathf::Deg2Rad;
    const engine::Quaternion rotation = monster->GetTransform()->Rotation();
    const Vector3 up = rotation * Vector3::Up();
    const Vector3 side = rotation * Vector3(std::sin(angle), 0.0f, -std::cos(angle));
    auto* body = monster->GetComponent<engine::Rigidbody>();
    if (!body) {
        monster->SetActive(false);
        return;
    }
    body->SetVelocity((side + up * velocityUp) * flyingVelocity);
    // HeartDisplayPlacement takes a body that is not kinematic as already in flight and reads the
    // velocity set above.
    body->SetKinematic(false);
    StartRoutine(MonsterFalling(monster, body, up), monsterFallingName);
}

void MonsterManager::StopAll() { StopAllRoutines(); }

engine::Routine MonsterManager::MonsterFalling(engine::Ref<engine::GameObject> monster,
                                               engine::Ref<engine::Rigidbody> body, Vector3 up) {
    float time = 0.0f;
    while (monster && body) {
        if (time >= fallSeconds) {
            body->SetKinematic(true);
            monster->SetActive(false);
            co_return;
        }
        const float dt = engine::Time::DeltaTime();
        time += dt;
        // up was taken at the throw, so the pull keeps its direction even if the body turns.
        body->AddForce(up * gravity * dt, engine::ForceMode::Force);
        co_await engine::NextFrame{};
    }
}

} // namespace orbeat
