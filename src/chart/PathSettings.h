#pragma once

#include "core/GameTypes.h"

namespace orbeat {

// What the player's settings and stored progress bring into the path build: the monster frequency and
// the heart-item rules, and the track's stars and play times.
struct PathSettings {
    MonsterFreq monsterFreq = MonsterFreq::Normal;
    PlayMode playMode = PlayMode::Normal;
    ExtraHeartRate extraHeartRate = ExtraHeartRate::ClearTime;
    int32_t stars = 0;          // the track's best stars, 0 = never cleared
    float playMinutes = 0.0f;   // minutes played on the track, all tries
    float clearMinutes = 0.0f;  // minutes played up to the first clear
};

} // namespace orbeat
