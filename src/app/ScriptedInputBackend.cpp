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
    script.Fill(frame, realTime, inputFrame);
}

} // namespace orbeat
