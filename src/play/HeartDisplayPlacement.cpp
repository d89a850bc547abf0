#include "play/HeartDisplayPlacement.h"

#include "chart/NoteParams.h"
#include "chart/StageInfo.h"
#include "play/Composer.h"
#include "play/MonsterManager.h"

#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/Rigidbody.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/ViewportProjection.h"

#include <algorithm>
#include <vector>

namespace orbeat {

using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;

namespace {

// A stone in its pivot's frame: its top face (where the character and the monsters stand) and its underside,
// and the top of a monster standing on it.
constexpr Vector3 stonePoints[] = {
    {-0.55f, 0.0f, -0.55f},  {0.55f, 0.0f, -0.55f},  {-0.55f, 0.0f, 0.55f},  {0.55f, 0.0f, 0.55f},
    {-0.55f, -0.3f, -0.55f}, {0.55f, -0.3f, -0.55f}, {-0.55f, -0.3f, 0.55f}, {0.55f, -0.3f, 0.55f},
    {0.0f, 0.75f, 0.0f},
};

// The character in its own frame, from the feet to above the head, wide enough for the arms of any motion.
constexpr Vector3 characterPoints[] = {
    {-0.35f, 0.0f, -0.35f}, {0.35f, 0.0f, -0.35f}, {-0.35f, 0.0f, 0.35f}, {0.35f, 0.0f, 0.35f},
    {-0.35f, 1.1f, -0.35f}, {0.35f, 1.1f, -0.35f}, {-0.35f, 1.1f, 0.35f}, {0.35f, 1.1f, 0.35f},
};

// A rectangle of the viewport; empty until a point in front of the camera is added.
struct Box {
    Vector2 min{1e9f, 1e9f};
    Vector2 max{-1e9f, -1e9f};

    bool Empty() const { return min.x > max.x; }
    void Add(Vector3 viewport) {
        if (viewport.z <= 0.0f) return;
        min = {std::min(min.x, viewport.x), std::min(min.y, viewport.y)};
        max = {std::max(max.x, viewport.x), std::max(max.y, viewport.y)};
    }
    void Add(const Box& other) {
        if (other.Empty()) return;
        min = {std::min(min.x, other.min.x), std::min(min.y, other.min.y)};
        max = {std::max(max.x, other.max.x), std::max(max.y, other.max.y)};
    }
    // Points given in the frame of localToWorld.
    template <size_t N>
    void Add(const engine::ViewportProjection& view, const Matrix4x4& localToWorld, const Vector3 (&points)[N]) {
        for (const Vector3& p : points) Add(view.WorldToViewportPoint(localToWorld.MultiplyPoint(p)));
    }
};

// Adds the box of every mesh drawn under root.
void AddRenderedParts(Box& box, const engine::ViewportProjection& view, const engine::GameObject& root) {
    for (const engine::MeshRenderer* renderer : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::MeshFilter* filter = renderer->GetGameObject()->GetComponent<engine::MeshFilter>();
        const engine::Mesh* mesh = filter ? filter->SharedMesh().get() : nullptr;
        if (!mesh) continue;
        const Matrix4x4 toWorld = engine::LocalToWorldMatrix(*renderer->GetTransform());
        const Vector3 low = mesh->BoundsMin(), high = mesh->BoundsMax();
        for (const float x : {low.x, high.x})
            for (const float y : {low.y, high.y})
                for (const float z : {low.z, high.z}) box.Add(view.WorldToViewportPoint(toWorld.MultiplyPoint({x, y, z})));
    }
}

// The box of a monster and of the way its knock-off throw carries it while it is still seen (backwards along
// its own axes, turned by up to 30 degrees, and up on standing stages), bent by the fall's pull: a force of
// gravity × frame time every frame, taken by the fixed steps, pulls gravity × fixed step ÷ mass per second².
Box MonsterFlight(const engine::ViewportProjection& view, const engine::GameObject& monster, float seconds) {
    Box flight;
    AddRenderedParts(flight, view, monster);
    const MonsterManager* monsters = MonsterManager::Ins();
    if (!monsters) return flight;
    const engine::Transform& node = *monster.GetTransform();
    const auto* body = monster.GetComponent<engine::Rigidbody>();
    const float pull = monsters->gravity * engine::Time::FixedDeltaTime() / (body ? body->Mass() : 1.0f);
    const Vector3 up = node.Rotation() * Vector3::Up();
    for (const float t : {0.5f * seconds, seconds}) {
        const Vector3 fall = up * (0.5f * pull * t * t);
        for (const float side : {-0.5f, 0.0f, 0.5f})
            flight.Add(view.WorldToViewportPoint(node.Position() + node.Rotation() * Vector3(side, monsters->velocityUp, -0.87f) *
                                                                       (monsters->flyingVelocity * t) + fall));
    }
    return flight;
}

// What the row must not cover: the stones just played with what they show now (a hold's column, a freeze's
// spring, the mark) and their monsters in flight, the stones to come where they are and where they will
// stand (for the next few, the whole way between, and the way their monsters will be thrown), and the
// character.
void CollectObstacles(std::vector<Box>& obstacles, const engine::ViewportProjection& view, const Composer& judge,
                      float monsterSeconds) {
    const int upcoming = judge.UpcomingNoteNumber();
    const StageInfo* info = StageInfo::Ins();
    const int offCount = info ? info->StoneOffCount() : 0;
    const int count = static_cast<int>(NoteParams::noteList.size());
    const int end = std::min(count, upcoming + HeartDisplayPlacement::lookAhead);
    for (int i = std::max(1, upcoming - 1 - offCount); i < end; ++i) {
        const NoteParams* note = NoteParams::noteList[static_cast<size_t>(i)].Get();
        engine::Transform* pivot = note ? note->StonePivotTrans() : nullptr;
        if (!pivot || !pivot->GetGameObject()->ActiveInHierarchy()) continue;
        Box now;
        if (i < upcoming) {
            // Its monster has been knocked off and flies on its own.
            if (const engine::Transform* middle = note->StoneMiddlePivotTrans()) AddRenderedParts(now, view, *middle->GetGameObject());
            if (const engine::GameObject* mark = note->Detection()) AddRenderedParts(now, view, *mark);
            obstacles.push_back(now);
            if (const engine::GameObject* monster = note->monster.Get(); monster && monster->ActiveInHierarchy())
                obstacles.push_back(MonsterFlight(view, *monster, monsterSeconds));
            continue;
        }
        now.Add(view, engine::LocalToWorldMatrix(*pivot), stonePoints);
        const engine::Transform* frame = note->GetTransform()->Parent();
        const Matrix4x4 resting = (frame ? engine::LocalToWorldMatrix(*frame) : Matrix4x4::Identity()) *
                                  Matrix4x4::TRS(note->targetPos, note->targetRot, Vector3::One()) *
                                  Matrix4x4::TRS(pivot->LocalPosition(), pivot->LocalRotation(), pivot->LocalScale());
        Box there;
        there.Add(view, resting, stonePoints);
        if (i < upcoming + HeartDisplayPlacement::sweptNotes) {
            now.Add(there);
            obstacles.push_back(now);
            if (const engine::GameObject* monster = note->monster.Get(); monster && monster->ActiveInHierarchy())
                obstacles.push_back(MonsterFlight(view, *monster, monsterSeconds));
        } else {
            obstacles.push_back(now);
            obstacles.push_back(there);
        }
    }
    if (const engine::Transform* character = judge.PlayerTrans(); character && character->GetGameObject()->ActiveInHierarchy()) {
        Box body;
        body.Add(view, engine::LocalToWorldMatrix(*character), characterPoints);
        obstacles.push_back(body);
    }
}

// Viewport units by which the row is clear of every obstacle and inside the screen; negative when it covers
// something.
float Clearance(const Box& row, const std::vector<Box>& obstacles) {
    float clear = std::min({row.min.x, 1.0f - row.max.x, row.min.y, 1.0f - row.max.y});
    for (const Box& o : obstacles) {
        if (o.Empty()) continue;
        clear = std::min(clear, std::max({o.min.x - row.max.x, row.min.x - o.max.x, o.min.y - row.max.y, row.min.y - o.max.y}));
    }
    return clear;
}

} // namespace

Vector3 HeartDisplayPlacement::PositionOf(int index) const {
    return index >= 0 && index < static_cast<int>(places.size()) ? places[static_cast<size_t>(index)] : Vector3::Zero();
}

int HeartDisplayPlacement::ChooseGoal() const {
    const Composer* judge = Composer::Ins();
    if (!judge || !judge->UpcomingNoteParams()) return -1;
    const engine::ViewportProjection view(*playCamera);
    std::vector<Box> obstacles;
    CollectObstacles(obstacles, view, *judge, monsterFlightSeconds);
    const Matrix4x4 display = engine::LocalToWorldMatrix(*GetTransform()->Parent());
    const engine::TextLabel* label = text.Get();
    const float right = boxMax.x + (label && label->GetGameObject()->ActiveSelf() ? textReach : 0.0f);
    auto clearanceAt = [&](int index) {
        const Vector3 at = PositionOf(index);
        Box row;
        for (const float x : {boxMin.x, right})
            for (const float y : {boxMin.y, boxMax.y}) row.Add(view.WorldToViewportPoint(display.MultiplyPoint(at + Vector3(x, y, 0.0f))));
        return Clearance(row, obstacles);
    };
    if (goal >= 0 && clearanceAt(goal) >= margin) return goal;
    int clearest = 0;
    float best = -1e9f;
    for (int i = 0; i < static_cast<int>(places.size()); ++i) {
        const float clear = clearanceAt(i);
        if (clear >= 2.0f * margin) return i;
        if (clear > best) {
            best = clear;
            clearest = i;
        }
    }
    return clearest;
}

void HeartDisplayPlacement::LateUpdate() {
    if (places.empty() || !playCamera || !GetTransform()->Parent()) return;
    engine::Transform& row = *GetTransform();
    if (!placed) {
        place = goal = ChooseGoal();
        shown = 1.0f;
        row.SetLocalPosition(PositionOf(place));
        placed = true;
    } else if ((sinceLook += engine::Time::DeltaTime()) >= secondsBetweenLooks) {
        sinceLook = 0.0f;
        goal = ChooseGoal();
    }
    const float step = hopSeconds > 0.0f ? engine::Time::DeltaTime() / hopSeconds : 1.0f;
    if (goal != place) {
        shown -= step;
        if (shown <= 0.0f) {
            shown = 0.0f;
            place = goal;
            row.SetLocalPosition(PositionOf(place));
        }
    } else {
        shown = std::min(1.0f, shown + step);
    }
    const float size = shown * shown * (3.0f - 2.0f * shown);
    row.SetLocalScale(Vector3::One() * size);
}

} // namespace orbeat
