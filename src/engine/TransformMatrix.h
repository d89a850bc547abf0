#pragma once

#include "engine/Matrix4x4.h"

namespace engine {

class Transform;

// The matrix that takes the transform's local points to world points (parents' placements included).
Matrix4x4 LocalToWorldMatrix(const Transform& transform);

} // namespace engine
