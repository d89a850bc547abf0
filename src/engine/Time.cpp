/*
 * Resets the clocks and moves them on by one frame.
 */
#include "engine/Time.h"

#include <algorithm>

namespace engine {

void Time::Reset() {
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    time = 0.0;
    realtime = 0.0;
    fixedTime = 0.0;
    timeScale = 1.0f;
    frameCount = 0;
    inFixedStep = false;
}

void Time::BeginFrame(float realDelta) {
    ++frameCount;
    unscaledDeltaTime = std::max(realDelta, 0.0f);
    // The clamp comes before the scale: a 0.5 s frame at scale 2 gives 2/3 s.
    deltaTime = std::min(unscaledDeltaTime, MaximumDeltaTime) * timeScale;
    time += deltaTime;
    realtime += unscaledDeltaTime;
}

} // namespace engine
