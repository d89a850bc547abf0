#pragma once

#include "engine/GameObject.h"

namespace orbeat {

// The settings screen of the overlay canvas: a box over a dimmed screen with the back button, the tab row
// and the three tabs' rows (General: play mode, heart items, monsters, camera, latency with its default
// button, music preview, step-by-step walking, language and the tab's defaults; Display and Audio: window
// mode, vertical sync, frame limit, resolution with its apply box, anti-aliasing, quality, render
// resolution, the two volumes and the tab's defaults; System: the erasing of all progress and the four
// hidden buttons), laid out on the overlay's 1920 × 1080 reference.
class SettingScreenTemplate {
public:
    // Builds the screen, hidden, under canvas and points the overlay's link at it.
    static void Build(engine::GameObject* canvas);
};

} // namespace orbeat
