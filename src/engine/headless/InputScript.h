#pragma once

#include "engine/InputFrame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Scripted player input for the headless backend: each event fires in a given frame, or in the first frame
// in which a named audio player's position (as the device reports it) has reached a given time, so that a
// test can press exactly when a player would hear a note.
class InputScript {
public:
    // A key going down (it also types its character, as a real keyboard does).
    void KeyAtFrame(int64_t frame, KeyCode key);
    void KeyAtAudioTime(const std::string& playerName, double seconds, KeyCode key);
    void TextAtFrame(int64_t frame, std::string text);
    void TouchAtFrame(int64_t frame, TouchPhase phase, Vector2 position, int fingerId = 0);
    void TouchAtAudioTime(const std::string& playerName, double seconds, TouchPhase phase, Vector2 position,
                          int fingerId = 0);
    // The primary pointer button going down (down = true) or up at position.
    void PointerAtFrame(int64_t frame, bool down, Vector2 position);

    // Adds to frame the events due in frame number frameNumber.
    void Fill(int64_t frameNumber, double realTime, InputFrame& frame);
    // True when every event has fired.
    bool Finished() const;

private:
    enum class Kind { Key, Text, Touch, Pointer };
    struct Event {
        Kind kind = Kind::Key;
        bool byAudioTime = false;
        int64_t frame = 0;
        std::string playerName{};
        double audioTime = 0.0;
        KeyCode key = KeyCode::None;
        std::string text{};
        TouchPhase phase = TouchPhase::Began;
        Vector2 position{};
        int fingerId = 0;
        bool down = false;
        bool fired = false;
    };
    bool IsDue(const Event& event, int64_t frameNumber) const;

    std::vector<Event> events;
    bool pointerHeld = false;
    Vector2 pointerPosition;
};

} // namespace engine
