#pragma once

#include "core/GameTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orbeat {

// What the command line of orbeat asks for.
struct CommandLineOptions {
    bool help = false;
    bool headless = false;
    int64_t frames = -1; // frames to run before exiting; negative: until the game quits
    std::string dataDir;
    std::string appDataDir;
    bool demo = false;          // the renderer's showcase scene instead of the game
    // Size of the window's drawing area in pixels; 0 × 0 leaves the backend's landscape default.
    int windowWidth = 0;
    int windowHeight = 0;
    std::string screenshotFile; // save frame `frames` (1 when not given) as this PNG, then exit
    double screenshotSeconds = -1.0; // when not negative: save the first frame this long after the start instead
    // Straight into a play, as if its gate had been taken.
    bool play = false;
    TrackType playTrackType = TrackType::Stage;
    int playTrackNumber = 0;
    int songSpeed = 10;         // tenths of normal speed
    bool autoPlay = false;
    std::string inputsFile;     // keys pressed at audio positions of the song (either backend)
    std::string resultJsonFile; // written when a result panel finishes its sequence
    bool exitAfterResult = false;
};

// Parses orbeat's arguments; a bad argument gives a message naming it.
class CommandLine {
public:
    struct Result {
        std::optional<CommandLineOptions> options;
        std::string error;
    };
    static Result Parse(const std::vector<std::string>& arguments);
    static std::string Usage();

    // Largest window side that --window accepts, in pixels.
    static constexpr int maxWindowSide = 16384;
};

} // namespace orbeat
