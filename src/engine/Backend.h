#pragma once

#include "engine/AudioDevice.h"
#include "engine/InputFrame.h"

namespace engine {

class Engine;

// What a platform gives the engine: frame pacing, input, sound output and drawing. The real backend and
// the headless backend implement it; the game never knows which one runs.
class Backend {
public:
    virtual ~Backend() = default;
    // Waits for the next frame as the backend paces frames and returns the real seconds since the previous
    // one; advances device clocks that the backend drives itself.
    virtual float BeginFrame() = 0;
    // Fills frame with what the player did since the previous frame.
    virtual void GatherInput(InputFrame& frame) = 0;
    virtual AudioDevice& Audio() = 0;
    // Draws the scene as it stands after the frame's steps.
    virtual void Draw(Engine& engine) = 0;
    // True when the platform asks the game to close (window closed).
    virtual bool QuitRequested() const = 0;
};

} // namespace engine
