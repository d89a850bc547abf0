#pragma once

#include "core/GameTypes.h"

#include "engine/Vector3Int.h"

#include <vector>

namespace orbeat {

// Where every tile of the world map lies, on the unit grid of the map's ground (y = 0).
//
// The hub row runs along x through the origin (z = 0). Left of the origin stand the character board, the
// settings gate and the ending gate (whose group is hidden until the ending has been seen); right of it
// the latency gate and the five tutorial gates; below it the quit gate. From the hub's right end the first
// bridge leads up to the first world. Each world is a street of ten stage gates, the worlds stacked up the
// map and joined at alternating ends, so that the path winds back and forth from stage 0 to stage 49 and on
// to the special stage. Every stage, tutorial and special gate stands above its speed tile, which stands
// above a corner of its street: the gate is entered only from the speed tile, the speed tile has nothing
// to either side (left and right choose the speed), and a run along the street stops at every corner.
// Bridge n is the stretch of path between the corner of stage n − 1 (the hub for stage 0) and the corner of
// stage n (the gate's own branch stays in sight beyond a closed bridge), so that stage n opens with the (n + 1)-th green star; the last bridge leads to the special stage.
class WorldMapLayout {
public:
    struct Tile {
        engine::Vector3Int key;
        MapTileType type = MapTileType::Move;
        TrackType trackType = TrackType::Stage;
        int stageNumber = -1;
        int world = 0;     // stone set of the tile's world; the hub uses the first world's
        int bridge = -1;   // index of the bridge the tile belongs to, or -1
        bool ending = false; // part of the ending gate's group
    };

    static constexpr int worldCount = 5;
    static constexpr int stagesPerWorld = 10;
    static constexpr int stageCount = worldCount * stagesPerWorld;
    static constexpr int tutorialCount = 5;
    static constexpr int specialCount = 1;
    // Distance between neighbouring gates along a street.
    static constexpr int gateSpacing = 3;
    // z of world 0's street, and the distance between streets.
    static constexpr int firstStreetZ = 6;
    static constexpr int streetSpacing = 8;
    // x of the first and the last gate column of a street.
    static constexpr int streetLeftX = -9;
    static constexpr int streetRightX = 18;

    // The one layout of the game.
    static const WorldMapLayout& Get();

    std::vector<Tile> tiles;
    int bridgeCount = 0;
    engine::Vector3Int origin;
    engine::Vector3Int frontLatency;
    engine::Vector3Int frontQuit;
    engine::Vector3Int charBoardTile;
    std::vector<engine::Vector3Int> frontStages;    // the speed tile in front of each stage gate
    std::vector<engine::Vector3Int> frontTutorials;
    std::vector<engine::Vector3Int> frontSpecials;
    // The gate of each stage, tutorial and special stage, and of the latency test.
    std::vector<engine::Vector3Int> stageGates;
    std::vector<engine::Vector3Int> tutorialGates;
    std::vector<engine::Vector3Int> specialGates;
    engine::Vector3Int latencyGate;

    // The world (0 to 4) a grid cell belongs to by its street; the hub belongs to world 0.
    static int WorldOfZ(int z);

private:
    WorldMapLayout();
    void Add(Tile tile);
    // Corner, speed tile and gate of a track, up from corner; always shown, also beyond a closed bridge.
    void AddGateBranch(engine::Vector3Int corner, TrackType type, int number, int world);
    // Path from one cell to another along x or z, both ends excluded.
    void AddStraight(engine::Vector3Int from, engine::Vector3Int to, MapTileType type, int world, int bridge, bool ending = false);
};

} // namespace orbeat
