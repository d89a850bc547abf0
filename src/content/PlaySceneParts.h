#pragma once

namespace engine {
class Transform;
}

namespace orbeat {

class Composer;

// The judge's part of the play scene: the camera rig, the character's rig with its hit jump, the heart
// display and the five judgement meshes, wired into a new Composer. Simple shapes; the play scene's content
// gives them their final look. The caller makes the planet, the chart's manager and the music clock first:
// the judge reads them at its first frame.
class PlaySceneParts {
public:
    // Builds the judge and its rigs at the scene root; the stones ride on motherPlanet.
    static Composer* BuildJudge(engine::Transform* motherPlanet);

    // Local placement of the heart display beside the character, before the base position is applied.
    static constexpr float heartsHeight = 1.3f;
    static constexpr float heartsSide = 0.9f;
};

} // namespace orbeat
