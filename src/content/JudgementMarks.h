#pragma once

#include "engine/Mesh.h"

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
};

} // namespace orbeat
