/*
 * Checks the figures StageInfo derives when a track is entered: circle radius, reverse steps,
 * stone counts and the rates for corners and holds. The tests work on the instance from Ins(), set
 * a tuning where they need one, enter a track through the fixture and then read the results. Since
 * one instance serves a whole test, several cases also check that entering a track replaces what
 * the previous one left behind.
 */
#include "support/HeadlessGame.h"

#include "chart/StageInfo.h"

#include <gtest/gtest.h>

using namespace orbeat;

namespace {

class StageInfoTest : public support::HeadlessGame {
protected:
    StageInfoTest() : HeadlessGame("stageinfo") { info = StageInfo::Ins(); }
    StageInfo* info = nullptr;

    // Enters a track as a gate would: selection first, then the shapes.
    void Enter(TrackType type, int number, float unitAngle = 12.0f, Coordinate go = Coordinate::Circle) {
        info->SetTrackType(type);
        info->trackNumber = number;
        // The go shape is used for both the first and the second argument, while the two come
        // shapes stay Straight and Circle in every call made through this helper.
        info->SetStageStatus(go, go, Coordinate::Straight, Coordinate::Circle, StandOrHang::Stand, unitAngle);
    }
};

} // namespace

TEST_F(StageInfoTest, RadiusFollowsTheUnitAngle) {
    Enter(TrackType::Stage, 5, 9.0f);
    // The expected radii equal 0.5 / tan(angle / 2), the distance from the centre to the middle of
    // a side of length 1: 0.5 / tan(4.5°) = 6.3531, and 0.5 / tan(6°) = 4.7572.
    EXPECT_NEAR(info->radius, 6.35310f, 1e-4f);
    Enter(TrackType::Stage, 5, 12.0f);
    EXPECT_NEAR(info->radius, 4.75718f, 1e-4f);
    // These match 1 + cos(12°) and sin(12°).
    EXPECT_NEAR(info->CircleReverseMainMove(), 1.97815f, 1e-4f);
    EXPECT_NEAR(info->CircleReverseUpMove(), 0.20791f, 1e-4f);
}

TEST_F(StageInfoTest, HalfAngleReverseStep) {
    StageInfo::Tuning tuning;
    tuning.isRevHalfAngle = true;
    info->SetTuning(tuning);
    Enter(TrackType::Stage, 5, 12.0f);
    // With the half angle the main move matches 0.5 + cos(6°). The up move matches sin(6°) less
    // 0.0262, the gap between the corner distance 0.5 / sin(6°) and the radius.
    EXPECT_NEAR(info->CircleReverseMainMove(), 1.49452f, 1e-4f);
    EXPECT_NEAR(info->CircleReverseUpMove(), 0.07832f, 1e-4f);
}

TEST_F(StageInfoTest, StoneOnCountsCapTheLongCountOnlyWithTheShortOne) {
    StageInfo::Tuning tuning;
    // A count is the threshold angle over the unit angle. At 12 degrees the short one is 30 / 12 =
    // 2.5 and the long one 120 / 12 = 10; at 2 degrees they are 15 and 60, both over the cap of
    // 10.
    tuning.stoneOnIfStraight = 10.0f;
    tuning.angleThresShort = 30.0f;
    tuning.angleThresLong = 120.0f;
    info->SetTuning(tuning);
    Enter(TrackType::Stage, 5, 12.0f, Coordinate::Circle);
    EXPECT_FLOAT_EQ(info->StoneOnFFLIfCircle(), 2.5f);  // short count for a circle
    Enter(TrackType::Stage, 5, 12.0f, Coordinate::Straight);
    EXPECT_FLOAT_EQ(info->StoneOnFFLIfCircle(), 10.0f); // long count, not capped
    Enter(TrackType::Stage, 5, 2.0f, Coordinate::Circle);
    EXPECT_FLOAT_EQ(info->StoneOnFFLIfCircle(), 10.0f); // 15 capped to 10
    Enter(TrackType::Stage, 5, 2.0f, Coordinate::RevCircle);
    EXPECT_FLOAT_EQ(info->StoneOnLeftIfCircle(), 10.0f); // a RevCircle FFL picks the long count everywhere
    EXPECT_FLOAT_EQ(info->StoneOnRightIfCircle(), 10.0f);
}

TEST_F(StageInfoTest, CornerAndHoldRatesPerTrack) {
    struct Case {
        TrackType type;
        int number;
        float elev, corner, sixteen;
    };
    // Stages 2 and 3 stand on either side of the point where the rates set in. Rows with zeros
    // follow rows without, so a rate left over from the previous track would show.
    const Case cases[] = {
        {TrackType::Tutorial, 0, 0, 0, 1},    {TrackType::Tutorial, 1, 0, 0, 1},
        {TrackType::Tutorial, 2, 0.5f, 0.15f, 1}, {TrackType::Tutorial, 3, 0, 0, 1},
        {TrackType::Tutorial, 4, 0.5f, 0.15f, 1}, {TrackType::Special, 0, 0, 0, 1},
        {TrackType::Stage, 2, 0, 0, 1},       {TrackType::Stage, 3, 0.3f, 0.12f, 0.6f},
        {TrackType::Latency, 0, 0.3f, 0.12f, 0.6f},
    };
    for (const Case& c : cases) {
        Enter(c.type, c.number);
        SCOPED_TRACE(testing::Message() << int(c.type) << ":" << c.number);
        EXPECT_FLOAT_EQ(info->ElevRatioToPosible(), c.elev);
        EXPECT_FLOAT_EQ(info->CornerRatioToTotal(), c.corner);
        EXPECT_FLOAT_EQ(info->SixteenRatioDecrease(), c.sixteen);
    }
    // Stage 3 after tutorial 2 restores the template's values.
    Enter(TrackType::Tutorial, 2);
    Enter(TrackType::Stage, 3);
    EXPECT_FLOAT_EQ(info->CornerRatioToTotal(), 0.12f);
}

TEST_F(StageInfoTest, RightNotesMirrorTheLeftAndPlaneNeedsAllStraight) {
    info->SetStageStatus(Coordinate::Straight, Coordinate::Circle, Coordinate::Circle, Coordinate::MixAll,
                         StandOrHang::Hang, 12.0f);
    EXPECT_EQ(info->goTypeFFRNote, Coordinate::Straight);
    EXPECT_EQ(info->goTypeRightNote, Coordinate::Circle);
    EXPECT_EQ(info->comeTypeFFRNote, Coordinate::Circle);
    EXPECT_EQ(info->comeTypeRightNote, Coordinate::MixAll);
    EXPECT_FALSE(info->IsPlane());
    // The second come shape is still Circle here, so that one does not keep a stage from being a
    // plane.
    Enter(TrackType::Stage, 5, 12.0f, Coordinate::Straight);
    EXPECT_TRUE(info->IsPlane());
}

TEST_F(StageInfoTest, HeartRateGrowsPerMinuteUpToTheCeiling) {
    EXPECT_FLOAT_EQ(info->MaxItemRate(), 1.0f - 0.12f);
    EXPECT_FLOAT_EQ(info->HeartRate(0.0f), 0.02f);
    // Ten more add 0.20, or 0.02 each; at that pace the ceiling of 0.88 is reached at 43.
    EXPECT_FLOAT_EQ(info->HeartRate(10.0f), 0.22f);
    EXPECT_FLOAT_EQ(info->HeartRate(1000.0f), info->MaxItemRate());
}

TEST_F(StageInfoTest, RatesAreClampedToZeroAndOne) {
    StageInfo::Tuning tuning;
    tuning.baseItemRatioToTotal = -0.5f;
    tuning.cornerRatioToTotal = 1.7f;
    info->SetTuning(tuning);
    Enter(TrackType::Latency, 0);
    EXPECT_FLOAT_EQ(info->BaseItemRatioToTotal(), 0.0f);
    EXPECT_FLOAT_EQ(info->CornerRatioToTotal(), 0.12f); // restored from the default captured at creation
}
