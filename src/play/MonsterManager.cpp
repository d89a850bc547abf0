#include "play/MonsterManager.h"

#include "chart/NoteParams.h"
#include "chart/StageInfo.h"
#include "core/StaticVariables.h"

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>
#include <vector>

namespace orbeat {

using engine::Vector3;

void MonsterManager::Awake() { Register(); }

void MonsterManager::Start() {
    if (StageInfo::Ins()->standOrHang == StandOrHang::Stand) velocityUp = 1.0f;
    else gravity = -gravity;
}

void MonsterManager::MonsterDieAction(engine::GameObject* monster) {
    if (!monster) return;
    if (auto* animator = monster->GetComponent<engine::Animator>()) animator->SetTrigger(StaticVariables::dieTrigger);
    const float angle = engine::Random::Range(-30.0f, 30.0f);
    const engine::Quaternion rotation = monster->GetTransform()->Rotation();
    const Vector3 up = rotation * Vector3::Up();
    // Turned toward the monster's right by the drawn angle.
    const Vector3 side = rotation * (engine::Quaternion::AngleAxis(-angle, Vector3::Up()) * ThrowAxis(*monster));
    auto* body = monster->GetComponent<engine::Rigidbody>();
    if (!body) {
        monster->SetActive(false);
        return;
    }
    body->SetVelocity((side + up * velocityUp) * flyingVelocity);
    body->SetKinematic(false);
    StartRoutine(MonsterFalling(monster, body, up), monsterFallingName);
}

Vector3 MonsterManager::ThrowAxis(const engine::GameObject& monster) const {
    constexpr Vector3 axes[] = {{0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    const NoteParams* note = monster.GetComponentInParent<NoteParams>();
    if (!note) return axes[0];
    const engine::Transform& body = *monster.GetTransform();
    const Vector3 from = body.Position();
    const engine::Quaternion rotation = body.Rotation();
    const Vector3 up = rotation * Vector3::Up();
    // Level directions from the monster to what its flight must keep away from.
    std::vector<Vector3> away;
    auto keepAwayFrom = [&](Vector3 place) {
        Vector3 toward = place - from;
        toward = toward - up * Vector3::Dot(toward, up);
        if (toward.Magnitude() > 0.3f) away.push_back(toward.Normalized());
    };
    const int count = static_cast<int>(NoteParams::noteList.size());
    for (int i = note->noteIndex + 1; i <= note->noteIndex + pathAhead && i < count; ++i) {
        const NoteParams* next = NoteParams::noteList[static_cast<size_t>(i)].Get();
        const engine::Transform* pivot = next ? next->StonePivotTrans() : nullptr;
        const engine::Transform* frame = next ? next->GetTransform()->Parent() : nullptr;
        if (!pivot) continue;
        // Where its stone will stand, and the side it comes in from: a front stone slides or swings in from
        // its left or right, a side stone from the front.
        const Vector3 resting = next->targetPos + next->targetRot * pivot->LocalPosition();
        Vector3 comingFrom = Vector3::Forward();
        if (next->noteType == NoteType::FrontFromLeft) comingFrom = Vector3::Left();
        if (next->noteType == NoteType::FrontFromRight) comingFrom = Vector3::Right();
        const Vector3 way = resting + next->targetRot * comingFrom * 2.0f;
        keepAwayFrom(frame ? frame->TransformPoint(resting) : resting);
        keepAwayFrom(frame ? frame->TransformPoint(way) : way);
    }
    if (const engine::Camera* camera = engine::Camera::Main()) keepAwayFrom(camera->GetTransform()->Position());
    Vector3 best = axes[0];
    float bestNearest = 2.0f;
    for (const Vector3& axis : axes) {
        const Vector3 direction = rotation * axis;
        float nearest = -1.0f;
        for (const Vector3& other : away) nearest = std::max(nearest, Vector3::Dot(direction, other));
        if (nearest < bestNearest - 1e-3f) {
            bestNearest = nearest;
            best = axis;
        }
    }
    return best;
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
        body->AddForce(up * gravity * dt, engine::ForceMode::Force);
        co_await engine::NextFrame{};
    }
}

} // namespace orbeat
