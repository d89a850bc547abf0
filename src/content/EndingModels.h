#pragma once

#include "engine/Color.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Vector3.h"

#include <memory>
#include <vector>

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
    // Self-lit pieces: the bulbs round the stage, along the riser and in the arch (they flash on the beat).
    static std::shared_ptr<engine::Mesh> Bulbs();
    // Self-lit pieces that stay: the big star with its small ones, and the sky's stars.
    static std::shared_ptr<engine::Mesh> Stars();

    // A spotlight's beam: where its lamp hangs and the centre of the pool of light it throws.
    struct Beam {
        engine::Vector3 lamp;
        engine::Vector3 pool;
        float poolRadius;
        engine::Color color;
    };
    // One beam onto each dancer's place from over the stage's front, two crossing from the wings onto the
    // riser.
    static const std::vector<Beam>& Beams();
    // The see-through cone of beam index, hanging from its lamp at the origin down the −y axis.
    static std::shared_ptr<engine::Mesh> BeamCone(int index);

    static std::shared_ptr<engine::Material> LitMaterial();
    static std::shared_ptr<engine::Material> GlowMaterial();
    // The bulbs' own material, whose colour the light show pulses.
    static std::shared_ptr<engine::Material> BulbMaterial();
    static std::shared_ptr<engine::Material> BeamMaterial();
};

} // namespace orbeat
