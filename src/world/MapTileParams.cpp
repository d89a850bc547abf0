/*
 * Gives map tiles their shared first-frame step and their hit clip. Start registers the tile with
 * the map, which later finds neighbours by key, and then varies the look of the stone.
 */
#include "world/MapTileParams.h"

#include "world/WorldMapManager.h"

#include "engine/MeshFilter.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Transform.h"

namespace orbeat {

engine::Vector3Int MapTileParams::TileKey() const { return TileKeyOf(GetTransform()->Position()); }

void MapTileParams::DoTileAction() {
    if (!noteHitAnim) return;
    noteHitAnim->Stop();
    noteHitAnim->Play();
}

void MapTileParams::Start() {
    WorldMapManager* map = WorldMapManager::Ins();
    // Registration comes before the stone is looked up, so a tile without a stone can still be
    // walked on.
    if (map) map->RegisterTile(TileKey(), this);
    engine::Transform* stone = GetTransform()->ChildCount() > 0 ? GetTransform()->GetChild(0) : nullptr;
    if (!stone) return;
    noteHitAnim = stone->GetComponent<engine::ClipPlayer>();
    // Bridges and the character board keep the rotation set in the scene.
    if (mapTileType == MapTileType::Bridge || mapTileType == MapTileType::ChangeChar) return;
    const int quarter = engine::Random::Range(0, 4);
    stone->SetRotation(engine::Quaternion::Euler(0.0f, static_cast<float>(quarter) * 90.0f, 0.0f));
    if (mapTileType != MapTileType::Move || !map) return;
    auto* filter = stone->GetComponent<engine::MeshFilter>();
    if (!filter) return;
    const std::vector<MeshArray>& sets = map->StoneMeshArrays();
    for (const MeshArray& set : sets) {
        // The first mesh of a set identifies the world the stone belongs to. Pick 0 keeps that
        // mesh, and so does a pick beyond a short set: with two meshes, pick 2 changes nothing.
        if (set.meshs.empty() || set.meshs[0] != filter->SharedMesh()) continue;
        const int pick = engine::Random::Range(0, 3);
        if (pick != 0 && static_cast<size_t>(pick) < set.meshs.size()) filter->SetSharedMesh(set.meshs[static_cast<size_t>(pick)]);
        return;
    }
}

} // namespace orbeat
