/*
 * Reads the script in one pass, line by line, and appends each press to the newest block. Clocks
 * and times after + are settled on the spot from that block and its last press, so the presses
 * that come out carry complete times. The first bad line ends the reading. Parse writes error only
 * on failure and does not clear it, so the caller passes in an empty one.
 */
#include "app/InputsFile.h"

#include "app/CommandLine.h"
#include "content/LatencySceneBuilder.h"
#include "content/PlaySceneBuilder.h"
#include "core/Common.h"

#include <algorithm>
#include <sstream>

namespace orbeat {

namespace {

// The scenes a script can name, in the order the error message lists them.
const std::vector<std::string>& SceneNames() {
    // One list for the whole program, which is why begin() and end() from separate calls in Parse
    // belong together.
    static const std::vector<std::string> names{Common::GetSceneName(SceneType::WorldMap),
                                                Common::GetSceneName(SceneType::Play),
                                                Common::GetSceneName(SceneType::Latency),
                                                Common::GetSceneName(SceneType::Ending)};
    return names;
}

// "WorldMapScene, PlayScene, ..." for an error message.
std::string SceneList() {
    std::string list;
    for (const std::string& name : SceneNames()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

} // namespace

std::string InputsFile::SongPlayerName(const std::string& sceneName) {
    if (sceneName == PlaySceneBuilder::sceneName) return PlaySceneBuilder::musicObjectName;
    if (sceneName == LatencySceneBuilder::sceneName) return LatencySceneBuilder::musicObjectName;
    return {};
}

std::vector<ScriptBlock> InputsFile::Parse(const std::string& text, const std::string& firstScene, std::string& error) {
    // The block of the starting scene is there from the outset, so blocks.back() is valid even
    // before a scene line.
    std::vector<ScriptBlock> blocks{{firstScene, {}, SongPlayerName(firstScene)}};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream fields(line);
        std::string first, time, keyName, extra;
        if (!(fields >> first)) continue;
        // Returns a fresh empty list, so blocks read before the bad line do not get out.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::vector<ScriptBlock>{};
        };
        if (first == "scene") {
            std::string name;
            if (!(fields >> name)) return fail("a scene line needs the name of a scene");
            if (fields >> extra) return fail("unexpected \"" + extra + "\" after the scene name");
            if (std::find(SceneNames().begin(), SceneNames().end(), name) == SceneNames().end())
                return fail("unknown scene \"" + name + "\" (" + SceneList() + ")");
            // A scene named twice gets two blocks, one for each load.
            blocks.push_back({name, {}, SongPlayerName(name)});
            continue;
        }
        ScriptBlock& block = blocks.back();
        const bool real = first == "real";
        if (real && !(fields >> time)) return fail("a press needs a time and a key");
        if (!real) time = first;
        if (!(fields >> keyName)) return fail("a press needs a time and a key");
        ScriptedPress press;
        if (fields >> extra) {
            if (extra != "hold") return fail("unexpected \"" + extra + "\" after the key");
            std::string holdTime;
            if (!(fields >> holdTime)) return fail("a hold needs its seconds");
            const auto hold = CommandLine::ParseSeconds(holdTime);
            if (!hold) return fail("\"" + holdTime + "\" is not a time in seconds");
            press.holdSeconds = *hold;
            if (fields >> extra) return fail("unexpected \"" + extra + "\" after the hold");
        }
        press.clock = real || block.songPlayerName.empty() ? PressClock::Scene : PressClock::Song;
        // The plus has to come off here because ParseSeconds refuses it; "++3" therefore fails.
        const bool afterPrevious = time.starts_with('+');
        const auto seconds = CommandLine::ParseSeconds(afterPrevious ? time.substr(1) : time);
        if (!seconds) return fail("\"" + time + "\" is not a time in seconds");
        press.seconds = *seconds;
        if (afterPrevious && real) return fail("a time after + keeps the clock of the press before it: leave out \"real\"");
        // The time before is already settled, so "6 space", "+3 right", "+1 right" give 6, 9 and
        // 10. A hold of the press before adds nothing, as its start is what counts.
        if (afterPrevious && !block.presses.empty()) {
            press.clock = block.presses.back().clock;
            press.seconds += block.presses.back().seconds;
        }
        const auto key = engine::KeyCodeFromName(keyName);
        if (!key) return fail("unknown key \"" + keyName + "\"");
        press.key = *key;
        block.presses.push_back(press);
    }
    // Only the block made at the start can go. A block from a scene line stays even without
    // presses, since it still stands for one load of its scene.
    if (blocks.front().presses.empty()) blocks.erase(blocks.begin());
    return blocks;
}

} // namespace orbeat
