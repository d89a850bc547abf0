#pragma once

namespace orbeat {

// The template "Managers/StageInfo": the service with the game's tuning values for path generation and
// judging. Tune them here, by playing.
class StageInfoTemplate {
public:
    static void Register();
};

} // namespace orbeat
