#include "app/PlayLaunch.h"

#include "chart/StageInfo.h"
#include "chart/TrackShapes.h"
#include "ui/PlayUIManager.h"

#include "engine/Application.h"

#include <cstdio>

namespace orbeat {

void PlayLaunch::Prepare(const CommandLineOptions& options) {
    StageInfo& info = *StageInfo::Ins();
    info.trackNumber = options.playTrackNumber;
    info.songSpeed = options.songSpeed;
    info.SetTrackType(options.playTrackType);
    TrackShapes::Apply(info, options.playTrackType, options.playTrackNumber);
    info.SetIsAutoPlay(options.autoPlay);
    // A play that cannot start ends the run with an error instead of falling back to the world map.
    PlayUIManager::leaveAfterSetupFailure = [] { engine::Application::Quit(2); };
    if (options.exitWhenReady)
        PlayUIManager::OnPlayReady.Add([] {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
            engine::Application::Quit(0);
        });
}

} // namespace orbeat
