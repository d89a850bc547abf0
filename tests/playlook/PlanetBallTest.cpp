#include "support/PlayHarness.h"

#include "chart/NoteParams.h"
#include "content/PlanetBall.h"
#include "ui/PauseUI.h"
#include "ui/UIManager.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {

class PlanetBallTest : public support::PlayHarness {
protected:
    orbeat::PlanetBall& Ball() {
        auto balls = engine.FindObjectsOfType<orbeat::PlanetBall>();
        EXPECT_EQ(balls.size(), 1u);
        return *balls.at(0);
    }
    static orbeat::Composer& Judge() { return *orbeat::Composer::Ins(); }
    void PlayUntilNote(int note) {
        for (int i = 0; i < 3000 && Judge().UpcomingNoteNumber() < note; ++i) engine.RunFrame();
        ASSERT_GE(Judge().UpcomingNoteNumber(), note);
    }
};

} // namespace

// The path sets out from the planet's top and the planet stays as long as the path keeps clear of it; a
// stone that comes round to it makes it shrink away, and a retry brings it back for the new path.
TEST_F(PlanetBallTest, ThePlanetGivesWayToAStoneThatComesRoundAndReturnsForTheRetry) {
    Select(orbeat::TrackType::Stage, 33, Quarters(24), 20.0f);
    PressAll();
    StartPlay();
    PlayUntilNote(8);
    EXPECT_EQ(Ball().Size(), 1.0f) << "the first stones of a path are not near enough to move the planet";

    // Bring the planet next to a stone the player is about to reach, as a path curling back would.
    engine::Transform* ball = Ball().GetTransform();
    const engine::Vector3 rest = ball->LocalPosition();
    const orbeat::NoteParams& ahead = *orbeat::NoteParams::noteList.at(static_cast<size_t>(Judge().UpcomingNoteNumber() + 1));
    ASSERT_TRUE(ahead.StonePivotTrans()->GetGameObject()->ActiveInHierarchy());
    ball->SetPosition(ahead.StonePivotTrans()->Position() + engine::Vector3(0.0f, -(Ball().radius + 0.4f), 0.0f));
    Frames(3);
    EXPECT_LT(Ball().Size(), 1.0f);
    EXPECT_GT(Ball().Size(), 0.0f) << "it shrinks away, it does not blink out";
    Frames(40);
    EXPECT_EQ(Ball().Size(), 0.0f);
    EXPECT_EQ(ball->LocalScale().x, 0.0f);

    ball->SetLocalPosition(rest);
    orbeat::UIManager::Ins()->PauseButtonClick();
    Frames(2);
    orbeat::PauseUI::Ins()->RetryButtonClick();
    for (int i = 0; i < 600 && Judge().UpcomingNoteNumber() > 1; ++i) engine.RunFrame();
    Frames(1);
    ASSERT_TRUE(Flow().IsRetry());
    EXPECT_EQ(Ball().Size(), 1.0f);
    EXPECT_EQ(ball->LocalScale().x, 1.0f);
}
