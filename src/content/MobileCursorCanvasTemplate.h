#pragma once

namespace orbeat {

// The template "StartPrefabs/MobileCursorCanvas": the world map's four on-screen arrow buttons in a cross
// at the bottom right corner, on a canvas of its own laid out on a 1920 × 1080 reference that follows the
// screen's height (the guide arrow's edge points are reckoned on that height). It lies under the overlay
// canvas, so that fades and screens cover it, and keeps clear of the overlay's pause button (top right)
// and of the guide arrow's place at the middle of the screen's right edge. The map's hint bar at the bottom
// shows with the title only, before the buttons do.
class MobileCursorCanvasTemplate {
public:
    // Side of a button and the distance between the centres of neighbouring buttons, canvas units.
    static constexpr float buttonSize = 132.0f;
    static constexpr float buttonStep = 142.0f;
    // The cross's centre from the canvas's bottom right corner, canvas units.
    static constexpr float crossRight = 28.0f + buttonSize * 0.5f + buttonStep;
    static constexpr float crossBottom = 40.0f + buttonSize * 0.5f + buttonStep;
    static void Register();
};

} // namespace orbeat
