#pragma once

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"

#include <memory>
#include <string>

namespace orbeat {

// The stones of the path, one look per world: low-poly tiles whose top face is at their origin (the
// character and the monsters stand there), the path running along +z. The special stones keep one colour
// in every world so that a player learns them once: golden holds, icy freezes, pink item stones.
class StoneModels {
public:
    enum class Kind {
        NormalSingle,
        NormalDouble,
        HoldOnSingle,
        HoldOnDouble,
        HoldOffSingle,
        HoldOffDouble,
        FreezeSingle,
        FreezeDouble,
        ItemSingle,
    };

    // Number of stone sets and of ordinary single stones in each.
    static constexpr int setCount = 5;
    static constexpr int singleVariants = 3;

    // A new stone object of the set (0 to 4) named name; variant picks one of the ordinary single stones.
    // Hold-on stones carry a NoteStoneHoldOn, freeze stones a NoteStoneFreeze, both wired to their parts.
    static engine::GameObject* Build(const std::string& name, int set, Kind kind, int variant = 0);
    // The body mesh of a stone of the set, shared by every stone of that look, and the set's material.
    static std::shared_ptr<engine::Mesh> Mesh(int set, Kind kind, int variant = 0);
    // The same stone in fewer faces (square sides, only the top's edges rounded), for the world map's many.
    static std::shared_ptr<engine::Mesh> PlainMesh(int set, Kind kind, int variant = 0);
    static std::shared_ptr<engine::Material> Material(int set);

    // The planet of a world: a low-poly ball of the given radius centred on its origin, in the colours of
    // the set's stones.
    static std::shared_ptr<engine::Mesh> Planet(int set, float radius);

    // Stone thickness below the top face, world units.
    static constexpr float thickness = 0.3f;
    // Path units a freeze's spring reaches per unit of pause left.
    static constexpr float springShare = 0.25f;
};

} // namespace orbeat
