#pragma once

#include <cstdint>

namespace engine {

// The engine's clocks. Scaled time runs at the global time scale (the music clock sets it to the song's
// pitch, and 0 while paused); real time is unscaled. Set by the engine's time phase only.
class Time {
public:
    // Scaled seconds of this frame (the fixed step inside fixed steps): the real frame time clamped to
    // at most 1/3 s, times the time scale.
    static float DeltaTime() { return inFixedStep ? fixedDeltaTime : deltaTime; }
    // Real seconds of this frame, not clamped.
    static float UnscaledDeltaTime() { return unscaledDeltaTime; }
    // Scaled seconds per fixed step: 0.02.
    static float FixedDeltaTime() { return fixedDeltaTime; }
    // Scaled seconds since start (the fixed time inside fixed steps).
    static float TimeSinceStart() { return static_cast<float>(inFixedStep ? fixedTime : time); }
    // Real seconds since start, as of this frame.
    static float RealtimeSinceStartup() { return static_cast<float>(realtime); }
    static double TimeExact() { return time; }
    static double RealtimeExact() { return realtime; }
    static double FixedTimeExact() { return fixedTime; }
    static float TimeScale() { return timeScale; }
    // Sets the global time scale (negative values are taken as 0).
    static void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }
    // Number of the current frame; the first frame is 1.
    static int64_t FrameCount() { return frameCount; }

    // The largest real frame time that scaled time takes in one frame.
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

private:
    friend class Engine;
    static void Reset();
    // Advances the clocks by one frame of realDelta real seconds.
    static void BeginFrame(float realDelta);

    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline double time = 0.0;
    static inline double realtime = 0.0;
    static inline double fixedTime = 0.0;
    static inline float timeScale = 1.0f;
    static inline int64_t frameCount = 0;
    static inline bool inFixedStep = false;
};

} // namespace engine
