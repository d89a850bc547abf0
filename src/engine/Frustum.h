#pragma once

#include "engine/Matrix4x4.h"
#include "engine/Vector3.h"

namespace engine {

// The part of the world a camera sees, as its view-projection matrix gives it, and, when a reach is given,
// no farther from the eye than that reach (a scene whose fog hides everything beyond a distance sets its
// camera's reach there); the renderer leaves out what lies wholly outside it.
class Frustum {
public:
    explicit Frustum(const Matrix4x4& viewProjection) : viewProjection(viewProjection) {}
    // reach > 0: also leaves out what lies wholly farther than reach from eye.
    Frustum(const Matrix4x4& viewProjection, Vector3 eye, float reach) : viewProjection(viewProjection), eye(eye), reach(reach) {}

    // False only when the box from boundsMin to boundsMax, placed by model, lies wholly outside one of the
    // frustum's six planes (a box that merely straddles a corner counts as seen) or, with a reach, when the
    // box around the placed box lies wholly beyond the reach.
    bool Intersects(const Matrix4x4& model, Vector3 boundsMin, Vector3 boundsMax) const;

private:
    Matrix4x4 viewProjection;
    Vector3 eye;
    float reach = 0.0f;
};

} // namespace engine
