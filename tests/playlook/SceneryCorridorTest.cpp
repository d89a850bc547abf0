#include "PlayLookFixture.h"

#include "content/SceneryCorridor.h"
#include "environment/BGStatus.h"

#include "engine/MeshRenderer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using orbeat::TrackType;

class SceneryCorridorTest : public playlook::PlayLookTest {
protected:
    static const orbeat::SceneryCorridor& Corridor() {
        return *orbeat::BGStatus::Ins()->GetComponent<orbeat::SceneryCorridor>();
    }
};

} // namespace

// On a curling stage of each of two worlds, whose path turns the view all round: the pieces of scenery are
// drawn on their own (a piece left in the background's static batches would still show when it is taken
// away), some give way to the path and come back once it has moved on, and pausing holds them as they are.
TEST_F(SceneryCorridorTest, PiecesGiveWayToThePathAndComeBackOnceItHasMovedOn) {
    for (const int stage : {13, 34}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        Select(TrackType::Stage, stage);
        StartPlay();
        Frames(2);
        const orbeat::SceneryCorridor& corridor = Corridor();
        ASSERT_GT(corridor.PieceCount(), 10u);
        for (size_t i = 0; i < corridor.PieceCount(); ++i)
            for (const auto* renderer : corridor.Piece(i)->GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
                EXPECT_FALSE(renderer->IsStaticBatched()) << "piece " << i;
        std::vector<bool> gone(corridor.PieceCount(), false), back(corridor.PieceCount(), false);
        PlayUntil(40.0, 1, [&] {
            for (size_t i = 0; i < corridor.PieceCount(); ++i) {
                const bool shows = corridor.Piece(i)->GetGameObject()->ActiveSelf();
                EXPECT_EQ(shows, corridor.Shown(i) > 0.0f) << "piece " << i;
                if (!shows) gone[i] = true;
                if (gone[i] && corridor.Shown(i) >= 1.0f) back[i] = true;
            }
        });
        EXPECT_GT(std::count(gone.begin(), gone.end(), true), 3);
        EXPECT_GT(std::count(back.begin(), back.end(), true), 3);

        // Paused (the song's time stands still), a piece on its way in or out stays as it is.
        auto moving = [&corridor] {
            for (size_t i = 0; i < corridor.PieceCount(); ++i)
                if (corridor.Shown(i) > 0.0f && corridor.Shown(i) < 1.0f) return true;
            return false;
        };
        for (int i = 0; i < 3000 && !moving(); ++i) engine.RunFrame();
        ASSERT_TRUE(moving());
        std::vector<float> before;
        for (size_t i = 0; i < corridor.PieceCount(); ++i) before.push_back(corridor.Shown(i));
        Overlay().PauseButtonClick();
        Frames(30);
        for (size_t i = 0; i < corridor.PieceCount(); ++i) EXPECT_EQ(corridor.Shown(i), before[i]) << "piece " << i;
    }
}
