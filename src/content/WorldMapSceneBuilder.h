#pragma once

namespace orbeat {

// The world map scene "WorldMapScene", built from the map's layout: the tiles with their stones, the
// bridges, the ending group, the headstones beside every track's gate, the speed tiles' signs, the character
// board, the star board, the islands under the paths, the character's and the camera's rigs, the light
// and the sky, and the map's music.
class WorldMapSceneBuilder {
public:
    static constexpr const char* sceneName = "WorldMapScene";
    // Name of the scene object that carries the map's music player.
    static constexpr const char* musicObjectName = "WorldMapMusic";
    // How far the map camera sees, world units; what lies farther has faded into the sky.
    static constexpr float sightDistance = 21.0f;
    static void Register();
};

} // namespace orbeat
