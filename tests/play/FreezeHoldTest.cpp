#include "PlayFixture.h"

#include "chart/NoteStoneFreeze.h"

using namespace playtest;
using engine::Vector3;

namespace {

// The spring of a freeze note's stone: its length is the distance left in the pause + 0.5.
float SpringLength(const NoteParams& note) {
    const auto* spring = note.stoneTrans->GetGameObject()->GetComponentInChildren<orbeat::NoteStoneFreeze>(true);
    return spring->scaleDownTrans->LocalScale().z;
}

TEST_F(PlayTest, FreezesHoldThePathUntilTheirEndAndTheNextRecordIsTakenThen) {
    Track();
    // Notes 1 and 2 are freezes: (4, 7, 3) and (8, 11, 3) in distance units.
    Start(Plain({1920, 3840, 5760, 6720}));
    ASSERT_NO_FATAL_FAILURE();
    EXPECT_EQ(composer->FreezeDistance(), Vector3(4.0f, 7.0f, 3.0f));
    PressAt(SecondsOf(1920));
    PressAt(SecondsOf(3840));
    RunUntil(SecondsOf(1920) + 0.02);
    ASSERT_EQ(composer->PerfectCount(), 1);
    EXPECT_TRUE(composer->IsFreezing());
    EXPECT_EQ(NoteParams::currentFreezingDistance, Vector3(4.0f, 7.0f, 3.0f));
    EXPECT_TRUE(Note(2).isFreezing);
    EXPECT_TRUE(Note(3).isFreezing);

    RunUntil(1.5); // the spring shrinks as the end of the pause comes near
    EXPECT_NEAR(SpringLength(Note(1)), 7.0f - music->SongModifiedDistance() + 0.5f, 1e-4f);

    RunUntil(7.0 / 4.0);
    engine.RunFrame();
    EXPECT_FALSE(composer->IsFreezing());
    EXPECT_FALSE(Note(2).isFreezing);
    EXPECT_FLOAT_EQ(SpringLength(Note(1)), 0.5f);
    EXPECT_EQ(composer->FreezeDistance(), Vector3(8.0f, 11.0f, 3.0f)); // before note 2 can be hit

    RunUntil(SecondsOf(3840) + 0.05);
    EXPECT_EQ(composer->PerfectCount(), 2);
    EXPECT_TRUE(composer->IsFreezing());
    EXPECT_EQ(NoteParams::currentFreezingDistance, Vector3(8.0f, 11.0f, 3.0f));
    RunUntil(11.0 / 4.0 + 0.05);
    EXPECT_FALSE(composer->IsFreezing());
    EXPECT_EQ(composer->FreezeDistance(), Vector3::Zero());
}

TEST_F(PlayTest, AFreezeHitAfterItsEndEndsInTheNextFrame) {
    // A wide window (2.8 units) lets the freeze note be hit after its own end at 6.5.
    Track(Coordinate::Straight, TrackType::Stage, 5, 0.7f);
    Start(Plain({1920, 3600, 7680}));
    ASSERT_NO_FATAL_FAILURE();
    ASSERT_EQ(composer->FreezeDistance(), Vector3(4.0f, 6.5f, 2.5f));
    PressAt(6.7 / 4.0);
    while (composer->UpcomingNoteNumber() == 1 && music->SongModifiedTime() < 2.0f) engine.RunFrame();
    ASSERT_EQ(composer->LateCount(), 1);
    EXPECT_TRUE(composer->IsFreezing());
    engine.RunFrame();
    EXPECT_FALSE(composer->IsFreezing());
    EXPECT_FLOAT_EQ(SpringLength(Note(1)), 0.5f);
    EXPECT_FALSE(Note(2).isFreezing);
}

TEST_F(PlayTest, AChartWithoutFreezesNeverFreezes) {
    Track();
    Start(Plain({960, 1440, 1920}));
    ASSERT_NO_FATAL_FAILURE();
    EXPECT_EQ(composer->FreezeDistance(), Vector3::Zero());
    for (int32_t t : {960, 1440, 1920}) PressAt(SecondsOf(t));
    for (int i = 0; i < 80; ++i) {
        engine.RunFrame();
        ASSERT_FALSE(composer->IsFreezing());
    }
    EXPECT_EQ(composer->PerfectCount(), 3);
}

struct HoldCase {
    const char* name;
    double holdOnOffset;  // seconds from the hold-on note's time
    double holdOffOffset; // seconds from the hold-off note's time
};

class HoldTest : public PlayTest, public ::testing::WithParamInterface<HoldCase> {};

// However early or late the two notes of a hold are hit, the planet ends exactly one hold length lower.
TEST_P(HoldTest, ThePlanetEndsOneHoldLengthLower) {
    const HoldCase c = GetParam();
    Track();
    // The hold runs from note 2 (distance 6) to note 3 (distance 8).
    Start({{1920, NoteEvent::None}, {2880, NoteEvent::ForcedElevUp}, {3840, NoteEvent::None}, {4800, NoteEvent::None}});
    ASSERT_NO_FATAL_FAILURE();
    ASSERT_TRUE(Note(2).isHoldOn);
    ASSERT_TRUE(Note(3).isHoldOff);
    const Vector3 base = planet->GetTransform()->Position();
    ASSERT_EQ(composer->HoldOnBasePos(), base);
    PressAt(SecondsOf(1920));
    PressAt(SecondsOf(2880) + c.holdOnOffset);
    PressAt(SecondsOf(3840) + c.holdOffOffset);

    while (composer->UpcomingNoteNumber() < 3 && music->SongModifiedTime() < 2.0f) engine.RunFrame();
    ASSERT_EQ(composer->UpcomingNoteNumber(), 3);
    const float surface = Note(2).targetPos.y;
    const float afterHit = composer->playerParentTrans->LocalPosition().y;
    if (c.holdOnOffset < 0.0) {
        EXPECT_LT(afterHit, surface); // hit early: first a step down
    }
    RunUntil(SecondsOf(2880) + 0.25);
    EXPECT_GT(composer->playerParentTrans->LocalPosition().y, surface); // the character rises
    EXPECT_LT(planet->GetTransform()->Position().y, base.y);           // the planet sinks

    while (composer->UpcomingNoteNumber() < 4 && music->SongModifiedTime() < 3.0f) engine.RunFrame();
    ASSERT_EQ(composer->UpcomingNoteNumber(), 4);
    EXPECT_EQ(composer->PerfectCount() + composer->EarlyCount() + composer->LateCount(), 3);
    const Vector3 lowered = planet->GetTransform()->Position();
    const float length = Note(3).noteDistance - Note(2).noteDistance; // 2 units, as the chart's floats give it
    EXPECT_EQ(lowered.x, base.x);
    EXPECT_EQ(lowered.y, base.y - length);
    EXPECT_EQ(lowered.z, base.z);
    EXPECT_EQ(composer->HoldOnBasePos(), lowered);
    RunFor(0.5);
    EXPECT_EQ(planet->GetTransform()->Position().y, base.y - length); // the glide after the hold leaves it there
}

INSTANTIATE_TEST_SUITE_P(Holds, HoldTest,
                         ::testing::Values(HoldCase{"OnTime", 0.0, 0.0}, HoldCase{"EarlyThenLate", -0.06, 0.06},
                                           HoldCase{"LateThenEarly", 0.06, -0.06}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

TEST_F(PlayTest, APausedHoldStandsStill) {
    Track();
    Start({{1920, NoteEvent::ForcedElevUp}, {3840, NoteEvent::None}, {4800, NoteEvent::None}});
    ASSERT_NO_FATAL_FAILURE();
    PressAt(SecondsOf(1920));
    RunUntil(SecondsOf(1920) + 0.3);
    ASSERT_EQ(composer->UpcomingNoteNumber(), 2);
    music->PauseIfPlaying();
    engine.RunFrame();
    const Vector3 player = composer->playerParentTrans->LocalPosition();
    const Vector3 ground = planet->GetTransform()->Position();
    for (int i = 0; i < 30; ++i) engine.RunFrame();
    EXPECT_EQ(composer->playerParentTrans->LocalPosition(), player);
    EXPECT_EQ(planet->GetTransform()->Position(), ground);
}

} // namespace
