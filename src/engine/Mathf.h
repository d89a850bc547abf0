#pragma once

// Scalar helpers shared by the engine's vector and quaternion types.

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;

inline float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// Critically damped approach of current toward target (smoothing time at least 0.0001 s, frame time dt).
// velocity is the caller's state; the result never passes the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

} // namespace engine::Mathf
