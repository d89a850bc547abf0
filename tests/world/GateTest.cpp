#include "support/WorldMapFixture.h"

#include "engine/Application.h"

#include <optional>

using namespace worldmap;
using orbeat::Coordinate;

namespace {

const std::vector<std::string> gateMap = {"G",
                                          "S",
                                          "O"};

class GateTest : public WorldMapTest {
protected:
    // A selection left over from an earlier play, so that every value a gate writes shows.
    orbeat::StageInfo& LeftOverSelection() {
        orbeat::StageInfo& info = EarlierStageInfo();
        info.SetTrackType(TrackType::Latency);
        info.trackNumber = 99;
        info.songSpeed = 25;
        info.SetStageStatus(Coordinate::RevCircle, Coordinate::RevCircle, Coordinate::RevCircle, Coordinate::RevCircle,
                            orbeat::StandOrHang::Stand, 33.0f);
        return info;
    }
    void BuildGate(TrackType type, int number, const std::function<void()>& wire = {}) {
        Build(gateMap, [this, type, number, wire] {
            SetTrack(Tile(0, 2), type, number);
            SetTrack(Tile(0, 1), type, number);
            if (wire) wire();
        });
    }
    // Up onto the speed tile and up again into the gate.
    void WalkIntoGate() {
        Press(KeyCode::UpArrow);
        Press(KeyCode::UpArrow);
        ASSERT_EQ(CurrentKey(), Vector3Int(0, 0, 2));
    }
    // The selection still holds what LeftOverSelection put there.
    void ExpectLeftOver() {
        EXPECT_EQ(Info().GetTrackType(), TrackType::Latency);
        EXPECT_EQ(Info().trackNumber, 99);
        EXPECT_EQ(Info().songSpeed, 25);
        EXPECT_EQ(Info().goTypeFFLNote, Coordinate::RevCircle);
        EXPECT_EQ(Info().comeTypeLeftNote, Coordinate::RevCircle);
        EXPECT_FLOAT_EQ(Info().unitAngleDeg, 33.0f);
    }
};

// A track's gate hands the play scene the track and its path shapes, turns the map's input off and fades
// to the play scene.
struct ShapeCase {
    const char* name;
    TrackType type;
    int number;
    Coordinate goFFL, goLeft;
    std::optional<Coordinate> comeFFL, comeLeft;
    float unitAngle;
};

TEST_F(GateTest, ATracksGateSelectsItWithItsPathShapesAndFadesToThePlay) {
    using C = Coordinate;
    const ShapeCase cases[] = {
        {"stage 0", TrackType::Stage, 0, C::Straight, C::Straight, C::Straight, C::Straight, 9.0f},
        {"stage 37", TrackType::Stage, 37, C::Circle, C::Circle, C::MixWithoutRev, C::Circle, 12.0f},
        {"stage 44", TrackType::Stage, 44, C::MixAll, C::MixAll, C::MixWithoutRev, C::MixWithoutRev, 9.0f},
        {"stage 46", TrackType::Stage, 46, C::MixWithoutCir, C::MixWithoutCir, std::nullopt, std::nullopt, 12.0f},
        {"tutorial 0", TrackType::Tutorial, 0, C::Straight, C::Straight, C::Straight, C::Straight, 9.0f},
        {"tutorial 4", TrackType::Tutorial, 4, C::Straight, C::Straight, C::Straight, C::Straight, 9.0f},
        {"the special stage", TrackType::Special, 0, C::Straight, C::Circle, C::Circle, C::Straight, 12.0f},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        LeftOverSelection();
        loadedScenes.clear();
        BuildGate(c.type, c.number);
        WalkIntoGate();
        const orbeat::StageInfo& info = Info();
        EXPECT_EQ(info.GetTrackType(), c.type);
        EXPECT_EQ(info.trackNumber, c.number);
        EXPECT_EQ(info.songSpeed, 10);
        EXPECT_EQ(info.goTypeFFLNote, c.goFFL);
        EXPECT_EQ(info.goTypeLeftNote, c.goLeft);
        if (c.comeFFL) {
            EXPECT_EQ(info.comeTypeFFLNote, *c.comeFFL);
        }
        if (c.comeLeft) {
            EXPECT_EQ(info.comeTypeLeftNote, *c.comeLeft);
        }
        EXPECT_FLOAT_EQ(info.unitAngleDeg, c.unitAngle);
        EXPECT_TRUE(map->InputOff());
        Press(KeyCode::DownArrow);
        EXPECT_EQ(CurrentKey(), Vector3Int(0, 0, 2)) << "no press is taken during the fade";
        Frames(20);
        EXPECT_TRUE(loadedScenes.empty()) << "the fade takes half a second";
        EXPECT_TRUE(RunUntil([this] { return !loadedScenes.empty(); }, 60));
        EXPECT_EQ(loadedScenes, std::vector<std::string>{"PlayScene"});
        EXPECT_EQ(info.PreviousSceneType(), orbeat::SceneType::WorldMap);
    }
}

TEST_F(GateTest, TheLatencyGateKeepsTheTrackSelectionAndFadesToTheLatencyTest) {
    LeftOverSelection();
    Build({"L",
           "C",
           "O"});
    Press(KeyCode::UpArrow);
    Press(KeyCode::UpArrow);
    ASSERT_EQ(CurrentKey(), Vector3Int(0, 0, 2));
    EXPECT_TRUE(map->InputOff());
    ExpectLeftOver();
    EXPECT_TRUE(RunUntil([this] { return !loadedScenes.empty(); }, 60));
    EXPECT_EQ(loadedScenes, std::vector<std::string>{"LatencyScene"});
}

TEST_F(GateTest, AGateWithoutATrackDoesNothing) {
    LeftOverSelection();
    BuildGate(TrackType::Stage, -1);
    WalkIntoGate();
    EXPECT_FALSE(map->InputOff());
    Frames(60);
    EXPECT_TRUE(loadedScenes.empty());
    ExpectLeftOver();
}

// The demo opens the tutorials and the first two stages only.
struct DemoCase {
    const char* name;
    TrackType type;
    int number;
    bool opens;
};

TEST_F(GateTest, TheDemoOpensOnlyTheTutorialsAndTheFirstTwoStages) {
    const DemoCase cases[] = {
        {"tutorial 3", TrackType::Tutorial, 3, true},  {"stage 0", TrackType::Stage, 0, true},
        {"stage 1", TrackType::Stage, 1, true},        {"stage 2", TrackType::Stage, 2, false},
        {"stage 12", TrackType::Stage, 12, false},     {"the special stage", TrackType::Special, 0, false},
    };
    for (const DemoCase& c : cases) {
        SCOPED_TRACE(c.name);
        LeftOverSelection();
        loadedScenes.clear();
        BuildGate(c.type, c.number, [this] { map->isDemo = true; });
        WalkIntoGate();
        EXPECT_EQ(map->InputOff(), c.opens);
        Frames(60);
        EXPECT_EQ(SceneLoaded("PlayScene"), c.opens);
        if (c.opens) {
            EXPECT_EQ(Info().GetTrackType(), c.type);
            EXPECT_EQ(Info().trackNumber, c.number);
        } else {
            ExpectLeftOver();
        }
    }
}

// The settings gate opens the settings screen; once it is closed (at once when the game has none) the
// character steps back onto the tile in front of the gate, facing away from it.
// The settings gate opens the settings screen; the map takes no press while it is open and sends the
// character back a tile, facing back, once it has closed. The gate can be taken again at once.
TEST_F(GateTest, TheSettingsGateOpensTheSettingsScreenAndWaitsForItToClose) {
    const auto isShown = [] { return orbeat::UIManager::settingScreen.isShown(); };
    Build({"T",
           "C",
           "O"});
    Press(KeyCode::UpArrow);
    Press(KeyCode::UpArrow);
    EXPECT_TRUE(isShown());
    EXPECT_EQ(CurrentKey(), Vector3Int(0, 0, 2));
    EXPECT_TRUE(map->InputOff());
    for (int i = 0; i < 3; ++i) {
        Frames(5);
        Press(KeyCode::DownArrow);
        EXPECT_EQ(CurrentKey(), Vector3Int(0, 0, 2)) << "no press is taken while the settings screen is open";
    }
    Press(KeyCode::Escape);
    EXPECT_FALSE(isShown());
    Frames(1);
    EXPECT_EQ(CurrentKey(), Vector3Int(0, 0, 1));
    EXPECT_EQ(map->PreviousTile(), Tile(0, 2));
    EXPECT_NEAR(AngleDiff(Look(), 180.0f), 0.0f, 0.01f);
    EXPECT_FALSE(map->InputOff());
    Press(KeyCode::UpArrow);
    EXPECT_TRUE(isShown()) << "the gate can be taken again at once";
}

// The ending gate stands on the map once the green-star ending has been reached, and leads to the ending;
// the quit gate fades out and quits.
TEST_F(GateTest, TheEndingGateShowsAfterTheEndingAndLeadsToIt) {
    for (const bool isReached : {false, true}) {
        SCOPED_TRACE(isReached ? "ending reached" : "ending not reached");
        Restart();
        if (isReached) progress.gameProgress = orbeat::GameProgress::GreenStarEnding | orbeat::GameProgress::Latency;
        engine::GameObject* group = nullptr;
        Build({"E",
               "O"},
              [this, &group] {
                  group = engine::GameObject::Create("EndingGroup");
                  Tile(0, 1)->GetTransform()->SetParent(group->GetTransform());
                  map->endingTileParent = group;
              });
        EXPECT_EQ(group->ActiveSelf(), isReached);
        EXPECT_EQ(map->mapTileDict.contains({0, 0, 1}), isReached);
        Press(KeyCode::UpArrow);
        EXPECT_EQ(map->InputOff(), isReached);
        Frames(60);
        EXPECT_EQ(SceneLoaded("EndingScene"), isReached);
    }
}

TEST_F(GateTest, TheQuitGateFadesOutAndQuits) {
    Build({"Q",
           "O"});
    Press(KeyCode::UpArrow);
    EXPECT_FALSE(engine::Application::IsQuitting());
    EXPECT_TRUE(RunUntil([] { return engine::Application::IsQuitting(); }, 60));
    EXPECT_TRUE(loadedScenes.empty());
}

} // namespace
