#include "app/SessionResults.h"

#include "ui/PlayUIManager.h"

#include "engine/Application.h"
#include "engine/Files.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace orbeat {

namespace {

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
    if (options.resultJsonFile.empty() && !options.exitAfterResult) return;
    const std::string file = options.resultJsonFile;
    const bool exitAfter = options.exitAfterResult;
    // A retry after a defeat is a play of its own, with a result of its own.
    PlayUIManager::OnResultShown.Add([file, exitAfter, playNumber = 0](const PlayResult& result) mutable {
        ++playNumber;
        if (!file.empty() && !engine::Files::WriteAllText(file, ResultJson(result, playNumber)))
            std::fprintf(stderr, "orbeat: cannot write the result to %s\n", file.c_str());
        if (exitAfter) engine::Application::Quit(0);
    });
}

} // namespace orbeat
