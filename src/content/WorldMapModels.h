#pragma once

#include "core/GameTypes.h"

#include "engine/Material.h"
#include "engine/Mesh.h"

#include <memory>

namespace orbeat {

// The low-poly models of the world map: the stones of its tiles in the look of each world's path, the
// gates, the bridges' planks, the headstones and their stars, the star board, the character board, the
// signs and the islands the map stands on. Meshes are made once and shared; their top faces lie at their
// origin, the tile's place.
class WorldMapModels {
public:
    // The plain path stones of world (0 to 4): mesh 0 identifies the set, meshes 0 to 2 are its variants.
    static MeshArray PathStones(int world);
    // A corner and a speed tile's stone: the world's wide stone.
    static std::shared_ptr<engine::Mesh> CornerStone(int world);
    // A bridge tile: planks on two beams, running along z.
    static std::shared_ptr<engine::Mesh> BridgePlank();
    // A gate: an arch over the world's stone, in the colour of its kind.
    static std::shared_ptr<engine::Mesh> Gate(MapTileType type, TrackType trackType, int world);
    // The material of world's stones; the shared lit material of the map's props.
    static std::shared_ptr<engine::Material> StoneMaterial(int world);
    static std::shared_ptr<engine::Material> PropMaterial();
    // An unlit material for signs and boards that must read the same in light and shade.
    static std::shared_ptr<engine::Material> SignMaterial();

    // Stars on a headstone: won green, won yellow, not won.
    static std::shared_ptr<engine::Mesh> GreenStar();
    static std::shared_ptr<engine::Mesh> YellowStar();
    static std::shared_ptr<engine::Mesh> EmptyStar();
    // The headstone's slab, facing −z, its front centred on its origin.
    static std::shared_ptr<engine::Mesh> HeadStoneSlab(TrackType trackType);
    // The star board's plate and its bars' pieces (unit length along +x from the origin).
    static std::shared_ptr<engine::Mesh> StarBoardPlate();
    static std::shared_ptr<engine::Mesh> Bar(engine::Color color);
    // The character board's turning disc and the lock sign of a locked character.
    static std::shared_ptr<engine::Mesh> BoardDisc();
    static std::shared_ptr<engine::Mesh> Lock();
    // An arrow sign pointing along +x (left arrows are turned half round).
    static std::shared_ptr<engine::Mesh> Arrow();
    // A signpost plate for a label, facing −z.
    static std::shared_ptr<engine::Mesh> SignPlate();
    // The island under a stretch of the map: a rounded slab of ground of the given size, top at y = 0.
    static std::shared_ptr<engine::Mesh> Island(int world, float width, float depth);
};

} // namespace orbeat
