/*
 * Turns a list of scripted events into input, frame by frame. The adding methods only queue
 * events, tagged with the latest scene block; Fill follows scene loads, fires what is due in the
 * order it was added and stamps it with the moment from MomentOf. Fired events stay in the list
 * with a flag, which Finished reads. Scene loads must be followed before events are tested,
 * because IsDue depends on the active block and the scene's start time.
 */
#include "engine/headless/InputScript.h"

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"

#include <algorithm>

namespace engine {

void InputScript::BeginSceneBlock(const std::string& sceneName) { blockScenes.push_back(sceneName); }

void InputScript::Add(Event event) {
    // With no block begun this gives 0 - 1 = -1, the mark for events outside all blocks. The cast
    // comes before the subtraction because size() is unsigned.
    event.block = static_cast<int>(blockScenes.size()) - 1;
    events.push_back(std::move(event));
}

void InputScript::KeyAtFrame(int64_t frame, KeyCode key) { Add({.kind = Kind::Key, .frame = frame, .key = key}); }

void InputScript::KeyAtAudioTime(const std::string& playerName, double seconds, KeyCode key) {
    Add({.kind = Kind::Key, .clock = Clock::AudioTime, .playerName = playerName, .seconds = seconds, .key = key});
}

void InputScript::KeyAtSceneTime(double seconds, KeyCode key) {
    Add({.kind = Kind::Key, .clock = Clock::SceneTime, .seconds = seconds, .key = key});
}

void InputScript::KeyHoldAtSceneTime(double seconds, double holdSeconds, KeyCode key) {
    Add({.kind = Kind::KeyDown, .clock = Clock::SceneTime, .seconds = seconds, .key = key});
    // Repeats are queued up front, strictly before the release: a hold of 0.55 s from second 1
    // repeats at 1.5 and about 1.533 and ends at 1.55. A hold no longer than repeatDelay has no
    // repeats.
    for (double at = seconds + repeatDelay; at < seconds + holdSeconds; at += repeatInterval)
        Add({.kind = Kind::KeyDown, .clock = Clock::SceneTime, .seconds = at, .key = key});
    // Queued last because Fill fires in queue order: when one frame covers the whole hold, the
    // release must still follow the presses, or the key would stay down.
    Add({.kind = Kind::KeyUp, .clock = Clock::SceneTime, .seconds = seconds + holdSeconds, .key = key});
}

void InputScript::KeyHoldAtAudioTime(const std::string& playerName, double seconds, double holdSeconds, KeyCode key) {
    auto at = [&](Kind kind, double time) {
        Add({.kind = kind, .clock = Clock::AudioTime, .playerName = playerName, .seconds = time, .key = key});
    };
    at(Kind::KeyDown, seconds);
    for (double t = seconds + repeatDelay; t < seconds + holdSeconds; t += repeatInterval) at(Kind::KeyDown, t);
    at(Kind::KeyUp, seconds + holdSeconds);
}

void InputScript::TextAtFrame(int64_t frame, std::string text) {
    Add({.kind = Kind::Text, .frame = frame, .text = std::move(text)});
}

void InputScript::TouchAtFrame(int64_t frame, TouchPhase phase, Vector2 position, int fingerId) {
    Add({.kind = Kind::Touch, .frame = frame, .phase = phase, .position = position, .fingerId = fingerId});
}

void InputScript::TouchAtAudioTime(const std::string& playerName, double seconds, TouchPhase phase, Vector2 position,
                                   int fingerId) {
    Add({.kind = Kind::Touch, .clock = Clock::AudioTime, .playerName = playerName, .seconds = seconds, .phase = phase,
         .position = position, .fingerId = fingerId});
}

void InputScript::PointerAtFrame(int64_t frame, bool down, Vector2 position) {
    Add({.kind = Kind::Pointer, .frame = frame, .position = position, .down = down});
}

void InputScript::FollowSceneLoads(double realTime) {
    const int64_t loads = SceneManager::LoadCount();
    if (clockStarted && loads == loadsSeen) return;
    // Kept apart from clockStarted: a first call before any load starts the clock but must not
    // activate a block.
    const bool loaded = loads != loadsSeen;
    clockStarted = true;
    loadsSeen = loads;
    sceneStartTime = realTime;
    const size_t next = static_cast<size_t>(activeBlock + 1);
    // Only the block right after the active one is considered, so blocks open in order, at most
    // one per call; a load of another scene restarts the clock but leaves the active block as it
    // is.
    if (loaded && next < blockScenes.size() && blockScenes[next] == SceneManager::ActiveSceneName()) ++activeBlock;
}

bool InputScript::IsDue(const Event& event, int64_t frameNumber, double realTime) const {
    if (event.block != -1 && event.block != activeBlock) return false;
    // At or after the frame, so an event whose block becomes active later than that still fires.
    if (event.clock == Clock::Frame) return frameNumber >= event.frame;
    if (event.clock == Clock::SceneTime) return realTime - sceneStartTime >= event.seconds;
    if (!Engine::Exists()) return false;
    GameObject* player = Engine::Current().Find(event.playerName);
    AudioSource* source = player ? player->GetComponent<AudioSource>() : nullptr;
    // A player that is missing, not playing or not yet far enough makes the event wait; it is
    // tested again in the next frame.
    return source && source->IsPlaying() && source->Time() >= event.seconds;
}

double InputScript::MomentOf(const Event& event, double realTime) const {
    double at = realTime;
    if (event.clock == Clock::SceneTime) {
        at = sceneStartTime + event.seconds;
    } else if (event.clock == Clock::AudioTime && Engine::Exists()) {
        // The player's position ran on at its pitch since it reached the event's time.
        GameObject* player = Engine::Current().Find(event.playerName);
        const AudioSource* source = player ? player->GetComponent<AudioSource>() : nullptr;
        // For an event at 2.0 s, a player now at 2.05 s with pitch 0.5 passed it 0.05 / 0.5 = 0.1
        // real seconds ago. At pitch 0 there is nothing to divide by, and the frame's own time
        // stands.
        if (source && source->Pitch() > 0.0f)
            at = realTime - (static_cast<double>(source->Time()) - event.seconds) / source->Pitch();
    }
    // The min keeps the lower bound from passing the upper one, which std::clamp does not allow,
    // should realTime ever go backwards.
    return std::clamp(at, std::min(previousRealTime, realTime), realTime);
}

void InputScript::KeyGoesDown(KeyCode key, double at, InputFrame& frame) {
    if (!heldKeys.Down(static_cast<int>(key))) return;
    frame.keysDown.push_back({key, at});
    frame.Type(KeyTypedText(key), at);
}

void InputScript::Fill(int64_t frameNumber, double realTime, InputFrame& frame) {
    frame.timestamp = realTime;
    // The pointer's last state is carried over first, so a frame without pointer events still
    // shows it; a pointer event below overwrites it.
    frame.pointerHeld = pointerHeld;
    frame.pointerPosition = pointerPosition;
    // Until an engine exists, scene times count from 0 on the real clock and events in a block
    // wait.
    if (Engine::Exists()) FollowSceneLoads(realTime);
    for (Event& event : events) {
        if (event.fired || !IsDue(event, frameNumber, realTime)) continue;
        event.fired = true;
        const double at = MomentOf(event, realTime);
        switch (event.kind) {
        case Kind::Key:
            // Pressed and let go, unless a hold has it down already.
            if (heldKeys.IsDown(static_cast<int>(event.key))) break;
            KeyGoesDown(event.key, at, frame);
            // Let go at once, so that another Key event for the same key, even in this frame, is a
            // new press.
            heldKeys.Up(static_cast<int>(event.key));
            break;
        case Kind::KeyDown:
            KeyGoesDown(event.key, at, frame);
            break;
        case Kind::KeyUp:
            heldKeys.Up(static_cast<int>(event.key));
            break;
        case Kind::Text:
            frame.Type(event.text, at);
            break;
        case Kind::Touch:
            frame.touches.push_back({event.fingerId, event.phase, event.position, at});
            break;
        case Kind::Pointer:
            pointerHeld = event.down;
            pointerPosition = event.position;
            frame.pointerPosition = event.position;
            frame.pointerHeld = event.down;
            frame.pointerTimestamp = at;
            // A press and a release in one frame set both flags, while pointerHeld and the
            // position show only the later event.
            if (event.down) frame.pointerWentDown = true;
            else frame.pointerWentUp = true;
            break;
        }
    }
    // Set after the loop, because MomentOf needs the time of the frame before while events fire.
    previousRealTime = realTime;
}

bool InputScript::Finished() const {
    // An empty script counts as finished; one with events in a block that was passed over does
    // not.
    return std::all_of(events.begin(), events.end(), [](const Event& e) { return e.fired; });
}

} // namespace engine
