/*
 * Plain two-float value with component-wise arithmetic, usable in constant expressions except for
 * compound assignment, comparison and length.
 */
#pragma once

#include <cmath>

namespace engine {

// A 2-vector: screen and canvas positions, sizes, anchors.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Equal when the squared distance is below 9.9999994e-11.
    bool operator==(Vector2 o) const {
        const float dx = x - o.x, dy = y - o.y;
        // The limit is a distance of about 1e-5: (1, 0) equals (1.000005, 0) but not (1.0001, 0).
        // Such equality does not chain: a can equal b and b equal c while a differs from c.
        return dx * dx + dy * dy < 9.9999994e-11f;
    }

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
};

} // namespace engine
