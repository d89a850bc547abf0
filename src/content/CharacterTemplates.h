#pragma once

#include "core/GameTypes.h"

#include "engine/AnimationClip.h"

#include <string>

namespace orbeat {

// The four player characters ("Characters/BrownGirl", "Characters/DandyBoy", "Characters/BlondeGirl",
// "Characters/HiphopBoy"): small low-poly figures, each told apart at a glance by hair, hat and clothes, also
// from behind where the play camera sees them. Each has a trigger animator whose motions answer every
// character trigger of the game (the dances follow "bPM"), and a kinematic rigid body without world gravity
// that the defeat fall lets loose, and a soft round shadow on the stone under their feet (CharacterShadow).
// They face +z and stand with their feet at their origin. Their colours, skirts and hair styles are read from
// "Content/CharacterLooks" (assets/Content/CharacterLooks.json) and their motions from "Content/CharacterMotions"
// when they are registered: a missing or broken file is a ResourceError naming the path and the entry.
class CharacterTemplates {
public:
    static void Register();
    // The template path of a character (BrownGirl's for a value outside Character).
    static std::string TemplatePath(Character character);
    // The same figure with fewer faces to its round parts, for where it is seen small (the world map):
    // "Characters/Far/BrownGirl" and so on.
    static std::string FarTemplatePath(Character character);
    static constexpr const char* names[] = {"BrownGirl", "DandyBoy", "BlondeGirl", "HiphopBoy"};

    // The little jump that the character's container plays on a hit: up and back to its local origin in
    // jumpSeconds of scaled time, jumpHeight world units at the top.
    static engine::AnimationClip JumpClip();
    static constexpr float jumpSeconds = 0.22f;
    static constexpr float jumpHeight = 0.18f;
};

} // namespace orbeat
