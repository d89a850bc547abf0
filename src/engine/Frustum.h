#pragma once

#include "engine/Matrix4x4.h"
#include "engine/Vector3.h"

namespace engine {

// The part of the world a camera sees, as its view-projection matrix gives it; the renderer leaves out what
// lies wholly outside it.
class Frustum {
public:
    explicit Frustum(const Matrix4x4& viewProjection) : viewProjection(viewProjection) {}

    // False only when the box from boundsMin to boundsMax, placed by model, lies wholly outside one of the
    // frustum's six planes (a box that merely straddles a corner counts as seen).
    bool Intersects(const Matrix4x4& model, Vector3 boundsMin, Vector3 boundsMax) const;

private:
    Matrix4x4 viewProjection;
};

} // namespace engine
