/*
 * BeginFrame moves frame number, clock and audio on together; GatherInput reads the first two, so
 * it belongs after it.
 */
#include "engine/headless/HeadlessBackend.h"

namespace engine {

float HeadlessBackend::BeginFrame() {
    ++frame;
    const float dt = frameTime(frame);
    realTime += dt;
    audio.Advance(dt);
    return dt;
}

void HeadlessBackend::GatherInput(InputFrame& inputFrame) { script.Fill(frame, realTime, inputFrame); }

} // namespace engine
