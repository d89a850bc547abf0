#pragma once

#include <string>

namespace orbeat {

// The seven monsters of the path ("Play/Monster_Sixteenth", ... through PathTemplates::MonsterPath): little
// note creatures whose look tells their musical length (flags, a dot, three beamed heads, a long stem, a
// question mark, ice), each with a Monster, a trigger animator that dances at the note's own length from
// the first beat and plays a tumble on the die trigger, and a kinematic rigid body without world gravity
// for the knock-off. Their face is on their own front (+z) and they stand turned half round (their
// template's root and model are turned by 180° about up), so that they look at the player and the
// knock-off's backwards throw carries them away from the camera.
class MonsterTemplates {
public:
    static void Register();
    // The names the stone layout asks for, in the order of the path templates.
    static constexpr const char* kinds[] = {"Sixteenth", "Eighth", "Triplet", "EighthDot", "Fourth", "Question", "Freeze"};
    // Length of one dance bounce of a kind, in beats (its note length; the question and freeze monsters
    // have their own).
    static float DanceBeats(const std::string& kind);
};

} // namespace orbeat
