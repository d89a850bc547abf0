#pragma once

#include "core/GameTypes.h"

namespace orbeat {

// What one attempt of a play ended with, as the result panel shows it.
struct PlayResult {
    bool isSuccess = false;
    int perfectCount = 0;
    int earlyCount = 0;
    int lateCount = 0;
    int tooEarlyCount = 0;
    int tooLateCount = 0;
    int stars = 0;        // 0 after a defeat
    bool isPenalty = false;
    int heartCount = 0;   // hearts left (below 0 after a defeat)
    TrackType trackType = TrackType::Stage;
    int trackNumber = 0;
    int songSpeed = 10;
};

} // namespace orbeat
