#pragma once

#include "engine/HeldKeys.h"
#include "engine/InputFrame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Scripted player input for the headless backend (and for a scripted run drawn in a window): each event
// fires in a given frame, in the first frame in which a named audio player's position (as the device
// reports it) has reached a given time, so that a test can press exactly when a player would hear a note,
// or a given number of real seconds after the first frame of the scene that runs. An event carries the
// moment it stands for, which may fall between frames: the frame's own for one by frame, the moment the
// player's position reached its time, or the scene time itself (never before the previous frame, for an
// event that could not fire when it was due). Keys go through HeldKeys as a keyboard's do: a key pressed
// is let go at once, unless it is held (KeyHoldAtSceneTime), and a held key's repeats are no presses.
//
// Events can be grouped in blocks, one per scene load, so that one script drives a whole session: a block
// becomes active in the first frame of the next load of its scene after the block before it became active
// (the first block: the first load of its scene), and only the active block's events fire; the events of a
// block left behind never fire. Events added before the first block belong to none and fire whenever due.
class InputScript {
public:
    // Events added from now on belong to a new block, the one after the last, for the scene named sceneName.
    void BeginSceneBlock(const std::string& sceneName);

    // A key going down (it also types its character, as a real keyboard does).
    void KeyAtFrame(int64_t frame, KeyCode key);
    void KeyAtAudioTime(const std::string& playerName, double seconds, KeyCode key);
    // A key going down seconds of real (unscaled) time after the first frame of the scene that runs (0: in
    // that frame); before any scene load, after the first frame.
    void KeyAtSceneTime(double seconds, KeyCode key);
    // A key held down from scene time seconds for holdSeconds, repeating its key-down and its character as a
    // keyboard does (after half a second, then 30 times a second) until it goes up.
    void KeyHoldAtSceneTime(double seconds, double holdSeconds, KeyCode key);
    // The same from the moment the named player reaches seconds, its repeats and its release counted in
    // the player's seconds.
    void KeyHoldAtAudioTime(const std::string& playerName, double seconds, double holdSeconds, KeyCode key);
    void TextAtFrame(int64_t frame, std::string text);
    void TouchAtFrame(int64_t frame, TouchPhase phase, Vector2 position, int fingerId = 0);
    void TouchAtAudioTime(const std::string& playerName, double seconds, TouchPhase phase, Vector2 position,
                          int fingerId = 0);
    // The primary pointer button going down (down = true) or up at position.
    void PointerAtFrame(int64_t frame, bool down, Vector2 position);

    // Adds to frame the events due in frame number frameNumber and sets the frame's timestamp; realTime is
    // the backend's real seconds since start as of this frame, the clock of scene times and of the events'
    // timestamps.
    void Fill(int64_t frameNumber, double realTime, InputFrame& frame);
    // How often a held key repeats, and after how long.
    static constexpr double repeatDelay = 0.5;
    static constexpr double repeatInterval = 1.0 / 30.0;
    // True when every event has fired.
    bool Finished() const;
    // Real seconds from the first frame of the scene that runs to the last frame filled.
    double SceneTime() const { return previousRealTime - sceneStartTime; }

private:
    // Key: pressed and let go; KeyDown, KeyUp: held from one to the other.
    enum class Kind { Key, KeyDown, KeyUp, Text, Touch, Pointer };
    enum class Clock { Frame, AudioTime, SceneTime };
    struct Event {
        Kind kind = Kind::Key;
        Clock clock = Clock::Frame;
        int block = -1; // index in blockScenes, -1 for none
        int64_t frame = 0;
        std::string playerName{};
        double seconds = 0.0; // audio position or scene time
        KeyCode key = KeyCode::None;
        std::string text{};
        TouchPhase phase = TouchPhase::Began;
        Vector2 position{};
        int fingerId = 0;
        bool down = false;
        bool fired = false;
    };
    void Add(Event event);
    // Starts the scene clock in the first frame and again after every scene load; a load of the next block's
    // scene makes that block the active one.
    void FollowSceneLoads(double realTime);
    bool IsDue(const Event& event, int64_t frameNumber, double realTime) const;
    // The moment event stands for, as it fires in a frame at realTime.
    double MomentOf(const Event& event, double realTime) const;
    // A key going down at moment `at`: a press, unless the key is held already.
    void KeyGoesDown(KeyCode key, double at, InputFrame& frame);

    std::vector<Event> events;
    std::vector<std::string> blockScenes;
    int activeBlock = -1;
    bool clockStarted = false;
    int64_t loadsSeen = 0;
    double sceneStartTime = 0.0; // real time of the first frame of the scene that runs
    double previousRealTime = 0.0; // the real time of the frame before
    HeldKeys heldKeys;
    bool pointerHeld = false;
    Vector2 pointerPosition;
};

} // namespace engine
