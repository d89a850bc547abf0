#pragma once

#include "engine/Material.h"
#include "engine/Mesh.h"

#include <memory>

namespace orbeat {

// The ending's stage, built in code: a round stage with a rim of bulbs where the characters dance, the
// riser behind it where the monsters land, the backdrop with its arch of lights and its big star, the
// curtains, the beams of the spotlights and the stars of the night sky. All face the audience (−z); the
// stage's centre is at the origin of the scene's world.
class EndingModels {
public:
    // Where the dancers stand (z of their row) and the top of the monsters' riser (its front at riserFront).
    static constexpr float danceRowZ = 3.0f;
    static constexpr float riserTop = 2.0f;
    static constexpr float riserFront = 5.2f;

    // Lit pieces: the stage with its steps, the riser, the backdrop wall and the curtains.
    static std::shared_ptr<engine::Mesh> Stage();
    // Self-lit pieces: the bulbs, the arch of lights, the big star and the sky's stars.
    static std::shared_ptr<engine::Mesh> Lights();
    // The spotlights' beams, see-through.
    static std::shared_ptr<engine::Mesh> Beams();

    static std::shared_ptr<engine::Material> LitMaterial();
    static std::shared_ptr<engine::Material> GlowMaterial();
    static std::shared_ptr<engine::Material> BeamMaterial();
};

} // namespace orbeat
