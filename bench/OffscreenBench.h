#pragma once

// What the drawing benchmarks share: the hidden 1280 × 720 window they draw into without sound, the CPU
// clocks they read, and the timed run of frames they measure.

#include "engine/Engine.h"
#include "engine/sdl/SdlBackend.h"

#include <epoxy/gl.h>

#include <chrono>
#include <ctime>

namespace bench {

// A hidden window of 1280 × 720 pixels with no sound output.
inline engine::SdlBackendOptions OffscreenOptions() {
    engine::SdlBackendOptions options;
    options.width = 1280;
    options.height = 720;
    options.hidden = true;
    options.audio.openOutput = false;
    return options;
}

// Seconds of CPU time on clock (CLOCK_THREAD_CPUTIME_ID, CLOCK_PROCESS_CPUTIME_ID).
inline double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What a run of frames cost, each frame's figure in milliseconds.
struct FrameFigures {
    double fps = 0.0;
    double threadMs = 0.0;  // CPU time of the main thread
    double processMs = 0.0; // CPU time of every thread (the software renderer's among them)
    double drawMs = 0.0;    // of the main thread's, in the renderer's Draw
};

// Runs frames frames on engine, waiting for each to be drawn so that the figure is the whole frame's.
inline FrameFigures TimeFrames(engine::Engine& engine, engine::SdlBackend& backend, int frames) {
    glFinish();
    const auto wallStart = std::chrono::steady_clock::now();
    const double threadStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double processStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    double drawSeconds = 0.0;
    for (int i = 0; i < frames; ++i) {
        engine.RunFrame();
        glFinish();
        drawSeconds += backend.LastDrawSeconds();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    FrameFigures figures;
    figures.fps = frames / wall;
    figures.threadMs = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart) / frames * 1000.0;
    figures.processMs = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart) / frames * 1000.0;
    figures.drawMs = drawSeconds / frames * 1000.0;
    return figures;
}

} // namespace bench
