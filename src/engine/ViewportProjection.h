#pragma once

#include "engine/Matrix4x4.h"
#include "engine/Vector3.h"

namespace engine {

class Camera;

// A camera's mapping of world points to its viewport as it stands now (x and y from 0 to 1 across the view,
// z the distance in front of the camera). Taken once, it projects any number of points without working out
// the camera's placement again for each.
class ViewportProjection {
public:
    explicit ViewportProjection(const Camera& camera);
    Vector3 WorldToViewportPoint(Vector3 world) const;

private:
    Matrix4x4 worldToCamera;
    float tanHalf;
    float aspect;
};

} // namespace engine
