#pragma once

#include "engine/Backend.h"
#include "engine/headless/InputScript.h"

#include <cstdint>

namespace engine {
class Engine;
}

namespace orbeat {

// Runs on another backend and adds the presses of an input script to the input that backend gathers, so
// that a scripted run (orbeat --inputs) can also be drawn by the window backend. The script's pointer state
// replaces the real pointer's; the script's timestamps are real seconds since the first frame.
class ScriptedInputBackend : public engine::Backend {
public:
    // inner must outlive this backend.
    explicit ScriptedInputBackend(engine::Backend& inner) : inner(inner) {}

    float BeginFrame() override;
    void GatherInput(engine::InputFrame& frame) override;
    engine::AudioDevice& Audio() override { return inner.Audio(); }
    void Draw(engine::Engine& engine) override { inner.Draw(engine); }
    bool QuitRequested() const override { return inner.QuitRequested(); }

    // The presses to add; events by audio time fire in the first frame the named player has reached them,
    // events by scene time count the real seconds of this backend's frames, and blocks follow the scene loads.
    engine::InputScript& Script() { return script; }

private:
    engine::Backend& inner;
    engine::InputScript script;
    int64_t frame = 0;
    double realTime = 0.0;
};

} // namespace orbeat
