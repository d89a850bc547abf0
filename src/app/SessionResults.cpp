/*
 * Hooks a listener onto the shown play results that can write each one as JSON and can end the
 * run. The listener holds its own copies of the two options and its own play count, since it is
 * called after Prepare has returned.
 */
#include "app/SessionResults.h"

#include "persistence/SettingManager.h"
#include "persistence/UserDataManager.h"
#include "ui/PlayUIManager.h"

#include "engine/Application.h"
#include "engine/Files.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace orbeat {

namespace {

// ordered_json keeps the keys in the order they are set here, so the layout of the file follows
// these lines. dump adds no newline of its own, hence the one at the end.
std::string ResultJson(const PlayResult& result, int playNumber) {
    nlohmann::ordered_json json;
    json["outcome"] = result.isSuccess ? "success" : "defeat";
    json["perfectCount"] = result.perfectCount;
    json["earlyCount"] = result.earlyCount;
    json["lateCount"] = result.lateCount;
    json["tooEarlyCount"] = result.tooEarlyCount;
    json["tooLateCount"] = result.tooLateCount;
    json["stars"] = result.stars;
    json["isPenalty"] = result.isPenalty;
    json["heartCount"] = result.heartCount;
    json["trackType"] = static_cast<int>(result.trackType);
    json["trackNumber"] = result.trackNumber;
    json["songSpeed"] = result.songSpeed;
    json["playNumber"] = playNumber;
    return json.dump(2) + "\n";
}

} // namespace

void SessionResults::Prepare(const CommandLineOptions& options) {
    // With neither option set no listener is added and nothing is written.
    if (options.resultJsonFile.empty() && !options.exitAfterResult) return;
    const std::string file = options.resultJsonFile;
    const bool exitAfter = options.exitAfterResult;
    // A retry after a defeat is a play of its own, with a result of its own.
    PlayUIManager::OnResultShown.Add([file, exitAfter, playNumber = 0](const PlayResult& result) mutable {
        ++playNumber;
        bool isEverythingSaved = true;
        // A failed write is reported but does not end the run by itself; it counts only towards
        // the exit code below.
        if (!file.empty() && !engine::Files::WriteAllText(file, ResultJson(result, playNumber))) {
            std::fprintf(stderr, "orbeat: the result of play %d was not saved: cannot write %s\n", playNumber, file.c_str());
            isEverythingSaved = false;
        }
        if (!exitAfter) return;
        // The run ends here, so whatever the stores could not write is lost with it.
        if (const UserDataManager* progress = UserDataManager::Ins(); !progress->IsSaved()) {
            std::fprintf(stderr, "orbeat: the progress was not saved: %s could not be written\n",
                         progress->FilePath().string().c_str());
            isEverythingSaved = false;
        }
        if (const SettingManager* settings = SettingManager::Ins(); !settings->IsSaved()) {
            std::fprintf(stderr, "orbeat: the settings were not saved: %s could not be written\n",
                         settings->FilePath().string().c_str());
            isEverythingSaved = false;
        }
        // One failure of the three is enough for exit code 1; each has printed its own message by
        // then.
        engine::Application::Quit(isEverythingSaved ? 0 : 1);
    });
}

} // namespace orbeat
