#pragma once

#include "engine/Vector3.h"

namespace engine {

// A rotation as a unit quaternion (x, y, z, w). A rotation by a degrees about axis v is
// (v·sin(a/2), cos(a/2)); rotating R by q gives R × q. Euler angles (x, y, z) in degrees mean the rotation
// about z first, then x, then y (q = qy × qx × qz).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // Rotation by angle degrees about axis (normalized here).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    // The rotation whose forward is forward and whose up is as close to up as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q);
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    // Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalized linear interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    static Quaternion Normalize(Quaternion q);

    // Euler angles in degrees, each in [0, 360), decomposed in the convention above.
    Vector3 EulerAngles() const;
    Quaternion Normalized() const { return Normalize(*this); }

    // Composition and rotation sit in the header: transforms rotate with them many times a frame.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(u × v) + 2u × (u × v), with u the vector part.
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Rotation equality: the dot product of the four components exceeds 0.999999.
    bool operator==(Quaternion o) const { return Dot(*this, o) > 0.999999f; }
    bool operator!=(Quaternion o) const { return !(*this == o); }
};

} // namespace engine
