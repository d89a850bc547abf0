#include "WorldMapFixture.h"

#include "content/WorldMapLayout.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <deque>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace worldmap {
namespace {

using engine::Vector3Int;
using orbeat::MapTileParams;
using orbeat::MapTileType;
using orbeat::TrackType;

const Vector3Int directions[4] = {Vector3Int::Forward(), Vector3Int::Back(), Vector3Int::Left(), Vector3Int::Right()};

bool IsPath(MapTileType type) { return type == MapTileType::Move || type == MapTileType::Bridge; }
bool LeavesTheMap(MapTileType type) {
    return type == MapTileType::Gate || type == MapTileType::GateLatency || type == MapTileType::GateSetting ||
           type == MapTileType::GateQuit || type == MapTileType::GeteEnding;
}

// The tiles a player can reach from the origin by arrow presses (running over path tiles unless slow
// move is on) and Escape, over the tiles the map registered. A gate is reached but not left: taking it
// leaves the map (the settings gate steps back to where the player came from).
std::set<const MapTileParams*> Reachable(const orbeat::WorldMapManager& map, bool slowMove) {
    const auto at = [&map](Vector3Int key) -> const MapTileParams* {
        const auto found = map.mapTileDict.find(key);
        return found == map.mapTileDict.end() ? nullptr : found->second.Get();
    };
    const MapTileParams* origin = map.mapTileOrigin.Get();
    std::set<const MapTileParams*> seen{origin};
    std::deque<const MapTileParams*> open{origin};
    const auto visit = [&](const MapTileParams* tile) {
        if (tile && seen.insert(tile).second) open.push_back(tile);
    };
    while (!open.empty()) {
        const MapTileParams* tile = open.front();
        open.pop_front();
        visit(tile == origin ? map.mapTileFrontQuitMobile.Get() : origin);
        if (LeavesTheMap(tile->GetMapTileType())) continue;
        for (const Vector3Int d : directions) {
            const MapTileParams* next = at(tile->TileKey() + d);
            while (next && !slowMove && IsPath(next->GetMapTileType()) && at(next->TileKey() + d)) next = at(next->TileKey() + d);
            visit(next);
        }
    }
    return seen;
}

std::vector<const MapTileParams*> Gates(const orbeat::WorldMapManager& map) {
    std::vector<const MapTileParams*> gates;
    for (const auto& [key, tile] : map.mapTileDict)
        if (LeavesTheMap(tile->GetMapTileType())) gates.push_back(tile.Get());
    return gates;
}

// Reachable gates of stages (by number), and whether the special stage's is among them.
std::set<int> ReachableStages(const orbeat::WorldMapManager& map, bool& special) {
    std::set<int> stages;
    special = false;
    for (const MapTileParams* tile : Reachable(map, false)) {
        if (tile->GetMapTileType() != MapTileType::Gate) continue;
        if (tile->GetTrackType() == TrackType::Stage) stages.insert(tile->StageNumber());
        if (tile->GetTrackType() == TrackType::Special) special = true;
    }
    return stages;
}

// Every tile of the layout registers once, under its own cell, when everything is open.
TEST_F(WorldMapTest, EveryTileRegistersUnderItsOwnKeyWithNoTwoOnOneKey) {
    orbeat::UserDataManager::Ins()->SetForcedOpenStages();
    orbeat::UserDataManager::Ins()->SetGameProgressIfNecessary(orbeat::GameProgress::GreenStarEnding);
    LoadMap();
    const auto& layout = orbeat::WorldMapLayout::Get();
    std::set<Vector3Int> keys;
    for (const auto& tile : layout.tiles) EXPECT_TRUE(keys.insert(tile.key).second) << "two tiles on " << tile.key.ToString();
    ASSERT_EQ(Map().mapTileDict.size(), layout.tiles.size());
    for (const auto& tile : layout.tiles) {
        const auto found = Map().mapTileDict.find(tile.key);
        ASSERT_NE(found, Map().mapTileDict.end()) << tile.key.ToString();
        EXPECT_EQ(found->second->TileKey(), tile.key);
        EXPECT_EQ(found->second->GetMapTileType(), tile.type) << tile.key.ToString();
    }
}

// Stages 0 to 49, tutorials 0 to 4 and the special stage each have one gate, entered only from the speed
// tile in front of it, which the map keeps as that track's front tile; left and right of a speed tile
// there is nothing, so that those presses choose the speed.
TEST_F(WorldMapTest, EachTrackHasOneGateEnteredOnlyFromItsSpeedTile) {
    orbeat::UserDataManager::Ins()->SetForcedOpenStages();
    LoadMap();
    const orbeat::WorldMapManager& map = Map();
    std::map<std::pair<TrackType, int>, const MapTileParams*> gates;
    for (const MapTileParams* gate : Gates(map)) {
        if (gate->GetMapTileType() != MapTileType::Gate) continue;
        EXPECT_TRUE(gates.emplace(std::pair{gate->GetTrackType(), gate->StageNumber()}, gate).second)
            << "a second gate of track " << gate->StageNumber();
    }
    struct Family {
        TrackType type;
        int count;
        const std::vector<engine::Ref<MapTileParams>>* fronts;
    };
    for (const Family& family : {Family{TrackType::Stage, 50, &map.mapTileFrontStages},
                                 Family{TrackType::Tutorial, 5, &map.mapTileFrontTutorials},
                                 Family{TrackType::Special, 1, &map.mapTileFrontSpecials}}) {
        ASSERT_EQ(family.fronts->size(), static_cast<size_t>(family.count));
        for (int n = 0; n < family.count; ++n) {
            SCOPED_TRACE("track type " + std::to_string(static_cast<int>(family.type)) + ", number " + std::to_string(n));
            const auto found = gates.find({family.type, n});
            ASSERT_NE(found, gates.end());
            const MapTileParams* gate = found->second;
            const MapTileParams* front = (*family.fronts)[static_cast<size_t>(n)].Get();
            ASSERT_NE(front, nullptr);
            EXPECT_EQ(front->GetMapTileType(), MapTileType::Change);
            EXPECT_EQ(front->StageNumber(), n);
            EXPECT_EQ(front->GetTrackType(), family.type);
            // In front: one step back from the gate, so that a player put there after the play faces away.
            EXPECT_EQ(front->TileKey() + Vector3Int::Forward(), gate->TileKey());
            for (const Vector3Int d : directions) {
                const bool isFront = gate->TileKey() + d == front->TileKey();
                EXPECT_EQ(map.mapTileDict.contains(gate->TileKey() + d), isFront) << "neighbour " << d.ToString();
            }
            EXPECT_FALSE(map.mapTileDict.contains(front->TileKey() + Vector3Int::Left()));
            EXPECT_FALSE(map.mapTileDict.contains(front->TileKey() + Vector3Int::Right()));
        }
    }
    EXPECT_EQ(gates.size(), 56u);
}

// With every bridge open, every gate can be walked to, in runs and with slow move.
TEST_F(WorldMapTest, WithEveryBridgeOpenEveryGateIsReachable) {
    orbeat::UserDataManager::Ins()->SetForcedOpenStages();
    orbeat::UserDataManager::Ins()->SetGameProgressIfNecessary(orbeat::GameProgress::GreenStarEnding);
    LoadMap();
    for (const bool slowMove : {false, true}) {
        const auto reachable = Reachable(Map(), slowMove);
        for (const MapTileParams* gate : Gates(Map()))
            EXPECT_TRUE(reachable.contains(gate)) << "slow move " << slowMove << ": gate at " << gate->TileKey().ToString();
    }
}

// With no green star every bridge is closed, and the hub (latency test, tutorials, settings, character
// board, quit) is all a player can reach; each further green star opens the next bridge and the next stage,
// the last one the special stage.
TEST_F(WorldMapTest, EachGreenStarOpensOneMoreBridge) {
    const auto& layout = orbeat::WorldMapLayout::Get();
    for (int green = 0; green <= layout.bridgeCount; ++green) {
        SCOPED_TRACE("green stars " + std::to_string(green));
        if (green > 0) ClearSlot(green - 1);
        LoadMap();
        const orbeat::WorldMapManager& map = Map();
        ASSERT_EQ(map.AllGreenStars(), std::min(green, 55));
        ASSERT_EQ(map.Bridges().size(), static_cast<size_t>(layout.bridgeCount));
        for (int i = 0; i < layout.bridgeCount; ++i)
            EXPECT_EQ(map.Bridges()[static_cast<size_t>(i)]->ActiveSelf(), green > i) << "bridge " << i;
        bool special = false;
        const std::set<int> stages = ReachableStages(map, special);
        std::set<int> expected;
        for (int n = 0; n < std::min(green, 50); ++n) expected.insert(n);
        EXPECT_EQ(stages, expected);
        EXPECT_EQ(special, green > 50);
        if (green == 0) {
            const auto reachable = Reachable(map, false);
            for (const MapTileParams* tile : reachable) EXPECT_LT(tile->TileKey().z, orbeat::WorldMapLayout::firstStreetZ);
            std::set<MapTileType> kinds;
            int tutorials = 0;
            for (const MapTileParams* tile : reachable) {
                kinds.insert(tile->GetMapTileType());
                if (tile->GetMapTileType() == MapTileType::Gate && tile->GetTrackType() == TrackType::Tutorial) ++tutorials;
            }
            EXPECT_EQ(tutorials, 5);
            for (const MapTileType kind : {MapTileType::GateLatency, MapTileType::GateSetting, MapTileType::GateQuit, MapTileType::ChangeChar})
                EXPECT_TRUE(kinds.contains(kind)) << "kind " << static_cast<int>(kind);
            EXPECT_FALSE(kinds.contains(MapTileType::GeteEnding)) << "the ending gate shows only after the ending";
            // Everything the hub holds is reachable: no tile before the first bridge is cut off.
            for (const auto& [key, tile] : map.mapTileDict) {
                if (key.z >= orbeat::WorldMapLayout::firstStreetZ || IsPath(tile->GetMapTileType())) continue;
                EXPECT_TRUE(reachable.contains(tile.Get())) << key.ToString();
            }
        }
    }
}

// The guide arrows read left or right while the player walks the hub row (z between −0.5 and 2.5),
// where the latency and tutorial gates stand, and down toward them from the worlds above.
TEST_F(WorldMapTest, HubGatesLieInTheGuideArrowsSideBand) {
    const auto& layout = orbeat::WorldMapLayout::Get();
    std::vector<Vector3Int> hub = layout.tutorialGates;
    hub.push_back(layout.latencyGate);
    hub.push_back(layout.frontLatency);
    for (const Vector3Int front : layout.frontTutorials) hub.push_back(front);
    for (const Vector3Int key : hub) {
        EXPECT_GE(key.z, -0.5) << key.ToString();
        EXPECT_LE(key.z, 2.5) << key.ToString();
    }
    for (const Vector3Int gate : layout.stageGates) EXPECT_GT(gate.z, 2.5) << gate.ToString();
}

} // namespace
} // namespace worldmap
