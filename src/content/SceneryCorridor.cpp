#include "content/SceneryCorridor.h"

#include "content/PlayCameraFraming.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/MeshFilter.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace orbeat {

using engine::Vector3;

void SceneryCorridor::AddPiece(engine::Transform* piece) {
    if (!piece) return;
    Kept kept;
    kept.node = piece;
    const Vector3 centre = piece->Position();
    for (const engine::MeshFilter* filter : piece->GetGameObject()->GetComponentsInChildren<engine::MeshFilter>(true)) {
        if (!filter->SharedMesh()) continue;
        const Vector3 lo = filter->SharedMesh()->BoundsMin(), hi = filter->SharedMesh()->BoundsMax();
        for (const float x : {lo.x, hi.x})
            for (const float y : {lo.y, hi.y})
                for (const float z : {lo.z, hi.z})
                    kept.reach = std::max(kept.reach, (filter->GetTransform()->TransformPoint({x, y, z}) - centre).Magnitude());
    }
    pieces.push_back(kept);
}

engine::Transform* SceneryCorridor::Piece(size_t index) const { return pieces.at(index).node.Get(); }

void SceneryCorridor::Show(Kept& piece) {
    engine::Transform* node = piece.node.Get();
    if (!node) return;
    const float s = piece.shown * piece.shown * (3.0f - 2.0f * piece.shown);
    node->SetLocalScale({s, s, s});
    if (node->GetGameObject()->ActiveSelf() != (piece.shown > 0.0f)) node->GetGameObject()->SetActive(piece.shown > 0.0f);
}

namespace {

// A box on the lens's image plane: x and y over the distance ahead of the lens, so that a gap on it is a gap
// on the screen.
struct PlaneBox {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // False when the point is nearer to the lens than nearest (or behind it).
    bool Add(Vector3 local, float nearest) {
        if (local.z < nearest) return false;
        minX = std::min(minX, local.x / local.z);
        maxX = std::max(maxX, local.x / local.z);
        minY = std::min(minY, local.y / local.z);
        maxY = std::max(maxY, local.y / local.z);
        return true;
    }
    bool Near(const PlaneBox& o, float room) const {
        return minX < o.maxX + room && o.minX < maxX + room && minY < o.maxY + room && o.minY < maxY + room;
    }
};

} // namespace

void SceneryCorridor::LateUpdate() {
    const engine::Camera* lens = engine::Camera::Main();
    if (!lens) return;
    const engine::Transform& eye = *lens->GetTransform();
    const Vector3 eyeAt = eye.Position();
    const engine::Quaternion toLens = engine::Quaternion::Inverse(eye.Rotation());
    // The top faces of the stones to come and of every stone shown ahead, as the lens sees them (none before
    // the path is built). A face reaching nearer than the lens's near plane is cut there, as the lens cuts
    // it: what is left of it is what the screen shows, however large.
    std::vector<PlaneBox> stones;
    const std::vector<Vector3> corners = PlayCameraFraming::UpcomingPlaces(lookAheadSeconds, minStones, stoneReach, true);
    const float nearest = lens->NearClipPlane();
    for (size_t i = 0; i + 4 <= corners.size(); i += 4) {
        // The face's corners in turn round its edge.
        const Vector3 face[] = {toLens * (corners[i] - eyeAt), toLens * (corners[i + 1] - eyeAt),
                                toLens * (corners[i + 3] - eyeAt), toLens * (corners[i + 2] - eyeAt)};
        PlaneBox box;
        bool any = false;
        for (size_t k = 0; k < 4; ++k) {
            const Vector3 a = face[k], b = face[(k + 1) % 4];
            if (a.z >= nearest) any = box.Add(a, nearest) || any;
            if ((a.z < nearest) != (b.z < nearest)) any = box.Add(a + (b - a) * ((nearest - a.z) / (b.z - a.z)), nearest * 0.999f) || any;
        }
        if (any) stones.push_back(box);
    }
    // The room kept, on the image plane (whose units are the same across and up).
    const float room = clearance * 2.0f * std::tan(lens->FieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
    const float dt = engine::Time::DeltaTime();
    for (Kept& piece : pieces) {
        const engine::Transform* node = piece.node.Get();
        if (!node) continue;
        // A cube about the piece's sphere; a piece reaching behind the lens is far out of sight.
        const Vector3 centre = toLens * (node->Position() - eyeAt);
        PlaneBox box;
        bool inFront = true;
        for (const float x : {-piece.reach, piece.reach})
            for (const float y : {-piece.reach, piece.reach})
                for (const float z : {-piece.reach, piece.reach}) inFront = box.Add(centre + Vector3(x, y, z), 0.1f) && inFront;
        const bool crowds =
            inFront && std::any_of(stones.begin(), stones.end(), [&](const PlaneBox& stone) { return box.Near(stone, room); });
        const float before = piece.shown;
        if (crowds) {
            piece.clearFor = 0.0f;
            // A piece already in the way when the path is first seen is not there at all.
            piece.shown = looked ? std::max(0.0f, piece.shown - dt / shrinkSeconds) : 0.0f;
        } else {
            piece.clearFor += dt;
            if (piece.clearFor >= clearSeconds) piece.shown = std::min(1.0f, piece.shown + dt / growSeconds);
        }
        if (piece.shown != before) Show(piece);
    }
    if (!corners.empty()) looked = true;
}

} // namespace orbeat
