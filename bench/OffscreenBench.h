#pragma once

// What the drawing benchmarks share: the hidden 1280 × 720 window they draw into without sound, and the
// CPU clocks they read.

#include "engine/sdl/SdlBackend.h"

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

} // namespace bench
