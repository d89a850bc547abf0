#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string>

namespace orbeat {

namespace {

// The whole text as a number of type T, or nothing.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(const std::string& text) { return ParseNumber<int>(text); }

std::optional<int64_t> ParseCount(const std::string& text) {
    const auto value = ParseNumber<int64_t>(text);
    return value && *value >= 0 ? value : std::nullopt;
}

// "WIDTHxHEIGHT" in pixels, each side 1 to CommandLine::maxWindowSide.
bool ParseWindow(const std::string& text, CommandLineOptions& options) {
    const size_t cross = text.find('x');
    if (cross == std::string::npos) return false;
    const auto width = ParseInt(text.substr(0, cross));
    const auto height = ParseInt(text.substr(cross + 1));
    const auto fits = [](const std::optional<int>& side) { return side && *side >= 1 && *side <= CommandLine::maxWindowSide; };
    if (!fits(width) || !fits(height)) return false;
    options.windowWidth = *width;
    options.windowHeight = *height;
    return true;
}

// "stage:N" (0 to 49), "tutorial:N" (0 to 4) or "special:0".
bool ParsePlay(const std::string& text, CommandLineOptions& options) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    const std::string family = text.substr(0, colon);
    const auto number = ParseInt(text.substr(colon + 1));
    if (!number) return false;
    struct Family {
        const char* name;
        TrackType type;
        int count;
    };
    for (const Family f : {Family{"stage", TrackType::Stage, 50}, Family{"tutorial", TrackType::Tutorial, 5},
                           Family{"special", TrackType::Special, 1}}) {
        if (family != f.name) continue;
        if (*number < 0 || *number >= f.count) return false;
        options.playTrackType = f.type;
        options.playTrackNumber = *number;
        return true;
    }
    return false;
}

} // namespace

std::optional<double> CommandLine::ParseSeconds(const std::string& text) {
    const auto value = ParseNumber<double>(text);
    return value && std::isfinite(*value) && *value >= 0.0 ? value : std::nullopt;
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLineOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--frames") {
            if (!value(text)) return {std::nullopt, "--frames needs a number of frames"};
            const auto count = ParseCount(text);
            if (!count) return {std::nullopt, "--frames needs a whole number of frames, not \"" + text + "\""};
            options.frames = *count;
        } else if (argument == "--data-dir") {
            if (!value(options.dataDir) || options.dataDir.empty()) return {std::nullopt, "--data-dir needs a folder"};
        } else if (argument == "--app-data-dir") {
            if (!value(options.appDataDir) || options.appDataDir.empty())
                return {std::nullopt, "--app-data-dir needs a folder"};
        } else if (argument == "--demo") {
            options.demo = true;
        } else if (argument == "--window") {
            if (!value(text) || !ParseWindow(text, options))
                return {std::nullopt, "--window needs a size WIDTHxHEIGHT in pixels, each side 1 to " +
                                          std::to_string(maxWindowSide) + " (for example 720x1280)"};
        } else if (argument == "--screenshot") {
            if (!value(options.screenshotFile) || options.screenshotFile.empty())
                return {std::nullopt, "--screenshot needs a PNG file name"};
        } else if (argument == "--screenshot-at") {
            const auto seconds = value(text) ? ParseSeconds(text) : std::nullopt;
            if (!seconds) return {std::nullopt, "--screenshot-at needs a time in seconds, 0 or more"};
            options.screenshotSeconds = *seconds;
        } else if (argument == "--play") {
            if (!value(text) || !ParsePlay(text, options))
                return {std::nullopt, "--play needs stage:N (0 to 49), tutorial:N (0 to 4) or special:0"};
            options.play = true;
        } else if (argument == "--latency-test") {
            options.latencyTest = true;
        } else if (argument == "--speed") {
            const auto speed = value(text) ? ParseInt(text) : std::nullopt;
            if (!speed || *speed < 1 || *speed > 100)
                return {std::nullopt, "--speed needs a song speed in tenths of normal speed, 1 to 100 (10 = normal)"};
            options.songSpeed = *speed;
        } else if (argument == "--autoplay") {
            options.autoPlay = true;
        } else if (argument == "--ending") {
            options.ending = true;
        } else if (argument == "--inputs") {
            if (!value(options.inputsFile) || options.inputsFile.empty()) return {std::nullopt, "--inputs needs a file"};
        } else if (argument == "--result-json") {
            if (!value(options.resultJsonFile) || options.resultJsonFile.empty())
                return {std::nullopt, "--result-json needs a file"};
        } else if (argument == "--exit-after-result") {
            options.exitAfterResult = true;
        } else {
            return {std::nullopt, "unknown argument \"" + argument + "\""};
        }
    }
    if (options.autoPlay && !options.play) return {std::nullopt, "--autoplay needs --play"};
    if (options.demo && (!options.inputsFile.empty() || !options.resultJsonFile.empty() || options.exitAfterResult))
        return {std::nullopt, "--inputs, --result-json and --exit-after-result play the game: leave out --demo"};
    if (options.screenshotSeconds >= 0.0 && options.screenshotFile.empty())
        return {std::nullopt, "--screenshot-at needs --screenshot"};
    if (options.windowWidth > 0 && options.headless) return {std::nullopt, "--window sizes the window: leave out --headless"};
    if (options.play && options.demo) return {std::nullopt, "--play and --demo cannot go together"};
    if (options.latencyTest && (options.play || options.demo))
        return {std::nullopt, "--latency-test starts in the latency test: leave out --play and --demo"};
    if (options.ending && (options.play || options.demo || options.latencyTest))
        return {std::nullopt, "--ending starts in the ending: leave out --play, --demo and --latency-test"};
    return {options, {}};
}

std::string CommandLine::Usage() {
    return "usage: orbeat [options]\n"
           "  --headless           run without a window or sound card, in virtual time\n"
           "  --frames N           run N frames, then exit\n"
           "  --data-dir DIR       folder of the progress and settings files\n"
           "  --app-data-dir DIR   folder of the progress backups\n"
           "  --demo               show the renderer's showcase scene\n"
           "  --window WxH         size of the window's drawing area in pixels (default 1280x720;\n"
           "                       taller than wide for portrait, for example 720x1280); the run stays in\n"
           "                       that window whatever the screen-mode setting says\n"
           "  --screenshot FILE    save frame N of --frames N (or the first frame) as a PNG and exit\n"
           "  --screenshot-at S    with --screenshot: save the first frame S seconds after the start instead\n"
           "  --play TRACK         start straight in a play: stage:N (0-49), tutorial:N (0-4) or special:0\n"
           "  --speed S            song speed of that play in tenths of normal speed (10 = normal)\n"
           "  --autoplay           the play plays itself; nothing is saved\n"
           "  --latency-test       start straight in the latency test; the press after a measured result\n"
           "                       ends the run\n"
           "  --ending             start straight in the ending show, as from its gate on the world map\n"
           "  --inputs FILE        press keys from a script, one \"<time> <key>\" a line (# starts a comment);\n"
           "                       \"scene NAME\" starts the presses of the next load of that scene (WorldMapScene,\n"
           "                       PlayScene, LatencyScene, EndingScene); lines before the first one belong to the\n"
           "                       scene the run starts in. In PlayScene and LatencyScene a time is the song's\n"
           "                       position in seconds, elsewhere real seconds since the scene's first frame;\n"
           "                       \"real <time> <key>\" counts real seconds there too; a time +S is S seconds\n"
           "                       after the press before it in its scene, on that press's clock; \"<time> <key>\n"
           "                       hold S\" holds the key down for S seconds (one press). With a window,\n"
           "                       the presses come on top of the real input. A session:\n"
           "                         scene WorldMapScene\n"
           "                         6 space            # 6 s after the map appears: past the title\n"
           "                         +3 right           # once the camera has swung down\n"
           "                         +1 right           # a second later\n"
           "                         +1 right\n"
           "                         +1 up              # onto tutorial 2's speed tile\n"
           "                         +2 up              # two more: into its gate\n"
           "                         scene PlayScene\n"
           "                         4.55 space         # when the song reaches 4.55 s; a line per note\n"
           "                         real 75 space      # 75 s after the play appeared: leave a clear's result\n"
           "                         scene WorldMapScene\n"
           "                         2 down\n"
           "  --result-json FILE   rewrite FILE with the result of each play when its result panel has finished\n"
           "                       (\"playNumber\": 1 for the run's first play, 2 for the next, ...)\n"
           "  --exit-after-result  end the run once the first result is written; the exit code is 1 when\n"
           "                       that result, the progress or the settings could not be saved\n"
           "  --help               show this text\n";
}

} // namespace orbeat
