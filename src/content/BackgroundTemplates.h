#pragma once

namespace orbeat {

// The backgrounds of the play scene: "BGs/BGPrefab{0}" for the 50 stages, "BGs/TutorialBGPrefab{0}" for
// the 5 tutorials and "BGs/SpecialBGPrefab0". Every world (stage number div 10) has its own mood and every
// stage its own variation of it, drawn from a seed of its own so that a background never uses the game's
// shared random generator. Its pieces of scenery keep out of the way of the path as the player sees it
// (SceneryCorridor). The moods are read from "Content/BackgroundMoods" (assets/Content/
// BackgroundMoods.json) when the templates are registered: a missing or broken file is a ResourceError
// naming the path and the entry.
class BackgroundTemplates {
public:
    static void Register();
};

} // namespace orbeat
