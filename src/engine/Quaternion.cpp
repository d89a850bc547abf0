/*
 * Builds, inverts, blends and decomposes rotations. AngleAxis underlies Euler and the half-turn
 * case of FromToRotation, while LookRotation goes through an orthonormal basis. Slerp and
 * RotateTowards only work out a fraction and leave the blend to SlerpUnclamped. AngleAxis,
 * LookRotation, Inverse and Normalize fall back to the identity when their input has no length.
 */
#include "engine/Quaternion.h"

#include "engine/Mathf.h"

#include <cmath>

namespace engine {

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const Vector3 unit = axis.Normalized();
    if (unit.SqrMagnitude() == 0.0f) return Identity();
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::Up()) * AngleAxis(x, Vector3::Right()) * AngleAxis(z, Vector3::Forward());
}

// Each branch divides by s, four times one component of the result, and the tests pick a component
// that is not near zero. A half turn about y has the diagonal -1, 1, -1 and trace -1, so the m11
// branch runs: s is 4, y is 1 and w is 0.
static Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    // Columns of the rotation matrix are right, up, forward.
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f) {
        // Up is parallel to forward: keep the rotation that turns the plain forward onto f.
        return FromToRotation(Vector3::Forward(), f);
    }
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    const float dot = Vector3::Dot(a, b);
    if (dot > 0.999999f) return Identity();
    // Opposite vectors leave both the cross product and 1 + dot near zero, so the half turn needs
    // an axis picked perpendicular to a; the second try serves an a along x.
    if (dot < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // Normalizing does the halving of the angle: at 90 degrees the cross product's length and w
    // are both 1 and become 0.7071, the sine and cosine of 45 degrees.
    return Normalize({c.x, c.y, c.z, 1.0f + dot});
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float n = Dot(q, q);
    if (n == 0.0f) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

// q and -q are the same rotation, hence the absolute value. Rotations that compare equal, less
// than about 0.16 degrees apart, give exactly 0, which RotateTowards tests before dividing.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float dot = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return a == b ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float dot = Dot(a, b);
    if (dot < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // sin(theta) nears zero as the rotations meet, so close ones are blended linearly and
    // renormalized.
    if (dot > 0.9995f) {
        return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t});
    }
    const float theta = std::acos(dot);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // A gap of 90 degrees and a step of 30 give t = 1/3. The cap at 1 prevents overshoot; a
    // negative step turns away from the target.
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float n = std::sqrt(Dot(q, q));
    if (n < 1e-12f) return Identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

static float WrapDegrees(float angle) {
    angle = std::fmod(angle, 360.0f);
    if (angle < 0.0f) angle += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
    if (angle >= 360.0f) angle -= 360.0f;
    return angle;
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix elements of R = Ry × Rx × Rz.
    const float r02 = 2.0f * (x * z + w * y);
    const float r22 = 1.0f - 2.0f * (x * x + y * y);
    const float r12 = 2.0f * (y * z - w * x);
    const float r10 = 2.0f * (x * y + w * z);
    const float r11 = 1.0f - 2.0f * (x * x + z * z);
    const float r00 = 1.0f - 2.0f * (y * y + z * z);
    const float r20 = 2.0f * (x * z - w * y);
    const float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float ax, ay, az;
    // With x near 90 or -90 degrees, y and z turn about the same axis and the terms used below
    // vanish with cos(x). z is set to 0 and y takes the whole turn.
    if (std::fabs(sx) > 0.99999f) {
        ax = std::asin(sx);
        ay = std::atan2(-r20, r00);
        az = 0.0f;
    } else {
        // asin keeps x between -90 and 90, so Euler(100, 0, 0) comes back as (80, 180, 180), the
        // same rotation.
        ax = std::asin(sx);
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    }
    return {WrapDegrees(ax * Mathf::Rad2Deg), WrapDegrees(ay * Mathf::Rad2Deg), WrapDegrees(az * Mathf::Rad2Deg)};
}

} // namespace engine
