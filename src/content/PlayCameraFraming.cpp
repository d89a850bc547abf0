#include "content/PlayCameraFraming.h"

#include "chart/MidiManager.h"
#include "chart/NoteParams.h"
#include "chart/StageInfo.h"
#include "content/PlayCameraLens.h"
#include "music/MusicManager.h"
#include "play/Composer.h"
#include "ui/PlayUIManager.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

namespace orbeat {

using engine::Vector3;

namespace {

// A box of viewport tangents: x and y over the distance ahead of the lens.
struct TangentBox {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    bool any = false;
};

// The rectangle's part of the viewport, or nothing when it is absent, hidden or off any canvas.
bool ViewportRect(const engine::RectTransform* rect, engine::Rect& out) { return rect && rect->ViewportPlacement(out); }

} // namespace

std::vector<Vector3> PlayCameraFraming::UpcomingPlaces(float seconds, int count, float reach, bool withShown) {
    std::vector<Vector3> places;
    const Composer* judge = Composer::Ins();
    const MusicManager* music = MusicManager::Ins();
    const MidiManager* chart = MidiManager::Ins();
    if (!judge || !music || !chart) return places;
    const float ahead = music->SongModifiedDistance() + seconds * chart->SpeedFactor();
    const auto& notes = NoteParams::noteList;
    const int upcoming = std::max(1, judge->UpcomingNoteNumber());
    const int first = withShown ? upcoming - 1 : upcoming;
    // Stones are shown when they come within the sight of their kind of approach, mostly in their order
    // along the path: past the farthest sight the scan ends at the first stone not shown.
    float sight = 0.0f;
    if (const StageInfo* info = StageInfo::Ins(); info && withShown)
        sight = std::max({info->StoneOnIfStraight(), info->StoneOnFFLIfCircle(), info->StoneOnLeftIfCircle(),
                          info->StoneOnFFRIfCircle(), info->StoneOnRightIfCircle()});
    const float shownUpTo = music->SongModifiedDistance() + sight;
    // The notes mostly share one parent: its matrix is worked out once for a run of them (none: the identity).
    const engine::Transform* lastParent = nullptr;
    engine::Matrix4x4 toWorld = engine::Matrix4x4::Identity();
    for (int i = first; i < static_cast<int>(notes.size()); ++i) {
        const NoteParams* note = notes[static_cast<size_t>(i)].Get();
        if (!note) break;
        const bool needed = i - upcoming < count || note->noteDistance <= ahead;
        const bool shown = withShown && note->StonePivotTrans() && note->StonePivotTrans()->GetGameObject()->ActiveInHierarchy();
        if (!needed && !shown) {
            if (withShown && note->noteRealDistance <= shownUpTo) continue;
            break;
        }
        if (const engine::Transform* parent = note->GetTransform()->Parent(); parent != lastParent) {
            toWorld = parent ? engine::LocalToWorldMatrix(*parent) : engine::Matrix4x4::Identity();
            lastParent = parent;
        }
        const engine::Transform& pivot = *note->StonePivotTrans();
        const engine::Quaternion rotation = note->targetRot * pivot.LocalRotation();
        const Vector3 middle = note->targetPos + note->targetRot * pivot.LocalPosition();
        for (const float x : {-reach, reach})
            for (const float z : {-reach, reach}) places.push_back(toWorld.MultiplyPoint(middle + rotation * Vector3(x, 0.0f, z)));
        // A shown stone still swinging or sliding in: where it is now as well.
        if (!shown) continue;
        if (const Vector3 now = pivot.Position(); (now - toWorld.MultiplyPoint(middle)).SqrMagnitude() > 0.01f) {
            const engine::Quaternion turn = pivot.Rotation();
            for (const float x : {-reach, reach})
                for (const float z : {-reach, reach}) places.push_back(now + turn * Vector3(x, 0.0f, z));
        }
    }
    return places;
}

engine::Rect PlayCameraFraming::SafeArea() const {
    float bottom = margin, top = 1.0f - margin;
    engine::Rect box;
    if (ViewportRect(infoBox.Get(), box)) bottom = std::max(bottom, box.y + box.height + margin);
    if (ViewportRect(hint.Get(), box)) top = std::min(top, box.y - margin);
    if (top < bottom + 0.2f) top = bottom + 0.2f;
    return {margin, bottom, 1.0f - 2.0f * margin, top - bottom};
}

engine::Camera* PlayCameraFraming::Lens() const { return GetGameObject()->GetComponent<engine::Camera>(); }

void PlayCameraFraming::Start() {
    engine::Camera* lens = Lens();
    if (!lens) return;
    const PlayCameraLens* base = GetGameObject()->GetComponent<PlayCameraLens>();
    fov = targetFov = base ? base->FieldOfViewFor(lens->Aspect()) : lens->FieldOfView();
    Apply(0.0f, 0.0f, fov, 0.0f);
}

void PlayCameraFraming::Solve(const std::vector<Vector3>& points, size_t faceCorners, float baseFov) {
    targetPitch = 0.0f;
    targetYaw = 0.0f;
    targetFov = baseFov;
    targetBack = 0.0f;
    seenFaces.clear();
    const engine::Transform* node = GetTransform()->Parent();
    if (!node || !Lens() || points.empty()) return;
    const engine::Quaternion toNode = engine::Quaternion::Inverse(node->Rotation());
    std::vector<Vector3> seen;
    seen.reserve(points.size());
    for (const Vector3& p : points) seen.push_back(toNode * (p - node->Position()));
    seenFaces.assign(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(std::min(faceCorners, seen.size())));
    const engine::Rect safe = SafeArea();
    SolveIn(seen, baseFov, safe);
    engine::Rect button;
    if (!ViewportRect(pauseButton.Get(), button) || !Covers(seen, faceCorners, button)) {
        dodge = Dodge::None;
        return;
    }
    // The safe area kept below (or above) the button, and beside it.
    engine::Rect below = safe, beside = safe;
    const float top = safe.y + safe.height, right = safe.x + safe.width;
    if (button.y + button.height * 0.5f > 0.5f) {
        below.height = std::min(top, button.y - margin) - safe.y;
    } else {
        below.y = std::max(safe.y, button.y + button.height + margin);
        below.height = top - below.y;
    }
    if (button.x + button.width * 0.5f > 0.5f) {
        beside.width = std::min(right, button.x - margin) - safe.x;
    } else {
        beside.x = std::max(safe.x, button.x + button.width + margin);
        beside.width = right - beside.x;
    }
    struct Framing {
        Dodge way;
        float pitch, yaw, fov, back, cost;
    };
    std::vector<Framing> tries;
    for (const auto& [way, area] : {std::pair{Dodge::Below, below}, std::pair{Dodge::Beside, beside}}) {
        if (area.width < 0.2f || area.height < 0.2f) continue;
        SolveIn(seen, baseFov, area);
        // What it costs the player: widening and drawing back (a degree against a tenth of a unit), any
        // point still under the button, and a change of the way taken, so that the lens does not swap.
        const float cost = targetFov + targetBack * 10.0f + (Covers(seen, faceCorners, button) ? 1000.0f : 0.0f) + (way == dodge ? 0.0f : 2.0f);
        tries.push_back({way, targetPitch, targetYaw, targetFov, targetBack, cost});
    }
    if (tries.empty()) {
        SolveIn(seen, baseFov, safe);
        return;
    }
    const Framing& best = *std::min_element(tries.begin(), tries.end(), [](const Framing& a, const Framing& b) { return a.cost < b.cost; });
    dodge = best.way;
    targetPitch = best.pitch;
    targetYaw = best.yaw;
    targetFov = best.fov;
    targetBack = best.back;
}

bool PlayCameraFraming::Covers(const std::vector<Vector3>& seen, size_t faceCorners, const engine::Rect& box) const {
    const engine::Camera* lens = Lens();
    if (!lens) return false;
    const Pose pose(baseTiltDegrees + targetPitch, targetYaw, targetFov, targetBack, lens->Aspect());
    // A stone's face counts by the box about its corners on the screen (a face may reach under the box with
    // none of its corners there); the other points count one by one.
    for (size_t i = 0; i < seen.size();) {
        const size_t end = i < faceCorners ? std::min(i + 4, faceCorners) : i + 1;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (; i < end; ++i) {
            const std::optional<engine::Vector2> at = pose.OnScreen(seen[i]);
            if (!at) continue;
            minX = std::min(minX, at->x);
            maxX = std::max(maxX, at->x);
            minY = std::min(minY, at->y);
            maxY = std::max(maxY, at->y);
        }
        if (maxX > box.x - margin && minX < box.x + box.width + margin && maxY > box.y - margin && minY < box.y + box.height + margin)
            return true;
    }
    return false;
}

void PlayCameraFraming::SolveIn(const std::vector<Vector3>& seen, float baseFov, const engine::Rect& safe) {
    targetPitch = 0.0f;
    targetYaw = 0.0f;
    targetFov = baseFov;
    targetBack = 0.0f;
    const float aspect = Lens()->Aspect();

    // In a few rounds: each round looks at the points from the lens as it is turned and drawn back so far,
    // widens it (up to the widest comfortable field of view, then draws it back along its axis) to hold
    // their spread, and turns it by what brings the farthest ones back to the safe area's edges.
    const float d2r = engine::Mathf::Deg2Rad;
    const float baseTan = std::tan(baseFov * 0.5f * d2r);
    const float wideTan = std::max(baseTan, std::min(std::tan(maxVerticalDegrees * 0.5f * d2r),
                                                     std::tan(maxHorizontalDegrees * 0.5f * d2r) / aspect));
    float tanHalf = baseTan;
    for (int round = 0; round < 6; ++round) {
        const engine::Quaternion rotation = engine::Quaternion::Euler(baseTiltDegrees + targetPitch, targetYaw, 0.0f);
        const engine::Quaternion turn = engine::Quaternion::Inverse(rotation);
        const Vector3 origin = rotation * Vector3(0.0f, 0.0f, -targetBack);
        TangentBox box;
        float lowest = 1e9f, highest = -1e9f, leftmost = 1e9f, rightmost = -1e9f, depth = 0.0f;
        for (const Vector3& s : seen) {
            const Vector3 l = turn * (s - origin);
            // Angles of the point from the lens's axis, as the screen shows them (over the distance ahead, so
            // that a point off to the side stands as high as it is drawn), and for a point behind the lens
            // the way to turn to it.
            const float yawAngle = std::atan2(l.x, l.z);
            const float pitchAngle = l.z > 0.1f ? std::atan(l.y / l.z) : std::atan2(l.y, std::sqrt(l.x * l.x + l.z * l.z));
            leftmost = std::min(leftmost, yawAngle);
            rightmost = std::max(rightmost, yawAngle);
            lowest = std::min(lowest, pitchAngle);
            highest = std::max(highest, pitchAngle);
            depth += std::max(l.z, 0.5f);
            if (l.z > 0.1f) {
                box.any = true;
                box.minX = std::min(box.minX, l.x / l.z);
                box.maxX = std::max(box.maxX, l.x / l.z);
                box.minY = std::min(box.minY, l.y / l.z);
                box.maxY = std::max(box.maxY, l.y / l.z);
            }
        }
        depth /= static_cast<float>(seen.size());
        // The field of view that holds the points' spread in the safe area; past the widest one the lens
        // draws back by about what shrinks the spread to fit.
        if (box.any) {
            const float needX = (box.maxX - box.minX) / (safe.width * 2.0f * aspect);
            const float needY = (box.maxY - box.minY) / (safe.height * 2.0f);
            const float need = std::max({baseTan, needX, needY});
            tanHalf = std::min(need, wideTan);
            if (need > wideTan * 1.01f) targetBack = std::min(maxBack, targetBack + depth * (need / wideTan - 1.0f) * 0.8f);
        }
        // The safe area's edges as angles from the lens's axis.
        const float left = std::atan((2.0f * safe.x - 1.0f) * tanHalf * aspect);
        const float right = std::atan((2.0f * (safe.x + safe.width) - 1.0f) * tanHalf * aspect);
        const float bottom = std::atan((2.0f * safe.y - 1.0f) * tanHalf);
        const float top = std::atan((2.0f * (safe.y + safe.height) - 1.0f) * tanHalf);
        float yawTurn = 0.0f, pitchTurn = 0.0f;
        if (rightmost - leftmost > right - left) yawTurn = (rightmost + leftmost - right - left) * 0.5f;
        else if (rightmost > right) yawTurn = rightmost - right;
        else if (leftmost < left) yawTurn = leftmost - left;
        if (highest - lowest > top - bottom) pitchTurn = (top + bottom - highest - lowest) * 0.5f;
        else if (lowest < bottom) pitchTurn = bottom - lowest;
        else if (highest > top) pitchTurn = top - highest;
        targetYaw = std::clamp(targetYaw + yawTurn / d2r, -maxYawDegrees, maxYawDegrees);
        targetPitch = std::clamp(targetPitch + pitchTurn / d2r, -maxUpDegrees, maxDownDegrees);
    }
    targetFov = 2.0f * std::atan(tanHalf) / d2r;
}

void PlayCameraFraming::LateUpdate() {
    engine::Camera* lens = Lens();
    if (!lens) return;
    const PlayCameraLens* base = GetGameObject()->GetComponent<PlayCameraLens>();
    const float baseFov = base ? base->FieldOfViewFor(lens->Aspect()) : lens->FieldOfView();
    const PlayUIManager* flow = PlayUIManager::Ins();
    if (flow && flow->IsFinished()) {
        targetPitch = targetYaw = targetBack = 0.0f;
        targetFov = baseFov;
    } else {
        // Each stone's top face, and the character with room on either side of it for the hearts.
        std::vector<Vector3> points = UpcomingPlaces(lookAheadSeconds, minStones, stoneReach);
        const size_t faceCorners = points.size();
        const engine::Transform* node = GetTransform()->Parent();
        if (const Composer* judge = Composer::Ins(); judge && judge->PlayerTrans()) {
            const engine::Transform* player = judge->PlayerTrans();
            const Vector3 side = (node ? node->Right() : player->Right()) * roomBeside;
            for (const Vector3& at : {player->Position(), player->Position() + player->Up() * roomAbove}) {
                points.push_back(at);
                points.push_back(at + side);
                points.push_back(at - side);
            }
        }
        Solve(points, faceCorners, baseFov);
    }
    const float dt = engine::Time::DeltaTime();
    if (dt > 0.0f) {
        pitch = engine::Mathf::SmoothDamp(pitch, targetPitch, pitchVelocity, smoothTime, dt);
        yaw = engine::Mathf::SmoothDamp(yaw, targetYaw, yawVelocity, smoothTime, dt);
        fov = engine::Mathf::SmoothDamp(fov, targetFov, fovVelocity, smoothTime, dt);
        back = engine::Mathf::SmoothDamp(back, targetBack, backVelocity, smoothTime, dt);
        // The easing may not let a stone slip out of sight or under the overlay: when the character's hop
        // swings the view faster than the lens follows, the lens goes as much further toward its target as
        // keeps every stone within half the margin of the safe area (all the way when the target does not).
        if (!(flow && flow->IsFinished())) {
            engine::Rect loose = SafeArea();
            loose = {loose.x - margin * 0.5f, loose.y - margin * 0.5f, loose.width + margin, loose.height + margin};
            if (!Holds(pitch, yaw, fov, back, loose) && Holds(targetPitch, targetYaw, targetFov, targetBack, loose)) {
                for (const float share : {0.25f, 0.5f, 0.75f, 1.0f}) {
                    const float p = pitch + (targetPitch - pitch) * share, y = yaw + (targetYaw - yaw) * share;
                    const float f = fov + (targetFov - fov) * share, b = back + (targetBack - back) * share;
                    if (share < 1.0f && !Holds(p, y, f, b, loose)) continue;
                    pitch = p;
                    yaw = y;
                    fov = f;
                    back = b;
                    break;
                }
            }
        }
    }
    Apply(pitch, yaw, fov, back);
}

bool PlayCameraFraming::Holds(float atPitch, float atYaw, float atFov, float atBack, const engine::Rect& area) const {
    const engine::Camera* lens = Lens();
    if (!lens) return true;
    const Pose pose(baseTiltDegrees + atPitch, atYaw, atFov, atBack, lens->Aspect());
    for (const Vector3& s : seenFaces) {
        const std::optional<engine::Vector2> at = pose.OnScreen(s);
        if (!at || at->x < area.x || at->x > area.x + area.width || at->y < area.y || at->y > area.y + area.height) return false;
    }
    return true;
}

PlayCameraFraming::Pose::Pose(float tilt, float yaw, float fov, float back, float aspect)
    : rotation(engine::Quaternion::Euler(tilt, yaw, 0.0f)), turn(engine::Quaternion::Inverse(rotation)),
      origin(rotation * Vector3(0.0f, 0.0f, -back)), tanHalf(std::tan(fov * 0.5f * engine::Mathf::Deg2Rad)), aspect(aspect) {}

std::optional<engine::Vector2> PlayCameraFraming::Pose::OnScreen(Vector3 point) const {
    const Vector3 l = turn * (point - origin);
    if (l.z < 0.1f) return std::nullopt;
    return engine::Vector2(0.5f + l.x / l.z / (2.0f * tanHalf * aspect), 0.5f + l.y / l.z / (2.0f * tanHalf));
}

void PlayCameraFraming::Apply(float newPitch, float newYaw, float newFov, float newBack) {
    const Pose pose(baseTiltDegrees + newPitch, newYaw, newFov, newBack, 1.0f);
    GetTransform()->SetLocalRotation(pose.rotation);
    GetTransform()->SetLocalPosition(pose.origin);
    if (engine::Camera* lens = Lens(); lens && newFov > 0.0f) lens->SetFieldOfView(newFov);
}

} // namespace orbeat
