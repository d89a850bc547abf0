#include "support/WorldMapFixture.h"

using namespace worldmap;

namespace {

class StarBoardTest : public WorldMapTest {};

// Bridge n is open with the (n + 1)-th green star; a closed bridge is switched off before its tiles'
// first frame, so they never join the map and a run along the bridges stops before the first closed one.
struct BridgeCase {
    const char* name;
    int greenStars;
    bool isFOS;
    int open;
};

TEST_F(StarBoardTest, TheGreenStarsOpenTheBridgesAndClosedBridgesTilesAreNotOnTheMap) {
    const BridgeCase cases[] = {
        {"3 green stars", 3, false, 3},
        {"no green star", 0, false, 0},
        {"5 green stars", 5, false, 5},
        {"stages forced open", 0, true, 5},
    };
    for (const BridgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        ClearStages(c.greenStars, 1);
        progress.isFOS = c.isFOS;
        Build({"O01234"});
        ASSERT_EQ(bridges.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(bridges[static_cast<size_t>(i)]->ActiveSelf(), i < c.open);
            EXPECT_EQ(map->mapTileDict.contains({i + 1, 0, 0}), i < c.open);
        }
        Press(KeyCode::RightArrow);
        EXPECT_EQ(CurrentKey(), Vector3Int(c.open, 0, 0));
    }
}

// The star board counts the stars of the 50 stages and 5 tutorials: green of 55, yellow of 4 × 55, with a bar
// for each share.
struct CountCase {
    const char* name;
    int clearedStages;
    int clearedTutorials;
    int stars;
    const char* green;
    const char* yellow;
    float greenShare;
    float yellowShare;
};

TEST_F(StarBoardTest, TheStarBoardShowsTheTotalsAndTheirShares) {
    const CountCase cases[] = {
        {"everything with three stars", 50, 5, 3, "55/55", "110/220", 1.0f, 0.5f},
        {"eleven stages with five stars", 11, 0, 5, "11/55", "44/220", 0.2f, 0.2f},
        {"nothing yet", 0, 0, 0, "0/55", "0/220", 0.0f, 0.0f},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        ClearStages(c.clearedStages, c.stars);
        for (int i = 0; i < c.clearedTutorials; ++i) progress.tutorialDatas[static_cast<size_t>(i)].stars = c.stars;
        progress.specialDatas[0].stars = 5;
        Build({"O"});
        EXPECT_EQ(greenText->Text(), c.green);
        EXPECT_EQ(yellowText->Text(), c.yellow);
        EXPECT_FLOAT_EQ(greenBar->LocalScale().x, c.greenShare);
        EXPECT_FLOAT_EQ(greenEmptyBar->LocalScale().x, 1.0f - c.greenShare);
        EXPECT_FLOAT_EQ(yellowBar->LocalScale().x, c.yellowShare);
        EXPECT_FLOAT_EQ(yellowEmptyBar->LocalScale().x, 1.0f - c.yellowShare);
    }
}

} // namespace
