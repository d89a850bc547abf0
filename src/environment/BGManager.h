#pragma once

#include "core/GameTypes.h"
#include "core/SceneSingleton.h"

#include "engine/Light.h"
#include "engine/Ref.h"

#include <string>

namespace orbeat {

// Puts the track's background into the play scene and copies its environment into the renderer's global
// settings and the scene's main light.
class BGManager : public SceneSingleton<BGManager> {
public:
    // The scene's main light (set by the scene builder).
    engine::Ref<engine::Light> mainLight;

    // Places the background of track bGNumber of family trackType, unless the scene already has one, and
    // applies its environment. The latency track draws a random tutorial background. Throws
    // engine::ResourceError when the background template is missing.
    void ManualStart(int bGNumber, TrackType trackType);
    // The background's resource path for a track ("BGs/BGPrefab12", "BGs/TutorialBGPrefab3", ...).
    static std::string BackgroundPath(int bGNumber, TrackType trackType);

protected:
    void Awake() override { Register(); }
    void OnDestroy() override { Unregister(); }

private:
    void SetEnvironment();
};

} // namespace orbeat
