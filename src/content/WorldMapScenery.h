#pragma once

#include "content/WorldMapLayout.h"

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace orbeat {

// The still scenery of the world map: the hub's island, an islet under every gate's branch and a rock under
// its headstone, piers under the bridges' turns, the islands between the streets with the props of each
// world (meadow trees, desert cacti and mesas, corals and pearls of the night sea, jade crystals of the
// caves, basalt and lava of the ember world), landmarks beside the worlds and clouds far below. Props keep
// off every tile and stay low where a tile lies behind them, so that nothing hides the path from the camera.
// Everything ends up in a few combined meshes per patch of the map: none of it moves, and none of it belongs to a bridge or to
// the ending's group, which are switched off at the start.
class WorldMapScenery {
public:
    explicit WorldMapScenery(const WorldMapLayout& layout);

    // A still model at a pose in world space, drawn with the scenery.
    void Add(const std::string& name, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
             engine::Vector3 position, engine::Quaternion rotation = engine::Quaternion::Identity());
    // The islands, the props and the clouds.
    void BuildGround();
    // Combines everything added into a few meshes; call once, after the last Add.
    void Batch();

private:
    void BuildHub();
    void BuildStreetBand(int world);
    // A prop of world at (x, z) on the ground, at most maxHeight tall (a random fitting one); seed varies it.
    void AddProp(int world, float x, float z, float maxHeight, unsigned seed);

    // The node a piece of scenery at position goes under: one per patch of the map, combined on its own so
    // that the camera's culling leaves out the patches out of view.
    engine::GameObject* PatchAt(engine::Vector3 position);

    const WorldMapLayout& layout;
    engine::GameObject* root = nullptr;
    std::map<std::pair<int, int>, engine::GameObject*> patches;
};

} // namespace orbeat
