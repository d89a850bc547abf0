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

// Everything the player did since the previous frame, gathered by the backend. Timestamps are real seconds
// on the backend's clock of events; timestamp is the moment the frame stands for on that clock (when its
// audio positions are heard), so that timestamp − an event's timestamp is how long before the frame the
// event happened.
struct InputFrame {
    double timestamp = 0.0;
    // Keys that went down since the previous frame, one per press: a held key's repeats are not here.
    std::vector<KeyEvent> keysDown;
    std::string typedText;       // characters typed this frame (UTF-8)
    std::vector<double> typedTimestamps; // when each character of typedText was typed (a UTF-8 sequence is one)
    bool pointerWentDown = false; // primary button
    bool pointerWentUp = false;
    bool pointerHeld = false;
    Vector2 pointerPosition;     // screen pixels, origin at the bottom left
    double pointerTimestamp = 0.0;
    std::vector<Touch> touches;

    // Adds text typed at timestamp.
    void Type(const std::string& text, double at) {
        typedText += text;
        for (const unsigned char c : text)
            if ((c & 0xC0) != 0x80) typedTimestamps.push_back(at);
    }
};

} // namespace engine
