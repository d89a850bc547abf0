#include "content/WorldMapLayout.h"

#include <algorithm>

namespace orbeat {

using engine::Vector3Int;

namespace {

// x of gate j (0 to 9) on the street of world w: even worlds run right to left, odd ones left to right.
int GateX(int world, int j) {
    return world % 2 == 0 ? WorldMapLayout::streetRightX - WorldMapLayout::gateSpacing * j
                          : WorldMapLayout::streetLeftX + WorldMapLayout::gateSpacing * j;
}

int StreetZ(int world) { return WorldMapLayout::firstStreetZ + WorldMapLayout::streetSpacing * world; }

// The link between two streets climbs at the end the lower street runs to.
int LinkX(int lowerWorld) {
    return lowerWorld % 2 == 0 ? WorldMapLayout::streetLeftX - WorldMapLayout::gateSpacing
                               : WorldMapLayout::streetRightX + WorldMapLayout::gateSpacing;
}

} // namespace

const WorldMapLayout& WorldMapLayout::Get() {
    static const WorldMapLayout layout;
    return layout;
}

int WorldMapLayout::WorldOfZ(int z) {
    if (z < firstStreetZ) return 0;
    return std::min(worldCount - 1, (z - firstStreetZ) / streetSpacing);
}

void WorldMapLayout::Add(Tile tile) { tiles.push_back(tile); }

void WorldMapLayout::AddStraight(Vector3Int from, Vector3Int to, MapTileType type, int world, int bridge, bool ending) {
    const Vector3Int step{to.x > from.x ? 1 : (to.x < from.x ? -1 : 0), 0, to.z > from.z ? 1 : (to.z < from.z ? -1 : 0)};
    for (Vector3Int at = from + step; at != to; at = at + step)
        Add({at, type, TrackType::Stage, -1, world, bridge, ending});
}

void WorldMapLayout::AddGateBranch(Vector3Int corner, TrackType type, int number, int world) {
    const Vector3Int front = corner + Vector3Int::Forward();
    const Vector3Int gate = front + Vector3Int::Forward();
    Add({corner, MapTileType::Corner, TrackType::Stage, -1, world});
    Add({front, MapTileType::Change, type, number, world});
    Add({gate, MapTileType::Gate, type, number, world});
    switch (type) {
    case TrackType::Tutorial:
        frontTutorials[static_cast<size_t>(number)] = front;
        tutorialGates[static_cast<size_t>(number)] = gate;
        break;
    case TrackType::Special:
        frontSpecials[static_cast<size_t>(number)] = front;
        specialGates[static_cast<size_t>(number)] = gate;
        break;
    default:
        frontStages[static_cast<size_t>(number)] = front;
        stageGates[static_cast<size_t>(number)] = gate;
        break;
    }
}

WorldMapLayout::WorldMapLayout() {
    frontStages.resize(stageCount);
    stageGates.resize(stageCount);
    frontTutorials.resize(tutorialCount);
    tutorialGates.resize(tutorialCount);
    frontSpecials.resize(specialCount);
    specialGates.resize(specialCount);

    // The hub row: corners every three cells from the ending gate's branch (x = −9) to the foot of the
    // first bridge (x = 21), plain path between them.
    origin = {0, 0, 0};
    const int hubLeft = streetLeftX;
    const int hubRight = streetRightX + gateSpacing;
    const int hubShownLeft = hubLeft + gateSpacing; // left end while the ending group is hidden
    for (int x = hubShownLeft; x <= hubRight; x += gateSpacing) {
        const Vector3Int corner{x, 0, 0};
        Add({corner, MapTileType::Corner, TrackType::Stage, -1, 0});
        if (x < hubRight) AddStraight(corner, {x + gateSpacing, 0, 0}, MapTileType::Move, 0, -1);
    }
    // The ending gate's group: its stretch of the hub row, a corner in front and the gate.
    AddStraight({hubShownLeft, 0, 0}, {hubLeft, 0, 0}, MapTileType::Move, 0, -1, true);
    Add({{hubLeft, 0, 0}, MapTileType::Corner, TrackType::Stage, -1, 0, -1, true});
    Add({{hubLeft, 0, 1}, MapTileType::Corner, TrackType::Stage, -1, 0, -1, true});
    Add({{hubLeft, 0, 2}, MapTileType::GeteEnding, TrackType::Stage, -1, 0, -1, true});
    // Settings gate with the corner in front of it; the character board.
    Add({{-6, 0, 1}, MapTileType::Corner, TrackType::Stage, -1, 0});
    Add({{-6, 0, 2}, MapTileType::GateSetting, TrackType::Stage, -1, 0});
    charBoardTile = {-3, 0, 1};
    Add({charBoardTile, MapTileType::ChangeChar, TrackType::Stage, -1, 0});
    // Latency gate, then the tutorials toward the first bridge.
    frontLatency = {3, 0, 1};
    latencyGate = {3, 0, 2};
    Add({frontLatency, MapTileType::Corner, TrackType::Latency, -1, 0});
    Add({latencyGate, MapTileType::GateLatency, TrackType::Latency, -1, 0});
    for (int k = 0; k < tutorialCount; ++k) {
        const Vector3Int speedTile{6 + gateSpacing * k, 0, 1};
        Add({speedTile, MapTileType::Change, TrackType::Tutorial, k, 0});
        Add({speedTile + Vector3Int::Forward(), MapTileType::Gate, TrackType::Tutorial, k, 0});
        frontTutorials[static_cast<size_t>(k)] = speedTile;
        tutorialGates[static_cast<size_t>(k)] = speedTile + Vector3Int::Forward();
    }
    // The quit gate below the origin.
    frontQuit = {0, 0, -2};
    Add({{0, 0, -1}, MapTileType::Move, TrackType::Stage, -1, 0});
    Add({frontQuit, MapTileType::Corner, TrackType::Stage, -1, 0});
    Add({{-1, 0, -2}, MapTileType::GateQuit, TrackType::Stage, -1, 0});

    // The worlds. Bridge n leads from the corner before stage n to stage n's corner.
    Vector3Int previousCorner{hubRight, 0, 0};
    int previousWorld = -1;
    for (int world = 0; world < worldCount; ++world) {
        const int z = StreetZ(world);
        for (int j = 0; j < stagesPerWorld; ++j) {
            const int stage = world * stagesPerWorld + j;
            const Vector3Int corner{GateX(world, j), 0, z};
            if (j == 0) {
                // Along the lower street to the link, up the link, along this street to the first corner.
                const int linkX = previousWorld < 0 ? hubRight : LinkX(previousWorld);
                const Vector3Int foot{linkX, 0, previousCorner.z};
                const Vector3Int head{linkX, 0, z};
                if (foot != previousCorner) {
                    AddStraight(previousCorner, foot, MapTileType::Bridge, world, stage);
                    Add({foot, MapTileType::Corner, TrackType::Stage, -1, world, stage});
                }
                AddStraight(foot, head, MapTileType::Bridge, world, stage);
                Add({head, MapTileType::Corner, TrackType::Stage, -1, world, stage});
                AddStraight(head, corner, MapTileType::Bridge, world, stage);
            } else {
                AddStraight(previousCorner, corner, MapTileType::Bridge, world, stage);
            }
            AddGateBranch(corner, TrackType::Stage, stage, world);
            previousCorner = corner;
        }
        previousWorld = world;
    }
    // The special stage past the last street's end.
    const int lastWorld = worldCount - 1;
    const Vector3Int specialCorner{LinkX(lastWorld), 0, StreetZ(lastWorld)};
    AddStraight(previousCorner, specialCorner, MapTileType::Bridge, lastWorld, stageCount);
    AddGateBranch(specialCorner, TrackType::Special, 0, lastWorld);
    bridgeCount = stageCount + 1;
}

} // namespace orbeat
