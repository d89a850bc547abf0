/*
 * Whole-number vector arithmetic, comparison and text, with one way in from float vectors
 * (rounding down) and a plain conversion back.
 */
#pragma once

#include "engine/Vector3.h"

#include <cmath>
#include <compare>
#include <string>

namespace engine {

// A 3-vector of whole numbers: a cell of a unit grid, or a step between cells.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x, int y, int z) : x(x), y(y), z(z) {}

    // The cell that holds position: the floor of each coordinate.
    static Vector3Int FloorToInt(Vector3 position) {
        // The floor comes before the cast because a cast alone drops the fraction towards zero:
        // -0.5 would land in cell 0, where floor gives -1. A coordinate beyond the range of int
        // makes the cast undefined.
        return {static_cast<int>(std::floor(position.x)), static_cast<int>(std::floor(position.y)),
                static_cast<int>(std::floor(position.z))};
    }

    constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3Int operator-() const { return {-x, -y, -z}; }
    constexpr bool operator==(const Vector3Int&) const = default;
    // Compares x, then y, then z, in the order the fields are declared, so (0, 9, 9) comes before
    // (1, 0, 0); moving a field would change the order.
    constexpr auto operator<=>(const Vector3Int&) const = default;

    constexpr Vector3 ToVector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    std::string ToString() const {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
    }

    static constexpr Vector3Int Zero() { return {0, 0, 0}; }
    static constexpr Vector3Int Forward() { return {0, 0, 1}; }
    static constexpr Vector3Int Back() { return {0, 0, -1}; }
    static constexpr Vector3Int Left() { return {-1, 0, 0}; }
    static constexpr Vector3Int Right() { return {1, 0, 0}; }
};

} // namespace engine
