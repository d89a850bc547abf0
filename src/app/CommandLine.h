#pragma once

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
    std::string screenshotFile; // save frame `frames` (1 when not given) as this PNG, then exit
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
};

} // namespace orbeat
