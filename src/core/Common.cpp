/*
 * Maps scene types to names and back, routes scene changes, and smooths rotations without keeping
 * state between calls.
 */
#include "core/Common.h"

#include "engine/SceneManager.h"
#include "engine/Time.h"

#include <algorithm>

namespace orbeat {

void Common::LoadScene(SceneType sceneType) {
    // Recorded before the load, while the active scene is still the one being left. A name outside
    // the table, such as DemoScene, is recorded as WorldMap.
    if (sceneMoveRecord) sceneMoveRecord(GetSceneType(engine::SceneManager::ActiveSceneName()), sceneType);
    engine::SceneManager::LoadScene(GetSceneName(sceneType));
}

std::string Common::GetSceneName(SceneType sceneType) {
    switch (sceneType) {
    case SceneType::Play: return "PlayScene";
    case SceneType::Latency: return "LatencyScene";
    case SceneType::Ending: return "EndingScene";
    default: return "WorldMapScene";
    }
}

SceneType Common::GetSceneType(const std::string& sceneName) {
    if (sceneName == "PlayScene") return SceneType::Play;
    if (sceneName == "LatencyScene") return SceneType::Latency;
    if (sceneName == "EndingScene") return SceneType::Ending;
    return SceneType::WorldMap;
}

engine::Quaternion Common::QuaternionSmoothDamp(engine::Quaternion current, engine::Quaternion target,
                                                float smoothTime) {
    // The floor keeps the division below from hitting zero.
    const float s = std::max(smoothTime, 0.0001f);
    const float omega = 2.0f / s;
    const float u = omega * engine::Time::DeltaTime();
    // The share of the gap that remains. With smoothTime 0.05 and a 1/60 s frame, u is 0.67 and
    // the factor about 0.85; a zero frame time gives 1, no movement.
    const float factor = (1.0f + u) / (1.0f + u + 0.48f * u * u + 0.235f * u * u * u);
    auto step = [factor](float c, float t) { return t + (c - t) * factor; };
    return {step(current.x, target.x), step(current.y, target.y), step(current.z, target.z),
            step(current.w, target.w)};
}

} // namespace orbeat
