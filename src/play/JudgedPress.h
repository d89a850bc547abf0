#pragma once

#include <cstdint>

namespace orbeat {

// How the judge rated a press.
enum class PressJudgement : int32_t { Perfect = 0, Early = 1, Late = 2, TooEarly = 3 };

// One press as the judge rated it, for the hit-error readouts. Milliseconds are heard (real) time at any
// song speed: song distance converted through the speed factor and the pitch.
struct JudgedPress {
    PressJudgement judgement = PressJudgement::Perfect;
    // Press distance minus note distance, in milliseconds: positive is late, negative early.
    float offsetMs = 0.0f;
    // Half-widths of the hit window and of the Perfect window of this press, milliseconds.
    float hitWindowMs = 0.0f;
    float perfectWindowMs = 0.0f;
    // Taken by auto-play: it says nothing about the player's timing.
    bool isAutoPlay = false;
};

} // namespace orbeat
