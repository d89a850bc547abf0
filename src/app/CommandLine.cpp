/*
 * Turns the argument list into one CommandLineOptions by means of a table. Each row carries an
 * option's spellings, help text, messages and setter; Parse finds the row of an argument and hands
 * its setter the value, and Usage prints the same rows. A setter that refuses its value leaves the
 * options as they were. The rules are tested after the last argument, on the finished options, so
 * the order of the arguments does not matter to them.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace orbeat {

namespace {

// The whole text as a number of type T, or nothing.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    // from_chars skips no leading blanks, takes no plus sign and ignores the locale, so a decimal
    // point is a point everywhere.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An empty text or a number too large for T sets error; a tail such as the "x" of "12x" shows
    // only in end, which then stops short. Both tests are needed.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(const std::string& text) { return ParseNumber<int>(text); }

// "WIDTHxHEIGHT" in pixels, each side 1 to CommandLine::maxWindowSide.
bool SetWindow(const std::string& text, CommandLineOptions& options) {
    // The first x splits the text: "1280x720" gives "1280" and "720", while "1x2x3" leaves "2x3"
    // as the height, which ParseInt refuses. A missing side is an empty text and is refused too.
    const size_t cross = text.find('x');
    if (cross == std::string::npos) return false;
    const auto width = ParseInt(text.substr(0, cross));
    const auto height = ParseInt(text.substr(cross + 1));
    const auto fits = [](const std::optional<int>& side) { return side && *side >= 1 && *side <= CommandLine::maxWindowSide; };
    // Both sides are judged before either is stored, so the rule about --window can test the width
    // alone.
    if (!fits(width) || !fits(height)) return false;
    options.windowWidth = *width;
    options.windowHeight = *height;
    return true;
}

// "stage:N", "tutorial:N" or "special:N", N from 0 to the family's count less one.
bool SetPlay(const std::string& text, CommandLineOptions& options) {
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
    for (const Family f : {Family{"stage", TrackType::Stage, stageTrackCount},
                           Family{"tutorial", TrackType::Tutorial, tutorialTrackCount},
                           Family{"special", TrackType::Special, specialTrackCount}}) {
        if (family != f.name) continue;
        if (*number < 0 || *number >= f.count) return false;
        // Type and number have usable defaults, so only this flag tells the rules and the run that
        // a track was asked for.
        options.play = true;
        options.playTrackType = f.type;
        options.playTrackNumber = *number;
        return true;
    }
    return false;
}

bool SetFrames(const std::string& text, CommandLineOptions& options) {
    const auto count = ParseNumber<int64_t>(text);
    // Zero passes here, and a rule refuses it only together with --screenshot. A negative count is
    // refused because -1 in the options means that no limit was given.
    if (!count || *count < 0) return false;
    options.frames = *count;
    return true;
}

bool SetScreenshotSeconds(const std::string& text, CommandLineOptions& options) {
    // ParseSeconds gives no negative number, so the default of -1.0 stays a sure sign that no time
    // was asked for.
    const auto seconds = CommandLine::ParseSeconds(text);
    if (!seconds) return false;
    options.screenshotSeconds = *seconds;
    return true;
}

bool SetSpeed(const std::string& text, CommandLineOptions& options) {
    const auto speed = ParseInt(text);
    if (!speed || *speed < 1 || *speed > 100) return false;
    options.songSpeed = *speed;
    return true;
}

bool SetSeed(const std::string& text, CommandLineOptions& options) {
    // Reading as an unsigned 32-bit number does the range check: "-1" and "4294967296" both fail.
    // Seed 0 is accepted and differs from no seed, since the field is an optional.
    const auto seed = ParseNumber<uint32_t>(text);
    if (!seed) return false;
    options.seed = *seed;
    return true;
}

// A text option that takes any value but an empty one.
template <std::string CommandLineOptions::*field>
bool SetText(const std::string& text, CommandLineOptions& options) {
    // An empty field means that the option was not given, and the rules test it that way, so an
    // empty value must not count as a success.
    if (text.empty()) return false;
    options.*field = text;
    return true;
}

// An option without a value that turns a flag on.
template <bool CommandLineOptions::*field>
bool SetFlag(const std::string&, CommandLineOptions& options) {
    options.*field = true;
    return true;
}

// "stage:N (0-49), tutorial:N (0-4) or special:0", ranges written with `to` between their ends.
std::string TrackChoices(const std::string& to) {
    // A family of one track has no range to show. With to as " to ", a count of 50 reads "N (0 to
    // 49)".
    const auto range = [&to](int32_t count) { return count == 1 ? std::string("0") : "N (0" + to + std::to_string(count - 1) + ")"; };
    return "stage:" + range(stageTrackCount) + ", tutorial:" + range(tutorialTrackCount) + " or special:" +
           range(specialTrackCount);
}

std::vector<CommandLineOption> MakeOptions() {
    using O = CommandLineOptions;
    // Each row gives name, alias, value placeholder, help, setter, missing and refused, in that
    // order. An empty placeholder tells Parse to take no value, so it must go with a setter that
    // needs none. Help lines after a line break carry no indent of their own, as Usage adds it.
    return {
        {"--headless", "", "", "run without a window or sound card, in virtual time", SetFlag<&O::headless>, "", ""},
        {"--frames", "", "N", "run N frames, then exit", SetFrames, "--frames needs a number of frames",
         "--frames needs a whole number of frames, not \"{}\""},
        {"--data-dir", "", "DIR", "folder of the progress and settings files", SetText<&O::dataDir>,
         "--data-dir needs a folder", ""},
        {"--app-data-dir", "", "DIR", "folder of the progress backups", SetText<&O::appDataDir>,
         "--app-data-dir needs a folder", ""},
        {"--demo", "", "", "show the renderer's showcase scene", SetFlag<&O::demo>, "", ""},
        {"--window", "", "WxH",
         "size of the window's drawing area in pixels (default 1280x720;\n"
         "taller than wide for portrait, for example 720x1280); the run stays in\n"
         "that window whatever the screen-mode setting says",
         SetWindow,
         "--window needs a size WIDTHxHEIGHT in pixels, each side 1 to " + std::to_string(CommandLine::maxWindowSide) +
             " (for example 720x1280)",
         ""},
        {"--screenshot", "", "FILE", "save frame N of --frames N (or the first frame) as a PNG and exit",
         SetText<&O::screenshotFile>, "--screenshot needs a PNG file name", ""},
        {"--screenshot-at", "", "S", "with --screenshot: save the first frame S seconds after the start instead",
         SetScreenshotSeconds, "--screenshot-at needs a time in seconds, 0 or more", ""},
        {"--play", "", "TRACK", "start straight in a play: " + TrackChoices("-"), SetPlay,
         "--play needs " + TrackChoices(" to "), ""},
        {"--speed", "", "S", "song speed of that play in tenths of normal speed, 1 to 100 (10 = normal)", SetSpeed,
         "--speed needs a song speed in tenths of normal speed, 1 to 100 (10 = normal)", ""},
        {"--autoplay", "", "", "the play plays itself; nothing is saved", SetFlag<&O::autoPlay>, "", ""},
        {"--latency-test", "", "",
         "start straight in the latency test; the press after a measured result\n"
         "ends the run",
         SetFlag<&O::latencyTest>, "", ""},
        {"--ending", "", "", "start straight in the ending show, as from its gate on the world map",
         SetFlag<&O::ending>, "", ""},
        {"--inputs", "", "FILE",
         "press keys from a script, one \"<time> <key>\" a line (# starts a comment);\n"
         "\"scene NAME\" starts the presses of the next load of that scene (WorldMapScene,\n"
         "PlayScene, LatencyScene, EndingScene); lines before the first one belong to the\n"
         "scene the run starts in. In PlayScene and LatencyScene a time is the song's\n"
         "position in seconds, elsewhere real seconds since the scene's first frame;\n"
         "\"real <time> <key>\" counts real seconds there too; a time +S is S seconds\n"
         "after the press before it in its scene, on that press's clock; \"<time> <key>\n"
         "hold S\" holds the key down for S seconds (one press). With a window,\n"
         "the presses come on top of the real input. A session:\n"
         "  scene WorldMapScene\n"
         "  6 space            # 6 s after the map appears: past the title\n"
         "  +3 right           # once the camera has swung down\n"
         "  +1 right           # a second later\n"
         "  +1 right\n"
         "  +1 up              # onto tutorial 2's speed tile\n"
         "  +2 up              # two more: into its gate\n"
         "  scene PlayScene\n"
         "  4.55 space         # when the song reaches 4.55 s; a line per note\n"
         "  real 75 space      # 75 s after the play appeared: leave a clear's result\n"
         "  scene WorldMapScene\n"
         "  2 down",
         SetText<&O::inputsFile>, "--inputs needs a file", ""},
        {"--result-json", "", "FILE",
         "rewrite FILE with the result of each play when its result panel has finished\n"
         "(\"playNumber\": 1 for the run's first play, 2 for the next, ...)",
         SetText<&O::resultJsonFile>, "--result-json needs a file", ""},
        {"--exit-after-result", "", "",
         "end the run once the first result is written; the exit code is 1 when\n"
         "that result, the progress or the settings could not be saved",
         SetFlag<&O::exitAfterResult>, "", ""},
        {"--exit-when-ready", "", "",
         "with --play: say \"ready\" on standard output and end the run once the play\n"
         "is ready to start (its path built and its song loaded), before the lead-in",
         SetFlag<&O::exitWhenReady>, "", ""},
        {"--seed", "", "N",
         "seed the shared random generator with N (0 to 4294967295): the same seed\n"
         "and the same presses give the same play (paths, monsters, items)",
         SetSeed, "--seed needs a whole number from 0 to 4294967295", ""},
        {"--help", "-h", "", "show this text", SetFlag<&O::help>, "", ""},
    };
}

std::vector<CommandLineRule> MakeRules() {
    using O = CommandLineOptions;
    // The tests are lambdas without captures, which lets them become the plain function pointer
    // breaks. Options not given are known by their defaults, so frames == 0 catches an explicit
    // zero alone. Only the first broken rule is reported: --autoplay with --demo is told that
    // --autoplay needs --play.
    return {
        {[](const O& o) { return o.autoPlay && !o.play; }, "--autoplay needs --play"},
        {[](const O& o) { return o.exitWhenReady && !o.play; }, "--exit-when-ready needs --play"},
        {[](const O& o) { return o.demo && (!o.inputsFile.empty() || !o.resultJsonFile.empty() || o.exitAfterResult); },
         "--inputs, --result-json and --exit-after-result play the game: leave out --demo"},
        {[](const O& o) { return o.screenshotSeconds >= 0.0 && o.screenshotFile.empty(); },
         "--screenshot-at needs --screenshot"},
        {[](const O& o) { return o.windowWidth > 0 && o.headless; }, "--window sizes the window: leave out --headless"},
        {[](const O& o) { return o.play && o.demo; }, "--play and --demo cannot go together"},
        {[](const O& o) { return o.latencyTest && (o.play || o.demo); },
         "--latency-test starts in the latency test: leave out --play and --demo"},
        {[](const O& o) { return o.ending && (o.play || o.demo || o.latencyTest); },
         "--ending starts in the ending: leave out --play, --demo and --latency-test"},
        {[](const O& o) { return !o.screenshotFile.empty() && o.headless; },
         "--screenshot draws with the window backend; leave out --headless"},
        {[](const O& o) { return !o.screenshotFile.empty() && o.frames == 0; },
         "--screenshot needs at least one frame (--frames N with N of 1 or more)"},
    };
}

std::string Refused(const CommandLineOption& option, const std::string& value) {
    if (option.refused.empty()) return option.missing;
    std::string text = option.refused;
    // The result is not searched again, so a value that itself contains {} is shown as typed. For
    // "--frames ten" the text ends in not "ten".
    if (const size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

} // namespace

std::span<const CommandLineOption> CommandLine::Options() {
    // Built on the first call and kept until the program ends, so the span and the pointers that
    // Parse takes into it stay valid.
    static const std::vector<CommandLineOption> options = MakeOptions();
    return options;
}

std::span<const CommandLineRule> CommandLine::Rules() {
    static const std::vector<CommandLineRule> rules = MakeRules();
    return rules;
}

std::optional<double> CommandLine::ParseSeconds(const std::string& text) {
    const auto value = ParseNumber<double>(text);
    // from_chars also reads "inf" and "nan", which isfinite turns away; "1.5e1" is taken as 15.
    return value && std::isfinite(*value) && *value >= 0.0 ? value : std::nullopt;
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLineOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const CommandLineOption* option = nullptr;
        // The whole argument has to equal a name or alias, so "--frames=10" and shortened names
        // are unknown.
        for (const CommandLineOption& candidate : Options())
            if (argument == candidate.name || (!candidate.alias.empty() && argument == candidate.alias)) option = &candidate;
        if (!option) return {std::nullopt, "unknown argument \"" + argument + "\""};
        // The setter's answer is not looked at here, since SetFlag, the setter of each row without
        // a value, returns true whatever it is given.
        if (option->value.empty()) {
            option->set({}, options);
            continue;
        }
        if (i + 1 >= arguments.size()) return {std::nullopt, option->missing};
        // Moving i on keeps the value from being read as an option on the next round. The next
        // argument is the value whatever it looks like. A repeated option overwrites the earlier
        // one, so "--speed 5 --speed 20" leaves 20.
        const std::string& value = arguments[++i];
        if (!option->set(value, options)) return {std::nullopt, Refused(*option, value)};
    }
    for (const CommandLineRule& rule : Rules())
        if (rule.breaks(options)) return {std::nullopt, rule.error};
    return {options, {}};
}

std::string CommandLine::Usage() {
    // The option column is as wide as the longest option with its value, and two spaces part it from its help.
    size_t column = 0;
    auto label = [](const CommandLineOption& option) {
        std::string text = option.alias.empty() ? option.name : option.name + ", " + option.alias;
        return option.value.empty() ? text : text + " " + option.value;
    };
    for (const CommandLineOption& option : Options()) column = std::max(column, label(option).size());
    std::string usage = "usage: orbeat [options]\n";
    for (const CommandLineOption& option : Options()) {
        const std::string name = label(option);
        // column is at least name.size(), so the unsigned subtraction cannot wrap. With a column
        // of 19, set by --exit-after-result, "--help, -h" has 10 characters and gets 11 spaces.
        usage += "  " + name + std::string(column - name.size() + 2, ' ');
        for (const char c : option.help) {
            usage += c;
            // Two spaces of indent, the column and two of gap make column + 4, here 23, which puts
            // the continued line under the first.
            if (c == '\n') usage += std::string(column + 4, ' ');
        }
        usage += '\n';
    }
    return usage;
}

} // namespace orbeat
