#pragma once

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {
class Camera;
class RectTransform;
} // namespace engine

namespace orbeat {

// Frames the play so that the player sees what comes: the character (with room beside it) and the stones of the next
// lookAheadSeconds of song (never fewer than minStones) stand inside the screen, clear of the play info box
// at the bottom, of the tutorial hint at the top and of the pause button in its corner. Sits on the play camera's lens, below the camera's node
// that the judge places by the zoom setting; it only turns the lens about that node (a little steeper than
// the node by baseTiltDegrees when nothing needs more), widens its field of view beyond the base lens's when
// turning alone cannot fit everything, and past a comfortable width draws back along its own axis. It settles back once the path runs where the base framing
// shows it, and after the last note.
class PlayCameraFraming : public engine::Component {
public:
    // How much steeper than the camera's node the lens looks when nothing needs more, degrees.
    float baseTiltDegrees = 6.0f;
    // Song seconds of stones kept in view, and the fewest stones kept in view. A little more than the
    // player needs, so that the easing never lets a needed stone leave.
    float lookAheadSeconds = 1.9f;
    int minStones = 4;
    // Room kept in view on either side of the character and above its feet, for the row of hearts beside it,
    // world units.
    float roomBeside = 2.2f;
    float roomAbove = 2.8f;
    // Distance kept from the screen's edges and from the overlay's boxes, viewport units.
    float margin = 0.06f;
    // How far the lens may turn away from its base, degrees (pitch down and up, yaw either way), and the
    // widest fields of view it may take, vertical and horizontal.
    float maxDownDegrees = 30.0f;
    float maxUpDegrees = 60.0f;
    float maxYawDegrees = 50.0f;
    float maxVerticalDegrees = 80.0f;
    float maxHorizontalDegrees = 100.0f;
    // Past those the lens draws back along its axis, at most this far, world units.
    float maxBack = 8.0f;
    // Half the width of a stone's top face, world units.
    float stoneReach = 0.45f;
    // Smoothing time of the turn and of the field of view, seconds of scaled time (song seconds). Where the
    // easing would let a stone out of the safe area (by more than half the margin), the lens goes further.
    float smoothTime = 0.06f;

    // The overlay's boxes the stones keep clear of; set on the play scene (absent or hidden ones are left
    // out). The info box and the hint span the screen's bottom and top; the pause button stands in a corner,
    // and only when the path would pass under it does the lens keep it clear, by keeping the path below it
    // or beside it, whichever needs the smaller widening.
    engine::Ref<engine::RectTransform> infoBox;
    engine::Ref<engine::RectTransform> hint;
    engine::Ref<engine::RectTransform> pauseButton;

    // Where the stones of the next seconds of song (and at least count stones) will stand: the corners of
    // their top faces reach from their middles, world positions. With withShown, also the stone the
    // character stands on and, past those, every stone ahead already shown, and for a shown stone still
    // swinging or sliding in, the corners of its face where it is now as well.
    static std::vector<engine::Vector3> UpcomingPlaces(float seconds, int count, float reach, bool withShown = false);
    // The part of the viewport the path is kept in: the screen less the margin, above the info box and
    // below the hint while they are shown.
    engine::Rect SafeArea() const;

    // The lens's turn from its base (pitch down, yaw right) and vertical field of view it eases toward.
    float TargetPitch() const { return targetPitch; }
    float TargetYaw() const { return targetYaw; }
    float TargetFieldOfView() const { return targetFov; }
    // How far it draws back along its axis, world units.
    float TargetBack() const { return targetBack; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // Which way the path keeps clear of the pause button: not at all (it does not come near), below it or
    // beside it.
    enum class Dodge { None, Below, Beside };
    // The lens's node tilted down (the base tilt and the pitch) and turned by yaw, drawn back along its axis,
    // with its field of view and aspect: where a point its parent sees stands on the screen.
    struct Pose {
        Pose(float tilt, float yaw, float fov, float back, float aspect);
        // In viewport units; nothing for a point behind or too near the lens.
        std::optional<engine::Vector2> OnScreen(engine::Vector3 point) const;
        engine::Quaternion rotation, turn;
        engine::Vector3 origin;
        float tanHalf, aspect;
    };
    // Works out the turn and field of view that fit the points into the safe area, dodging the pause button
    // where they would pass under it. The first faceCorners points are the stones' faces, four corners each.
    void Solve(const std::vector<engine::Vector3>& points, size_t faceCorners, float baseFov);
    // Works out the turn and field of view that fit the points (as the lens's node sees them) into the area.
    void SolveIn(const std::vector<engine::Vector3>& seen, float baseFov, const engine::Rect& area);
    // True when a stone's face or one of the other points would stand under the box (grown by the margin)
    // with the targets as they are.
    bool Covers(const std::vector<engine::Vector3>& seen, size_t faceCorners, const engine::Rect& box) const;
    // True when every corner of the stones' faces last solved for stands inside the area (viewport units)
    // with the lens turned, widened and drawn back so.
    bool Holds(float atPitch, float atYaw, float atFov, float atBack, const engine::Rect& area) const;
    void Apply(float pitch, float yaw, float fov, float back);
    engine::Camera* Lens() const;

    float targetPitch = 0.0f, targetYaw = 0.0f, targetFov = 0.0f, targetBack = 0.0f;
    float pitch = 0.0f, yaw = 0.0f, fov = 0.0f, back = 0.0f;
    float pitchVelocity = 0.0f, yawVelocity = 0.0f, fovVelocity = 0.0f, backVelocity = 0.0f;
    Dodge dodge = Dodge::None;
    // The corners of the stones' faces as the lens's node saw them when last solved for.
    std::vector<engine::Vector3> seenFaces;
};

} // namespace orbeat
