/*
 * Selects the latency track and makes leaving after a success quit the application with exit code
 * 0.
 */
#include "app/LatencyLaunch.h"

#include "chart/StageInfo.h"
#include "latency/LatencySceneManager.h"

#include "engine/Application.h"

namespace orbeat {

void LatencyLaunch::Prepare() {
    StageInfo::Ins()->SetTrackType(TrackType::Latency);
    LatencySceneManager::leaveAfterSuccess = [] { engine::Application::Quit(0); };
}

} // namespace orbeat
