#include "engine/headless/InputScript.h"

#include "engine/AudioSource.h"
#include "engine/Engine.h"

#include <algorithm>

namespace engine {

void InputScript::KeyAtFrame(int64_t frame, KeyCode key) {
    Event e;
    e.kind = Kind::Key;
    e.frame = frame;
    e.key = key;
    events.push_back(e);
}

void InputScript::KeyAtAudioTime(const std::string& playerName, double seconds, KeyCode key) {
    Event e;
    e.kind = Kind::Key;
    e.byAudioTime = true;
    e.playerName = playerName;
    e.audioTime = seconds;
    e.key = key;
    events.push_back(e);
}

void InputScript::TextAtFrame(int64_t frame, std::string text) {
    Event e;
    e.kind = Kind::Text;
    e.frame = frame;
    e.text = std::move(text);
    events.push_back(e);
}

void InputScript::TouchAtFrame(int64_t frame, TouchPhase phase, Vector2 position, int fingerId) {
    Event e;
    e.kind = Kind::Touch;
    e.frame = frame;
    e.phase = phase;
    e.position = position;
    e.fingerId = fingerId;
    events.push_back(e);
}

void InputScript::TouchAtAudioTime(const std::string& playerName, double seconds, TouchPhase phase, Vector2 position,
                                   int fingerId) {
    Event e;
    e.kind = Kind::Touch;
    e.byAudioTime = true;
    e.playerName = playerName;
    e.audioTime = seconds;
    e.phase = phase;
    e.position = position;
    e.fingerId = fingerId;
    events.push_back(e);
}

void InputScript::PointerAtFrame(int64_t frame, bool down, Vector2 position) {
    Event e;
    e.kind = Kind::Pointer;
    e.frame = frame;
    e.down = down;
    e.position = position;
    events.push_back(e);
}

bool InputScript::IsDue(const Event& event, int64_t frameNumber) const {
    if (!event.byAudioTime) return frameNumber >= event.frame;
    if (!Engine::Exists()) return false;
    GameObject* player = Engine::Current().Find(event.playerName);
    AudioSource* source = player ? player->GetComponent<AudioSource>() : nullptr;
    return source && source->IsPlaying() && source->Time() >= event.audioTime;
}

void InputScript::Fill(int64_t frameNumber, double realTime, InputFrame& frame) {
    frame.pointerHeld = pointerHeld;
    frame.pointerPosition = pointerPosition;
    for (Event& event : events) {
        if (event.fired || !IsDue(event, frameNumber)) continue;
        event.fired = true;
        switch (event.kind) {
        case Kind::Key:
            frame.keysDown.push_back({event.key, realTime});
            frame.typedText += KeyTypedText(event.key);
            break;
        case Kind::Text:
            frame.typedText += event.text;
            break;
        case Kind::Touch:
            frame.touches.push_back({event.fingerId, event.phase, event.position, realTime});
            break;
        case Kind::Pointer:
            pointerHeld = event.down;
            pointerPosition = event.position;
            frame.pointerPosition = event.position;
            frame.pointerHeld = event.down;
            frame.pointerTimestamp = realTime;
            if (event.down) frame.pointerWentDown = true;
            else frame.pointerWentUp = true;
            break;
        }
    }
}

bool InputScript::Finished() const {
    return std::all_of(events.begin(), events.end(), [](const Event& e) { return e.fired; });
}

} // namespace engine
