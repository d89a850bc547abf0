/*
 * Projects points with camera values copied at construction, so later changes to the camera have
 * no effect on it.
 */
#include "engine/ViewportProjection.h"

#include "engine/Camera.h"
#include "engine/Mathf.h"

#include <cmath>

namespace engine {

ViewportProjection::ViewportProjection(const Camera& camera)
    : worldToCamera(camera.WorldToCameraMatrix()), tanHalf(std::tan(camera.FieldOfView() * Mathf::Deg2Rad * 0.5f)),
      aspect(camera.Aspect()) {}

Vector3 ViewportProjection::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = worldToCamera.MultiplyPoint(world);
    // Points on the camera plane have no projection; keep them finite.
    const float z = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
    // At depth z half the view is z * tanHalf high: with tanHalf 1 and z 10, a local.y of 5 gives
    // 0.5, which becomes 0.75 below.
    const float x = local.x / (z * tanHalf * aspect);
    const float y = local.y / (z * tanHalf);
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

} // namespace engine
