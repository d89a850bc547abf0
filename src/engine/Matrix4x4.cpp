/*
 * Builds affine and projection matrices, multiplies and inverts them, and applies them to points
 * and directions. The builders start from the default identity and write just the entries they
 * need, except the perspective one, which clears it first. Element access goes through At(row,
 * column), which hides the column-by-column storage. Operands stay unchanged: results come back as
 * new values or in the caller's array.
 */
#include "engine/Matrix4x4.h"

#include "engine/Mathf.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

// The columns of a rotation matrix are the images of the three axes, so rotating each axis by q
// yields them directly.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    const Vector3 x = q * Vector3::Right();
    const Vector3 y = q * Vector3::Up();
    const Vector3 z = q * Vector3::Forward();
    Matrix4x4 r;
    for (int i = 0; i < 3; ++i) {
        r.At(i, 0) = x[i];
        r.At(i, 1) = y[i];
        r.At(i, 2) = z[i];
    }
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
}

// Scaling the rotation's columns gives rotation × scale, and the translation then just fills the
// last column, which saves two full products.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) *= s.x;
        r.At(row, 1) *= s.y;
        r.At(row, 2) *= s.z;
    }
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    // The default identity has a 1 at (3, 3), which would be added to w; here w must be the
    // view-space z alone.
    r.m.fill(0.0f);
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    // After the divide by w, near maps to -1 and far to 1: with planes 1 and 3 the two entries are
    // 2 and -3, so z = 1 gives -1 / 1 and z = 3 gives 3 / 3. The planes must differ.
    r.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    r.At(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top) {
    Matrix4x4 r;
    r.At(0, 0) = 2.0f / (right - left);
    r.At(1, 1) = 2.0f / (top - bottom);
    r.At(2, 2) = -1.0f;
    r.At(0, 3) = -(right + left) / (right - left);
    r.At(1, 3) = -(top + bottom) / (top - bottom);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, column);
            r.At(row, column) = sum;
        }
    return r;
}

void Matrix4x4::TransformHomogeneous(Vector3 p, float out[4]) const {
    for (int row = 0; row < 4; ++row) out[row] = At(row, 0) * p.x + At(row, 1) * p.y + At(row, 2) * p.z + At(row, 3);
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    float h[4];
    TransformHomogeneous(p, h);
    const float w = h[3] == 0.0f ? 1.0f : h[3];
    return {h[0] / w, h[1] / w, h[2] / w};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Transposed() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) r.At(row, column) = At(column, row);
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting, in double precision.
    double a[4][8];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            a[row][column] = At(row, column);
            a[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) pivot = row;
        // The cutoff is absolute, so a uniform scale of 1e-13 counts as singular too.
        if (std::fabs(a[pivot][column]) < 1e-12) return Identity();
        if (pivot != column)
            for (int k = 0; k < 8; ++k) std::swap(a[pivot][k], a[column][k]);
        const double scale = 1.0 / a[column][column];
        for (int k = 0; k < 8; ++k) a[column][k] *= scale;
        // Clearing the column above the pivot as well as below turns the left half into the
        // identity, so no back substitution is needed.
        for (int row = 0; row < 4; ++row) {
            if (row == column) continue;
            // Copied first, because the loop overwrites a[row][column] at k = column.
            const double factor = a[row][column];
            for (int k = 0; k < 8; ++k) a[row][k] -= factor * a[column][k];
        }
    }
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) r.At(row, column) = static_cast<float>(a[row][column + 4]);
    return r;
}

} // namespace engine
