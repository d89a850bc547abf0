#pragma once

#include <cstddef>
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

#include <array>

namespace engine {

// A 4×4 matrix stored column by column (m[column * 4 + row]), as OpenGL reads it. Points are columns:
// the product A × B applies B first.
struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    float At(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    // Translation × rotation × scale.
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
    // Projection of the game's left-handed view space (looking along +z) onto OpenGL's clip space.
    // fieldOfView: vertical, in degrees; aspect: width / height.
    static Matrix4x4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);
    // Orthographic projection of [left, right] × [bottom, top] (depth -1 to 1).
    static Matrix4x4 Ortho(float left, float right, float bottom, float top);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    // Full point transform (w = 1), without the perspective divide.
    void TransformHomogeneous(Vector3 p, float out[4]) const;
    // Point transform with w = 1, then divided by the resulting w.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Direction transform (w = 0).
    Vector3 MultiplyVector(Vector3 v) const;
    // The general inverse; the identity for a singular matrix.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;
};

} // namespace engine
