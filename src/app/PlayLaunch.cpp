#include "app/PlayLaunch.h"

#include "chart/StageInfo.h"
#include "chart/TrackShapes.h"
#include "ui/PlayUIManager.h"

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/SceneManager.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace orbeat {

namespace {

std::string ResultJson(const PlayResult& result) {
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
    return json.dump(2) + "\n";
}

} // namespace

void PlayLaunch::Prepare(const CommandLineOptions& options) {
    StageInfo& info = *StageInfo::Ins();
    info.trackNumber = options.playTrackNumber;
    info.songSpeed = options.songSpeed;
    info.SetTrackType(options.playTrackType);
    TrackShapes::Apply(info, options.playTrackType, options.playTrackNumber);
    info.SetIsAutoPlay(options.autoPlay);

    // Without a world map, the way back to it is the end of this run.
    if (!engine::SceneManager::IsRegistered("WorldMapScene"))
        engine::SceneManager::Register("WorldMapScene", [] { engine::Application::Quit(0); });
    PlayUIManager::leaveAfterSetupFailure = [] { engine::Application::Quit(2); };

    if (!options.resultJsonFile.empty() || options.exitAfterResult) {
        const std::string file = options.resultJsonFile;
        const bool exitAfter = options.exitAfterResult;
        PlayUIManager::OnResultShown.Add([file, exitAfter](const PlayResult& result) {
            if (!file.empty() && !engine::Files::WriteAllText(file, ResultJson(result)))
                std::fprintf(stderr, "orbeat: cannot write the result to %s\n", file.c_str());
            if (exitAfter) engine::Application::Quit(0);
        });
    }
}

} // namespace orbeat
