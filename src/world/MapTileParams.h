#pragma once

#include "core/GameTypes.h"

#include "engine/ClipPlayer.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vector3Int.h"

namespace orbeat {

// A tile of the world map. Its scene object shows its stone as child 0, which carries the stone's mesh and
// its hit clip. In its first-frame step the tile registers itself with the map under its tile key (the
// floor of its world position) and gives its stone a random quarter turn; a plain path tile also shows one
// of the first three stones of its world's set. A tile that is inactive at the first frame (a closed
// bridge, the hidden ending group) never registers and cannot be stepped on.
class MapTileParams : public engine::Component {
public:
    // Set in the scene.
    int stageNumber = -1;                      // track number of the gate this tile belongs to
    MapTileType mapTileType = MapTileType::Move;
    TrackType trackType = TrackType::Stage;    // family of that gate's track

    int StageNumber() const { return stageNumber; }
    MapTileType GetMapTileType() const { return mapTileType; }
    TrackType GetTrackType() const { return trackType; }
    // The key of a tile at world position: the floor of each coordinate.
    static engine::Vector3Int TileKeyOf(engine::Vector3 worldPosition) { return engine::Vector3Int::FloorToInt(worldPosition); }
    engine::Vector3Int TileKey() const;

    // Plays the stone's hit clip from its start (the character has landed on the tile).
    void DoTileAction();

protected:
    // The base first-frame step; the tiles with more to do run it first and then their own.
    void Start() override;

private:
    engine::Ref<engine::ClipPlayer> noteHitAnim;
};

} // namespace orbeat
