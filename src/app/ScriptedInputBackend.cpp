/*
 * Passes each frame through to another backend, then lays the scripted presses over the input it
 * gathered. BeginFrame keeps the frame count and the summed seconds that GatherInput hands to the
 * script, so it must run first in a frame.
 */
#include "app/ScriptedInputBackend.h"

namespace orbeat {

float ScriptedInputBackend::BeginFrame() {
    const float dt = inner.BeginFrame();
    ++frame;
    realTime += dt;
    return dt;
}

void ScriptedInputBackend::GatherInput(engine::InputFrame& inputFrame) {
    inner.GatherInput(inputFrame);
    engine::InputFrame scripted;
    script.Fill(frame, realTime, scripted);
    // The script's moments onto the inner backend's clock of events.
    const double shift = inputFrame.timestamp - scripted.timestamp;
    for (engine::KeyEvent key : scripted.keysDown) {
        key.timestamp += shift;
        inputFrame.keysDown.push_back(key);
    }
    const std::string& text = scripted.typedText;
    // typedTimestamps is read once per character, not per byte, so c counts characters while i
    // steps by bytes: a two-byte character takes one timestamp.
    for (size_t i = 0, c = 0; i < text.size(); ++c) {
        size_t end = i + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        inputFrame.Type(text.substr(i, end - i), scripted.typedTimestamps[c] + shift);
        i = end;
    }
    for (engine::Touch touch : scripted.touches) {
        touch.timestamp += shift;
        inputFrame.touches.push_back(touch);
    }
    inputFrame.pointerWentDown = inputFrame.pointerWentDown || scripted.pointerWentDown;
    inputFrame.pointerWentUp = inputFrame.pointerWentUp || scripted.pointerWentUp;
    inputFrame.pointerHeld = scripted.pointerHeld;
    inputFrame.pointerPosition = scripted.pointerPosition;
    // Without a scripted edge the inner backend's pointer moment stands.
    if (scripted.pointerWentDown || scripted.pointerWentUp) inputFrame.pointerTimestamp = scripted.pointerTimestamp + shift;
}

} // namespace orbeat
