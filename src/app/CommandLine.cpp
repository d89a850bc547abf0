#include "app/CommandLine.h"

#include <charconv>

namespace orbeat {

namespace {

std::optional<int64_t> ParseCount(const std::string& text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

} // namespace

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
        } else if (argument == "--screenshot") {
            if (!value(options.screenshotFile) || options.screenshotFile.empty())
                return {std::nullopt, "--screenshot needs a PNG file name"};
        } else {
            return {std::nullopt, "unknown argument \"" + argument + "\""};
        }
    }
    return {options, {}};
}

std::string CommandLine::Usage() {
    return "usage: orbeat [options]\n"
           "  --headless           run without a window or sound card, in virtual time\n"
           "  --frames N           run N frames, then exit\n"
           "  --data-dir DIR       folder of the progress and settings files\n"
           "  --app-data-dir DIR   folder of the progress backups\n"
           "  --demo               show the renderer's showcase scene\n"
           "  --screenshot FILE    save frame N of --frames N (or the first frame) as a PNG and exit\n"
           "  --help               show this text\n";
}

} // namespace orbeat
