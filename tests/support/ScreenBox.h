#pragma once

#include "engine/Camera.h"
#include "engine/Vector3.h"

#include <algorithm>
#include <string>

namespace playlook {

// A rectangle of the play camera's viewport, grown by the world points added to it (points behind the
// camera are left out).
struct ScreenBox {
    const engine::Camera* camera = engine::Camera::Main();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    void Add(engine::Vector3 world) {
        const engine::Vector3 v = camera->WorldToViewportPoint(world);
        if (v.z <= 0.0f) return;
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    bool Overlaps(const ScreenBox& o) const { return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY; }
    std::string Text() const {
        return "(" + std::to_string(minX) + ", " + std::to_string(minY) + ")-(" + std::to_string(maxX) + ", " +
               std::to_string(maxY) + ")";
    }
};

} // namespace playlook
