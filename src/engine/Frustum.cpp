#include "engine/Frustum.h"

#include <algorithm>

namespace engine {

bool Frustum::Intersects(const Matrix4x4& model, Vector3 boundsMin, Vector3 boundsMax) const {
    const Matrix4x4 toClip = viewProjection * model;
    // For each plane, whether every corner so far lies outside it: -x, +x, -y, +y, -z (near), +z (far).
    bool outside[6] = {true, true, true, true, true, true};
    Vector3 low, high; // the world box around the placed corners, for the reach
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p{(corner & 1) ? boundsMax.x : boundsMin.x, (corner & 2) ? boundsMax.y : boundsMin.y,
                        (corner & 4) ? boundsMax.z : boundsMin.z};
        float clip[4];
        toClip.TransformHomogeneous(p, clip);
        const float w = clip[3];
        outside[0] = outside[0] && clip[0] < -w;
        outside[1] = outside[1] && clip[0] > w;
        outside[2] = outside[2] && clip[1] < -w;
        outside[3] = outside[3] && clip[1] > w;
        outside[4] = outside[4] && clip[2] < -w;
        outside[5] = outside[5] && clip[2] > w;
        if (reach > 0.0f) {
            const Vector3 world = model.MultiplyPoint(p);
            low = corner == 0 ? world : Vector3(std::min(low.x, world.x), std::min(low.y, world.y), std::min(low.z, world.z));
            high = corner == 0 ? world : Vector3(std::max(high.x, world.x), std::max(high.y, world.y), std::max(high.z, world.z));
        }
    }
    for (const bool out : outside)
        if (out) return false;
    if (reach > 0.0f) {
        // The nearest point of the world box to the eye.
        const Vector3 nearest{std::clamp(eye.x, low.x, high.x), std::clamp(eye.y, low.y, high.y), std::clamp(eye.z, low.z, high.z)};
        if ((nearest - eye).SqrMagnitude() > reach * reach) return false;
    }
    return true;
}

} // namespace engine
