#include "app/PlayLaunch.h"

#include "chart/StageInfo.h"
#include "chart/TrackShapes.h"
#include "ui/PlayUIManager.h"

#include "engine/Application.h"
#include "engine/SceneManager.h"

namespace orbeat {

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
}

} // namespace orbeat
