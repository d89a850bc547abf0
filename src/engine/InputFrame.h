#pragma once

#include "engine/KeyCode.h"
#include "engine/Vector2.h"

#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A key that went down, with the backend's timestamp of the event (real seconds since start).
struct KeyEvent {
    KeyCode key = KeyCode::None;
    double timestamp = 0.0;
};

// A touch as seen in one frame. Positions are in screen pixels, origin at the bottom left.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    double timestamp = 0.0;
};

// Everything the player did since the previous frame, gathered by the backend.
struct InputFrame {
    std::vector<KeyEvent> keysDown;
    std::string typedText;       // characters typed this frame (UTF-8)
    bool pointerWentDown = false; // primary button
    bool pointerWentUp = false;
    bool pointerHeld = false;
    Vector2 pointerPosition;     // screen pixels, origin at the bottom left
    double pointerTimestamp = 0.0;
    std::vector<Touch> touches;
};

} // namespace engine
