#pragma once

#include "core/GameTypes.h"

#include <cstdint>
#include <optional>
#include <span>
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
    // Straight into the latency test, as if its gate had been taken; a press after a measured result ends
    // the run.
    bool latencyTest = false;
    // Straight into the ending show, as if its gate had been taken.
    bool ending = false;
    std::string inputsFile;     // a script of key presses for the whole run (InputsFile), either backend
    std::string resultJsonFile; // rewritten each time a play's result panel finishes its sequence
    bool exitAfterResult = false; // end the run after the first play's result
    bool exitWhenReady = false;   // say "ready" and end the run once the play is ready to start
    // The shared random generator's seed: the same seed and the same presses give the same play.
    std::optional<uint32_t> seed;
};

// One option of orbeat's command line: the table of these gives both the parser and the help text.
struct CommandLineOption {
    std::string name;  // "--frames"
    std::string alias; // another spelling ("-h"), or empty
    std::string value; // the value's placeholder in the help ("N"); empty for an option without a value
    std::string help;  // the help text; each "\n" starts a line under the first
    // Sets what the option asks for from its value (empty for an option without one); false when the value
    // is not one the option takes.
    bool (*set)(const std::string& value, CommandLineOptions& options) = nullptr;
    // Said when the value is missing, and when it is refused unless refused is given.
    std::string missing;
    // Said when the value is refused, "{}" standing for the value; or empty.
    std::string refused;
};

// A combination of options that cannot go together, with what is said about it.
struct CommandLineRule {
    bool (*breaks)(const CommandLineOptions& options) = nullptr;
    std::string error;
};

// Parses orbeat's arguments; a bad argument gives a message naming it.
class CommandLine {
public:
    struct Result {
        std::optional<CommandLineOptions> options;
        std::string error;
    };
    static Result Parse(const std::vector<std::string>& arguments);
    // The help text: every option of Options() in its order.
    static std::string Usage();
    static std::span<const CommandLineOption> Options();
    // Checked in this order once every argument is read; the first broken one is the error.
    static std::span<const CommandLineRule> Rules();
    // The whole text as seconds, a finite number of 0 or more, or nothing: how the command line and the
    // inputs file read times.
    static std::optional<double> ParseSeconds(const std::string& text);

    // Largest window side that --window accepts, in pixels.
    static constexpr int maxWindowSide = 16384;
};

} // namespace orbeat
