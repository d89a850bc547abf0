#pragma once

#include "app/CommandLine.h"

namespace orbeat {

// A run started straight in a play (orbeat --play ...): the selection is made as a gate would make it; the
// press after the result and the pause menu's World Map lead on to the world map, as from a gate.
class PlayLaunch {
public:
    // Sets the track selection, its path shapes and auto-play, and ends the run when the play cannot start.
    // Needs the running engine and the registered content.
    static void Prepare(const CommandLineOptions& options);
};

} // namespace orbeat
