#pragma once

#include "core/GameTypes.h"

#include "engine/Quaternion.h"

#include <functional>
#include <string>

namespace orbeat {

// Scene routing and small helpers every subsystem calls.
class Common {
public:
    // True when 0 <= index < the container's length.
    template <class Container>
    static bool ArrayIndexValidCheck(int index, const Container& array) {
        return index >= 0 && static_cast<size_t>(index) < std::size(array);
    }
    // Records the active scene as the previous one and sceneType as the target (through sceneMoveRecord),
    // then asks for the scene to replace the current one at the end of the frame.
    static void LoadScene(SceneType sceneType);
    // Where LoadScene records a move: the stage catalogue keeps the previous and the target scene. The
    // catalogue builds on this layer, so its registration fills the link; while it is empty nothing is
    // recorded.
    static inline std::function<void(SceneType previous, SceneType target)> sceneMoveRecord;
    // "PlayScene", "LatencyScene", "EndingScene"; "WorldMapScene" for every other value.
    static std::string GetSceneName(SceneType sceneType);
    // The exact inverse of GetSceneName; any other name is WorldMap.
    static SceneType GetSceneType(const std::string& sceneName);
    // Moves each of the four components toward the target on its own (velocity 0 on every call) over the
    // scaled frame time; the result is not normalized.
    static engine::Quaternion QuaternionSmoothDamp(engine::Quaternion current, engine::Quaternion target,
                                                   float smoothTime);
    static engine::Quaternion QuaternionSmoothDamp(engine::Quaternion current, engine::Quaternion target) {
        return QuaternionSmoothDamp(current, target, 0.05f);
    }
};

} // namespace orbeat
