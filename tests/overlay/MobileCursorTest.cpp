#include "OverlayFixture.h"

#include "world/MobileCursor.h"

#include "engine/CanvasOrder.h"
#include "engine/Input.h"

namespace overlay {

// The on-screen arrow buttons walk the map as the arrow keys do, and a press on a button is not also
// taken by the map as a pointer press toward that corner of the screen.
class MobileCursorTest : public OverlayTest {
protected:
    // The map ready, the character on the hub corner below tutorial 0's speed tile, at rest.
    void StandOnTheHub() {
        LoadMap();
        ASSERT_TRUE(WaitUntilReady());
        Frames(1);
        Press(engine::KeyCode::DownArrow);
        ASSERT_EQ(CurrentKey(), Vector3Int(6, 0, 0));
        Frames(60);
    }
};

TEST_F(MobileCursorTest, TheButtonsShowOnlyOnceTheMapIsReady) {
    LoadMap();
    engine::GameObject* canvas = Overlay().SubCanvas();
    ASSERT_NE(canvas, nullptr);
    for (int i = 0; i < 600 && !Map().IsReadyToStart(); ++i) {
        EXPECT_FALSE(canvas->ActiveSelf()) << "frame " << i;
        engine.RunFrame();
    }
    ASSERT_TRUE(Map().IsReadyToStart());
    Frames(1);
    EXPECT_TRUE(canvas->ActiveSelf());
}

TEST_F(MobileCursorTest, EachButtonWalksTheMapOneStepItsWay) {
    struct Case {
        const char* key;
        engine::KeyCode arrowKey;
        Vector3Int reached;
    };
    const Case cases[] = {
        {"F", engine::KeyCode::UpArrow, {6, 0, 1}},   // onto tutorial 0's speed tile
        {"L", engine::KeyCode::LeftArrow, {3, 0, 0}}, // along the hub to the next corner
        {"R", engine::KeyCode::RightArrow, {9, 0, 0}},
        {"B", engine::KeyCode::DownArrow, {6, 0, 0}}, // nothing below the hub here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        StandOnTheHub();
        PointerPress(ButtonCentre(c.key));
        EXPECT_EQ(CurrentKey(), c.reached);
        // The button does not keep the selection: Return and the map's own pointer presses stay the map's.
        EXPECT_EQ(engine::Input::SelectedElement(), nullptr);
        TearDownRun();

        StandOnTheHub();
        Press(c.arrowKey);
        EXPECT_EQ(CurrentKey(), c.reached) << "the arrow key";
        TearDownRun();
    }
}

TEST_F(MobileCursorTest, TheButtonsSitOverTheMapsPointerRuleAndClearOfThePauseButtonAndTheHint) {
    StandOnTheHub();
    for (const char* key : {"F", "B", "L", "R"}) {
        SCOPED_TRACE(key);
        const engine::Vector2 centre = ButtonCentre(key);
        engine::GameObject* hit = engine::CanvasOrder::TopmostTargetAt(centre);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetComponentInParent<orbeat::MobileCursor>()->key, key);
    }
    // After a button, a pointer press on the open map still walks it: toward the left of the character.
    PointerPress(ButtonCentre("F"));
    ASSERT_EQ(CurrentKey(), Vector3Int(6, 0, 1));
    Press(engine::KeyCode::DownArrow);
    Frames(60);
    const engine::Vector3 character = Map().GetPlayerPosition();
    const engine::Vector3 screen = Overlay().mainCamera->WorldToScreenPoint(character);
    PointerPress({screen.x - 200.0f, screen.y});
    EXPECT_EQ(CurrentKey(), Vector3Int(3, 0, 0));
}

TEST_F(MobileCursorTest, WithTheMapsInputOffTheButtonsDoNothing) {
    LoadMap();
    ASSERT_TRUE(WaitUntilReady());
    Frames(1);
    // Into tutorial 0's gate: the map fades to the play and takes no more presses.
    Press(engine::KeyCode::UpArrow);
    ASSERT_EQ(CurrentKey(), Vector3Int(6, 0, 2));
    ASSERT_TRUE(Map().InputOff());
    for (const char* key : {"B", "L", "R", "F"}) {
        PointerPress(ButtonCentre(key));
        EXPECT_EQ(CurrentKey(), Vector3Int(6, 0, 2)) << key;
    }
}

} // namespace overlay
