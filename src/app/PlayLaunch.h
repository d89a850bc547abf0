#pragma once

#include "app/CommandLine.h"

namespace orbeat {

// A run started straight in a play (orbeat --play ...): the selection is made as a gate would make it, and
// leaving the play ends the run while the game has no world map.
class PlayLaunch {
public:
    // Sets the track selection, its path shapes and auto-play, and wires the run's end.
    // Needs the running engine and the registered content.
    static void Prepare(const CommandLineOptions& options);
};

} // namespace orbeat
