/*
 * Vector operations that need more than plain component arithmetic. Lengths are compared with zero
 * or a small limit before anything is divided by them, and cosines are clamped before acos, since
 * rounding can push them just past 1.
 */
#include "engine/Vector3.h"

#include "engine/Mathf.h"

#include <cmath>

namespace engine {

bool Vector3::operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < 9.9999994e-11f; }

float Vector3::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector3 Vector3::Normalized() const {
    const float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    const float lengthA = a.Magnitude();
    const float lengthB = b.Magnitude();
    // A vector this short has no usable direction to turn, so the two are blended linearly.
    if (lengthA < 1e-6f || lengthB < 1e-6f) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / lengthA;
    const Vector3 dirB = b / lengthB;
    const float dot = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    const float length = lengthA + (lengthB - lengthA) * t;
    // Nearly parallel directions have a cross product too short to give a steady axis, and here a
    // normalized linear blend is close to the arc.
    if (dot > 0.9999f) return LerpUnclamped(dirA, dirB, t).Normalized() * length;
    Vector3 axis;
    if (dot < -0.9999f) {
        // Opposite directions: turn about any axis perpendicular to a.
        axis = Cross(dirA, std::fabs(dirA.x) < 0.9f ? Right() : Up()).Normalized();
    } else {
        axis = Cross(dirA, dirB).Normalized();
    }
    // Only the fraction t of the full angle is turned: from right to up at t = 0.5 it is 45
    // degrees.
    const float angle = std::acos(dot) * t;
    // Rodrigues' rotation of dirA about axis (which is perpendicular to it).
    const Vector3 turned = dirA * std::cos(angle) + Cross(axis, dirA) * std::sin(angle);
    return turned * length;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float distance = delta.Magnitude();
    // Returning target itself ends the approach exactly, with no overshoot.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqr = onNormal.SqrMagnitude();
    if (sqr < 1e-15f) return Zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0,
    // 0) gives 6 / 4 = 1.5, so (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

// A near-zero normal projects to zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt) {
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

} // namespace engine
