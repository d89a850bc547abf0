#pragma once

namespace orbeat {

// A run started straight in the ending (orbeat --ending): the star totals are counted as the world map
// counts them when it is entered, so that the show grants the endings that the progress has earned.
class EndingLaunch {
public:
    // Needs the running engine (the progress store is made here when absent).
    static void Prepare();
};

} // namespace orbeat
