#pragma once

#include "core/GameTypes.h"

#include "engine/Material.h"
#include "engine/Mesh.h"

#include <memory>

namespace orbeat {

// The low-poly models of the world map's tiles and signs: the stones of its tiles in the look of each
// world's path, the bridges' planks, the gates with their glowing doorways, the headstones and their stars,
// the star board, the character board, the arrow signs and the plaques behind labels. Meshes are made once
// and shared; tiles' meshes have their top face at their origin, the tile's place; signs face −z with
// their front centred on their origin, and the unlit ones (stars, arrows, plaques, the gates' glowing
// doorways) keep only the faces that look forward, the only ones the map's camera sees of them.
class WorldMapModels {
public:
    // The plain path stones of world (0 to 4): mesh 0 identifies the set, meshes 0 to 2 are its variants.
    static MeshArray PathStones(int world);
    // A corner and a speed tile's stone: the world's wide stone.
    static std::shared_ptr<engine::Mesh> CornerStone(int world);
    // A bridge tile: planks across two beams with rope rails, the bridge running along x or along z.
    static std::shared_ptr<engine::Mesh> BridgePlank(bool alongX);
    // A gate: a doorway arch, in the colours of its kind (a stage gate in its world's), lit, and the square
    // step it stands on, which looks the same turned by any quarter turn.
    static std::shared_ptr<engine::Mesh> Gate(MapTileType type, TrackType trackType, int world);
    static std::shared_ptr<engine::Mesh> GateStep(MapTileType type, TrackType trackType, int world);
    // The glowing face inside that gate's arch, to be drawn unlit.
    static std::shared_ptr<engine::Mesh> GatePortal(MapTileType type, TrackType trackType, int world);
    // The mesh without its faces that look straight down (bottoms of boxes, cylinders and cones), which the
    // map's camera never sees: however wide or tall the window, it looks down on the map from above
    // everything that stands on it. For models that stand upright (turned about the vertical at most);
    // a leaning board's bottom edge turns toward the camera.
    static std::shared_ptr<engine::Mesh> WithoutUndersides(const engine::Mesh& mesh);
    // The material of world's stones; the shared lit material of the map's props.
    static std::shared_ptr<engine::Material> StoneMaterial(int world);
    static std::shared_ptr<engine::Material> PropMaterial();
    // An unlit material for signs, boards and glowing things that must read the same in light and shade.
    static std::shared_ptr<engine::Material> SignMaterial();

    // Stars on a headstone: won green, won yellow, not won.
    static std::shared_ptr<engine::Mesh> GreenStar();
    static std::shared_ptr<engine::Mesh> YellowStar();
    static std::shared_ptr<engine::Mesh> EmptyStar();
    // Size of a headstone's face, world units: its height, its width between two gates and its width beside
    // a gate whose neighbour column is a bridge between the streets.
    static constexpr float headStoneHeight = 1.86f;
    static constexpr float headStoneWidth = 2.6f;
    static constexpr float narrowHeadStoneWidth = 2.2f;
    // The headstone's tablet of the given face width, its rim in the colours of world (tutorials and the
    // special stage their own).
    static std::shared_ptr<engine::Mesh> HeadStoneSlab(TrackType trackType, int world, float width);
    // The star board's plate with its two legs, and its bars' pieces (unit length along +x from the origin).
    static std::shared_ptr<engine::Mesh> StarBoardPlate();
    static std::shared_ptr<engine::Mesh> Bar(engine::Color color);
    // The character board's turning disc (radius in world units) and the padlock of a locked character.
    static constexpr float boardRadius = 1.3f;
    static std::shared_ptr<engine::Mesh> BoardDisc();
    static std::shared_ptr<engine::Mesh> Lock();
    // An upright arrow sign pointing along +x, outlined so it reads on any ground.
    static std::shared_ptr<engine::Mesh> Arrow();
    // A dark plaque of the given size with a light rim, behind a label.
    static std::shared_ptr<engine::Mesh> Plaque(float width, float height);
};

} // namespace orbeat
