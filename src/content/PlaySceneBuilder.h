#pragma once

namespace orbeat {

// The play scene "PlayScene": the chart's manager with the path templates, the planet, the music clock,
// the background manager with the main light, the monsters' manager, the play flow with its ready sign and
// countdown number, and the judge with its character, camera and heart rigs. The play flow is made before
// the judge so that its first-frame step has built the path when the judge's runs.
class PlaySceneBuilder {
public:
    static constexpr const char* sceneName = "PlayScene";
    // Name of the scene object that carries the song's audio player (scripted presses follow it).
    static constexpr const char* musicObjectName = "Music";
    static void Register();
};

} // namespace orbeat
