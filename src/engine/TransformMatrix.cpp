/*
 * Multiplies the local matrices up the parent chain, ancestors on the left, so a point's own node
 * applies first.
 */
#include "engine/TransformMatrix.h"

#include "engine/Transform.h"

namespace engine {

Matrix4x4 LocalToWorldMatrix(const Transform& transform) {
    const Matrix4x4 local = Matrix4x4::TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    return transform.Parent() ? LocalToWorldMatrix(*transform.Parent()) * local : local;
}

} // namespace engine
