#include "engine/headless/InputScript.h"

#include "engine/AudioSource.h"
#include "engine/Engine.h"

#include <algorithm>

namespace engine {

void InputScript::KeyAtFrame(int64_t frame, KeyCode key) {
    events.push_back({.kind = Kind::Key, .frame = frame, .key = key});
}

void InputScript::KeyAtAudioTime(const std::string& playerName, double seconds, KeyCode key) {
    events.push_back({.kind = Kind::Key, .byAudioTime = true, .playerName = playerName, .audioTime = seconds, .key = key});
}

void InputScript::TextAtFrame(int64_t frame, std::string text) {
    events.push_back({.kind = Kind::Text, .frame = frame, .text = std::move(text)});
}

void InputScript::TouchAtFrame(int64_t frame, TouchPhase phase, Vector2 position, int fingerId) {
    events.push_back({.kind = Kind::Touch, .frame = frame, .phase = phase, .position = position, .fingerId = fingerId});
}

void InputScript::TouchAtAudioTime(const std::string& playerName, double seconds, TouchPhase phase, Vector2 position,
                                   int fingerId) {
    events.push_back({.kind = Kind::Touch, .byAudioTime = true, .playerName = playerName, .audioTime = seconds,
                      .phase = phase, .position = position, .fingerId = fingerId});
}

void InputScript::PointerAtFrame(int64_t frame, bool down, Vector2 position) {
    events.push_back({.kind = Kind::Pointer, .frame = frame, .position = position, .down = down});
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
