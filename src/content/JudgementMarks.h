#pragma once

#include "engine/Mesh.h"
#include "engine/Vector3.h"

#include <memory>
#include <string>

namespace orbeat {

// The five judgement marks shown on a judged stone: the word in bold coloured strokes with a dark outline,
// legible over bright and dark skies alike. Each mesh lies in its node's ground plane (facing +y), the
// word reading along +x with the tops of its letters toward +z, centred on the origin. The meshes are made
// once and shared.
class JudgementMarks {
public:
    static std::shared_ptr<engine::Mesh> Perfect();
    static std::shared_ptr<engine::Mesh> Early();
    static std::shared_ptr<engine::Mesh> Late();
    static std::shared_ptr<engine::Mesh> TooEarly();
    static std::shared_ptr<engine::Mesh> TooLate();

    // Height of one line of letters, world units: small enough that the marks of the stones of a sideways
    // run (one unit apart) stand apart instead of running into one word.
    static constexpr float letterHeight = 0.145f;

    // A mark of the given lines (capital letters and spaces of the marks' words), top line first.
    static std::shared_ptr<engine::Mesh> Build(const std::string& name, const std::string& top,
                                               const std::string& bottom, float red, float green, float blue);

    // Where a mark stands on its stone. The play camera looks at the stone the character stands on from
    // behind it (the stone's −z side; the lens turns less than a right angle and draws back along its own
    // axis), so a mark lying wholly further toward the camera than any part of the character can never have
    // the character in a line of sight to it: every part of the word stands at least standOff out from the
    // stone's centre toward the camera, which is more than any character reaches that way in any of its
    // motions, and the word is tilted up by tiltDegrees to face the camera.
    static constexpr float standOff = 0.46f;
    static constexpr float tiltDegrees = -35.0f;
    static constexpr float lift = 0.08f;
    // The local position of the mark under its judgement node, which stands at node in the stone's frame.
    static engine::Vector3 PlaceUnder(engine::Vector3 node);
};

} // namespace orbeat
