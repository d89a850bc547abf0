#pragma once

namespace orbeat {

// A run started straight in the latency test (orbeat --latency-test): the selection is made as the latency
// gate would make it, and the press after a measured result ends the run instead of loading the world map.
class LatencyLaunch {
public:
    // Needs the running engine and the registered content.
    static void Prepare();
};

} // namespace orbeat
