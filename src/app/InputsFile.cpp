#include "app/InputsFile.h"

#include <cmath>
#include <sstream>

namespace orbeat {

std::vector<ScriptedPress> InputsFile::Parse(const std::string& text, std::string& error) {
    std::vector<ScriptedPress> presses;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream fields(line);
        std::string seconds, keyName, extra;
        if (!(fields >> seconds)) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::vector<ScriptedPress>{};
        };
        if (!(fields >> keyName)) return fail("a press needs a time and a key");
        if (fields >> extra) return fail("unexpected \"" + extra + "\" after the key");
        ScriptedPress press;
        try {
            size_t used = 0;
            press.seconds = std::stod(seconds, &used);
            if (used != seconds.size() || !std::isfinite(press.seconds) || press.seconds < 0.0)
                return fail("\"" + seconds + "\" is not a time in seconds");
        } catch (const std::exception&) {
            return fail("\"" + seconds + "\" is not a time in seconds");
        }
        const auto key = engine::KeyCodeFromName(keyName);
        if (!key) return fail("unknown key \"" + keyName + "\"");
        press.key = *key;
        presses.push_back(press);
    }
    return presses;
}

} // namespace orbeat
