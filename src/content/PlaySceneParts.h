#pragma once

namespace engine {
class Transform;
}

namespace orbeat {

class Composer;

// The judge's part of the play scene: the camera rig, the character's rig with its hit jump, the heart
// display and the five judgement marks, wired into a new Composer. The camera and character rigs ride on
// the planet. The caller makes the planet, the chart's manager and the music clock first:
// the judge reads them at its first frame.
class PlaySceneParts {
public:
    // Builds the judge and its rigs at the scene root; the stones ride on motherPlanet.
    static Composer* BuildJudge(engine::Transform* motherPlanet);

    // Local placement of the heart display, before the base position is applied: at the character's feet
    // (its row of hearts stands at places beside the character).
    static constexpr float heartsHeight = 0.0f;
    static constexpr float heartsSide = 0.0f;
    // Width of one heart of the display, and how far the "+{0}" text reaches right of the hearts, world units.
    static constexpr float heartWidth = 0.2f;
    static constexpr float heartTextReach = 0.5f;
    // How much steeper than the judge's 45 degrees the play camera looks down, degrees.
    static constexpr float cameraTilt = 6.0f;
};

} // namespace orbeat
