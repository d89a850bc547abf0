#pragma once

#include "engine/Camera.h"
#include "engine/Ref.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Vector3.h"
#include "engine/ViewportProjection.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace playlook {

// The play camera as it stands in the current frame, with its projection taken once: finding the main
// camera walks the scene, and every point projected on its own would work out the camera's placement
// again, so the looks that project hundreds of points a frame share this one. It is taken afresh in each
// frame, on a change of the screen's size and when the camera is gone.
struct FrameLens {
    engine::Ref<engine::Camera> camera;
    std::optional<engine::ViewportProjection> view;
    int64_t frame = -1;
    int width = 0, height = 0;

    static const FrameLens& Current() {
        static FrameLens lens;
        if (!lens.camera || lens.frame != engine::Time::FrameCount() || lens.width != engine::Screen::Width() ||
            lens.height != engine::Screen::Height()) {
            lens.camera = engine::Camera::Main();
            lens.view.reset();
            if (const engine::Camera* camera = lens.camera.Get()) lens.view.emplace(*camera);
            lens.frame = engine::Time::FrameCount();
            lens.width = engine::Screen::Width();
            lens.height = engine::Screen::Height();
        }
        return lens;
    }
};

// A rectangle of the play camera's viewport, grown by the world points added to it (points behind the
// camera are left out).
struct ScreenBox {
    const engine::Camera* camera = FrameLens::Current().camera.Get();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // Where the camera shows a world point (z the distance in front of it).
    static engine::Vector3 Viewport(engine::Vector3 world) { return FrameLens::Current().view->WorldToViewportPoint(world); }
    void Add(engine::Vector3 world) {
        const engine::Vector3 v = Viewport(world);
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
