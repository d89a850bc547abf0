#include "OverlayFixture.h"

#include "core/GameTypes.h"
#include "content/ArrowSprites.h"
#include "content/TurnedArrowImage.h"

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Quaternion.h"
#include "engine/Screen.h"

#include <vector>

namespace overlay {

namespace {

// The 3D arrows hanging from the guide's anchor nodes: over the latency gate, over each tutorial gate
// and over each of the first world's gates.
struct Arrows {
    int latency = 0;
    std::vector<int> tutorials;
    std::vector<int> worldOne;
};

Arrows HangingArrows() {
    const orbeat::WorldMapUIManager& overlay = *orbeat::WorldMapUIManager::Ins();
    Arrows arrows;
    arrows.latency = overlay.latencyGateTransform->ChildCount();
    for (const auto& anchor : overlay.tutorialGateTransforms) arrows.tutorials.push_back(anchor->ChildCount());
    for (const auto& anchor : overlay.worldOneGateTransforms) arrows.worldOne.push_back(anchor->ChildCount());
    return arrows;
}

std::vector<int> Only(size_t count, int index) {
    std::vector<int> counts(count, 0);
    if (index >= 0) counts[static_cast<size_t>(index)] = 1;
    return counts;
}

} // namespace

class GuideTargetTest : public OverlayTest {};

// Whatever the tutorials say, a player who has not taken the latency test is shown that gate alone, and
// nothing is written to their progress.
TEST_F(GuideTargetTest, ANewPlayerIsGuidedToTheLatencyGateOnlyWhateverTheTutorials) {
    struct Case {
        const char* name;
        int tutorialsCleared;
        bool tutorialFlags;
        bool anyStageSign;
    };
    const Case cases[] = {
        {"nothing played", 0, false, false},
        {"two tutorials cleared, flags missing", 2, false, false},
        {"every tutorial cleared with its flag", orbeat::tutorialTrackCount, true, false},
        {"the stages' sign already set", orbeat::tutorialTrackCount, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progress = FreshProgress();
        for (int k = 0; k < c.tutorialsCleared; ++k) {
            progress.tutorialDatas[static_cast<size_t>(k)].stars = 3;
            if (c.tutorialFlags) SetFlag(TutorialFlag(k));
        }
        if (c.anyStageSign) SetFlag(GameProgress::AnyStageSign);
        const GameProgress before = progress.gameProgress;
        LoadMap();
        const Arrows arrows = HangingArrows();
        EXPECT_EQ(arrows.latency, 1);
        EXPECT_EQ(arrows.tutorials, Only(orbeat::tutorialTrackCount, -1));
        EXPECT_EQ(arrows.worldOne, Only(orbeat::stagesPerWorld, -1));
        EXPECT_NE(Overlay().GuideArrow2D(), nullptr);
        EXPECT_EQ(Flags(), before);
        EXPECT_EQ(ProgressOnDisk().gameProgress, before);
        TearDownRun();
    }
}

// Tutorials cleared before their flags existed get their flags on entering the map; the arrow goes to the
// first tutorial not cleared.
TEST_F(GuideTargetTest, ClearedTutorialsWithoutTheirFlagsAreMarkedAndTheArrowGoesToTheFirstNotCleared) {
    SetFlag(GameProgress::Latency);
    progress.tutorialDatas[0].stars = 2;
    progress.tutorialDatas[1].stars = 5;
    progress.tutorialDatas[3].stars = 1; // beyond the first gap: left alone
    LoadMap();
    const Arrows arrows = HangingArrows();
    EXPECT_EQ(arrows.latency, 0);
    EXPECT_EQ(arrows.tutorials, Only(orbeat::tutorialTrackCount, 2));
    EXPECT_EQ(arrows.worldOne, Only(orbeat::stagesPerWorld, -1));
    const auto expected = static_cast<GameProgress>(static_cast<int32_t>(GameProgress::Latency) | static_cast<int32_t>(TutorialFlag(0)) |
                                                    static_cast<int32_t>(TutorialFlag(1)));
    EXPECT_EQ(Flags(), expected);
    EXPECT_EQ(ProgressOnDisk().gameProgress, expected);
}

// With all five tutorials done (by flag or by stars), the first world's gates carry arrows on that visit
// only: the stages' sign is saved at once and the next entry shows no arrow at all. The demo shows the
// first two gates.
TEST_F(GuideTargetTest, AllTutorialsDoneShowTheFirstWorldsGatesOnceAndTheDemoItsFirstTwo) {
    struct Case {
        const char* name;
        bool demo;
        std::vector<int> worldOne;
    };
    const Case cases[] = {
        {"full game", false, std::vector<int>(orbeat::stagesPerWorld, 1)},
        {"demo", true, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progress = FreshProgress();
        SetFlag(GameProgress::Latency);
        for (int k = 0; k < orbeat::tutorialTrackCount; ++k) {
            if (k % 2 == 0) SetFlag(TutorialFlag(k));
            else progress.tutorialDatas[static_cast<size_t>(k)].stars = 1;
        }
        LoadMap([&] { Map().isDemo = c.demo; });
        Arrows arrows = HangingArrows();
        EXPECT_EQ(arrows.latency, 0);
        EXPECT_EQ(arrows.tutorials, Only(orbeat::tutorialTrackCount, -1));
        EXPECT_EQ(arrows.worldOne, c.worldOne);
        EXPECT_TRUE(orbeat::HasFlag(Flags(), GameProgress::AnyStageSign));
        EXPECT_TRUE(orbeat::HasFlag(ProgressOnDisk().gameProgress, GameProgress::AnyStageSign));
        for (int k = 0; k < orbeat::tutorialTrackCount; ++k) EXPECT_TRUE(orbeat::HasFlag(Flags(), TutorialFlag(k))) << k;
        ASSERT_NE(Overlay().GuideArrow2D(), nullptr);

        LoadMap();
        arrows = HangingArrows();
        EXPECT_EQ(arrows.worldOne, Only(orbeat::stagesPerWorld, -1));
        EXPECT_EQ(arrows.tutorials, Only(orbeat::tutorialTrackCount, -1));
        EXPECT_EQ(arrows.latency, 0);
        EXPECT_EQ(Overlay().GuideArrow2D(), nullptr);
        TearDownRun();
    }
}

// The 2D arrow at the screen's edge: hidden while the gate is on the screen, otherwise placed and turned
// by where the character stands against the gate.
class ScreenArrowTest : public OverlayTest {
protected:
    // A new player: the guide points to the latency gate at (3, 0, 2), close by the start on tutorial 0's
    // speed tile.
    void LoadNewPlayer() {
        LoadMap();
        ASSERT_TRUE(WaitUntilReady());
        Frames(1);
        ASSERT_NE(Overlay().GuideArrow2D(), nullptr);
    }
    // Puts the character's node and the camera's rig at p, as the walk and the camera's glide would.
    static void StandAt(Vector3 p) {
        Map().playerParentTrans->SetPosition(p);
        Map().cameraParentTrans->SetPosition(p);
    }
    static engine::GameObject& Arrow() { return *Overlay().GuideArrow2D(); }
};

TEST_F(ScreenArrowTest, TheArrowIsHiddenWhileTheGateIsOnTheScreenAndSitsBeneathTheButtons) {
    LoadNewPlayer();
    const engine::Vector3 v = Overlay().mainCamera->WorldToViewportPoint(Overlay().latencyGateTransform->Position());
    ASSERT_GE(v.x, 0.0f);
    ASSERT_LE(v.x, 1.0f);
    ASSERT_GE(v.y, 0.0f);
    ASSERT_LE(v.y, 1.0f);
    EXPECT_FALSE(Arrow().ActiveSelf());
    EXPECT_EQ(Arrow().GetTransform()->Parent(), Overlay().SubCanvas()->GetTransform());
    EXPECT_EQ(Arrow().GetTransform()->SiblingIndex(), 0);
}

TEST_F(ScreenArrowTest, OffTheScreenTheArrowPointsUpDownLeftOrRightByWhereTheCharacterStands) {
    struct Case {
        const char* name;
        Vector3 player;
        engine::Vector2 viewport; // the arrow's place as a share of the screen
        float degrees;
        int quarterTurns; // of the picture shown
    };
    const Case cases[] = {
        {"below the hub: up", {3.0f, 0.0f, -40.0f}, {0.5f, 0.9f}, 90.0f, 1},
        {"up the map: down", {3.0f, 0.0f, 30.0f}, {0.5f, 0.1f}, -90.0f, 3},
        {"the gate to the left", {40.0f, 0.0f, 1.0f}, {0.06f, 0.5f}, 180.0f, 2},
        {"the gate to the right", {-40.0f, 0.0f, 1.0f}, {0.94f, 0.5f}, 0.0f, 0},
        {"just below the band of the hub", {40.0f, 0.0f, -0.6f}, {0.5f, 0.9f}, 90.0f, 1},
        {"just above it", {40.0f, 0.0f, 2.6f}, {0.5f, 0.1f}, -90.0f, 3},
    };
    LoadNewPlayer();
    // The canvas follows the screen's height: a share of the screen is that share of 1080 units up and of
    // 1080 × width / height units across.
    const float height = 1080.0f;
    const float width = height * static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandAt(c.player);
        Frames(1);
        ASSERT_TRUE(Arrow().ActiveSelf());
        const engine::Vector2 at = Arrow().GetComponent<engine::RectTransform>()->AnchoredPosition();
        EXPECT_NEAR(at.x, c.viewport.x * width, 0.5f);
        EXPECT_NEAR(at.y, c.viewport.y * height, 0.5f);
        EXPECT_TRUE(Arrow().GetTransform()->LocalRotation() == engine::Quaternion::Euler(0.0f, 0.0f, c.degrees));
        const auto* turned = Arrow().GetComponent<orbeat::TurnedArrowImage>();
        EXPECT_EQ(turned->QuarterTurns(), c.quarterTurns);
        EXPECT_EQ(turned->picture->Sprite(), orbeat::ArrowSprites::GuideArrow(c.quarterTurns));
    }
    // Back where the gate is in sight, the arrow goes.
    StandAt(Map().CurrentTile()->GetTransform()->Position());
    Frames(1);
    EXPECT_FALSE(Arrow().ActiveSelf());
}

// The arrow is worked out again only when the character's node has moved: a camera still gliding over a
// standing character leaves it as it was.
TEST_F(ScreenArrowTest, WhileTheCharacterStandsStillTheArrowStaysAsItWasEvenIfTheCameraMoves) {
    LoadNewPlayer();
    ASSERT_FALSE(Arrow().ActiveSelf());
    const Vector3 standing = Map().playerParentTrans->Position();
    // The camera swings far up the map, the gate leaves the screen; the character has not moved.
    Map().cameraParentTrans->SetPosition(standing + Vector3(0.0f, 0.0f, 40.0f));
    Frames(1);
    const engine::Vector3 v = Overlay().mainCamera->WorldToViewportPoint(Overlay().latencyGateTransform->Position());
    ASSERT_TRUE(v.y < 0.0f || v.y > 1.0f || v.x < 0.0f || v.x > 1.0f);
    EXPECT_FALSE(Arrow().ActiveSelf());
    // Once the character's node moves, the arrow shows.
    StandAt(standing + Vector3(0.0f, 0.0f, 40.0f));
    Frames(1);
    EXPECT_TRUE(Arrow().ActiveSelf());
}

} // namespace overlay
