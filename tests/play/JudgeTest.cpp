#include "PlaceNote.h"
#include "PlayFixture.h"

using namespace playtest;

namespace {

const std::vector<int32_t> fourBeats = {1920, 2880, 3840, 4800};

TEST_F(PlayTest, PressesWhenTheNotesAreHeardArePerfectAndTheLastOneClearsTheStage) {
    Track();
    Start(Plain(fourBeats));
    ASSERT_NO_FATAL_FAILURE();
    for (int32_t t : fourBeats) PressAt(SecondsOf(t));
    // Just after the last press, before the marks leave with the success sequence.
    RunUntil(SecondsOf(4800) + 0.05);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(MarkOf(i), composer->perfectMesh) << i;
        EXPECT_TRUE(Note(i).Detection()->ActiveSelf()) << i;
        EXPECT_TRUE(Note(i).isStop) << i;
    }
    RunUntil(SecondsOf(4800) + 0.5);

    EXPECT_EQ(composer->PerfectCount(), 4);
    EXPECT_EQ(composer->EarlyCount() + composer->LateCount() + composer->TooEarlyCount() + composer->TooLateCount(), 0);
    EXPECT_EQ(InfoBoxCount(), "4");
    ASSERT_EQ(log.successCalls, 1);
    EXPECT_EQ(log.successCounts, (std::vector<int>{4, 0, 0, 0, 0}));
    EXPECT_EQ(composer->UpcomingNoteParams(), nullptr);
    EXPECT_EQ(composer->HeartCount(), 3);
    EXPECT_EQ(Character().TriggerCount(orbeat::StaticVariables::danceTrigger), 1);
    EXPECT_EQ(music->OnBeatImpulseEvent.Count(), 0u);
    EXPECT_EQ(Character().TriggerCount(orbeat::StaticVariables::hitTrigger) +
                  Character().TriggerCount(orbeat::StaticVariables::hit2Trigger),
              4);
}

TEST_F(PlayTest, NothingIsJudgedBeforeTheCountdownEnds) {
    Track();
    log.isStartCountEnd = false;
    Start(Plain({960, 1920}));
    ASSERT_NO_FATAL_FAILURE();
    PressAt(SecondsOf(960));
    RunUntil(SecondsOf(1920) + 0.5);
    EXPECT_EQ(composer->PerfectCount() + composer->TooLateCount() + composer->TooEarlyCount(), 0);
    EXPECT_EQ(composer->UpcomingNoteNumber(), 1);
    EXPECT_EQ(composer->HeartCount(), 3);
}

// A press in a chosen frame with the upcoming note placed by the probe so that the song distance stands
// exactly at a given place of the window.
struct EdgeCase {
    const char* name;
    PlayMode mode;
    // Which boundary: the note is placed so that d == x + sign × (the window of this kind).
    enum Window { Hit, Perfect, Original } window;
    float sign;
    // Nudges d to just beyond the boundary (away from the note) instead of exactly on it.
    bool beyond;
    bool press;
    int perfect, early, late, tooEarly, tooLate;
    bool consumed;
};

class WindowEdgeTest : public PlayTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(WindowEdgeTest, TheBoundariesFallWhereTheWindowsSay) {
    const EdgeCase c = GetParam();
    SetPlayMode(c.mode);
    Track();
    Start(Plain({7680, 9600}));
    ASSERT_NO_FATAL_FAILURE();
    constexpr int64_t pressFrame = 90;
    if (c.press) backend.Script().KeyAtFrame(pressFrame, engine::KeyCode::Space);
    probe->onFrame = [&] {
        if (engine::Time::FrameCount() != pressFrame) return;
        const float w = c.window == EdgeCase::Hit       ? composer->JudgementDistance()
                        : c.window == EdgeCase::Perfect ? composer->PerfectDistance()
                                                        : composer->OriginalJudgementDistance();
        Note(1).noteDistance = PlaceNote(music->SongModifiedDistance(), w, c.sign, c.beyond);
    };
    while (engine::Time::FrameCount() < pressFrame) engine.RunFrame();
    // Every miss of the Perfect-only mode ends the play; in the normal mode a heart covers it.
    const bool survives = c.mode == PlayMode::Normal || c.perfect == 1;
    EXPECT_EQ(music->IsPlaying(), survives);
    EXPECT_EQ(log.defeatCalls, survives ? 0 : 1);
    EXPECT_EQ(composer->PerfectCount(), c.perfect);
    EXPECT_EQ(composer->EarlyCount(), c.early);
    EXPECT_EQ(composer->LateCount(), c.late);
    EXPECT_EQ(composer->TooEarlyCount(), c.tooEarly);
    EXPECT_EQ(composer->TooLateCount(), c.tooLate);
    EXPECT_EQ(composer->UpcomingNoteNumber(), c.consumed ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, WindowEdgeTest,
    ::testing::Values(
        // A press exactly at the front edge of the hit window is a hit, just before it is Too Early.
        EdgeCase{"FrontEdgeIsEarly", PlayMode::Normal, EdgeCase::Hit, -1, false, true, 0, 1, 0, 0, 0, true},
        EdgeCase{"BeforeFrontEdgeIsTooEarly", PlayMode::Normal, EdgeCase::Hit, -1, true, true, 0, 0, 0, 1, 0, false},
        // Both edges of the Perfect window are Perfect; just past them Early or Late.
        EdgeCase{"PerfectFrontEdge", PlayMode::Normal, EdgeCase::Perfect, -1, false, true, 1, 0, 0, 0, 0, true},
        EdgeCase{"PerfectBackEdge", PlayMode::Normal, EdgeCase::Perfect, 1, false, true, 1, 0, 0, 0, 0, true},
        EdgeCase{"BeforePerfectIsEarly", PlayMode::Normal, EdgeCase::Perfect, -1, true, true, 0, 1, 0, 0, 0, true},
        EdgeCase{"AfterPerfectIsLate", PlayMode::Normal, EdgeCase::Perfect, 1, true, true, 0, 0, 1, 0, 0, true},
        // A note exactly at the back edge has not yet passed; just beyond it is Too Late.
        EdgeCase{"BackEdgeIsNotYetTooLate", PlayMode::Normal, EdgeCase::Hit, 1, false, false, 0, 0, 0, 0, 0, false},
        EdgeCase{"BeyondBackEdgeIsTooLate", PlayMode::Normal, EdgeCase::Hit, 1, true, false, 0, 0, 0, 0, 1, true},
        EdgeCase{"BackEdgePressIsLate", PlayMode::Normal, EdgeCase::Hit, 1, false, true, 0, 0, 1, 0, 0, true},
        // Perfect only: inside the whole window but before the Perfect window counts Early and is not consumed.
        EdgeCase{"PerfectOnlyFrontEdgeOfWholeWindow", PlayMode::Star5, EdgeCase::Original, -1, false, true, 0, 1, 0, 0, 0,
                 false},
        EdgeCase{"PerfectOnlyBeforeWholeWindow", PlayMode::Star5, EdgeCase::Original, -1, true, true, 0, 0, 0, 1, 0, false},
        EdgeCase{"PerfectOnlyBeyondWindowIsLate", PlayMode::Star5, EdgeCase::Perfect, 1, true, false, 0, 0, 1, 0, 0, false},
        EdgeCase{"PerfectOnlyEdgeIsPerfect", PlayMode::Star5, EdgeCase::Perfect, -1, false, true, 1, 0, 0, 0, 0, true}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

struct SpeedCase {
    int speed;
    float songSeconds; // expected half window in song seconds, for a tuned half window of 0.1 s
};

class HitWindowTest : public PlayTest, public ::testing::WithParamInterface<SpeedCase> {};

// Above normal speed the window widens with the pitch so that it stays 0.1 s of real time; at or below
// normal speed it stays 0.1 song seconds (longer in real time).
TEST_P(HitWindowTest, FollowsTheSongSpeed) {
    Track();
    Start(Plain({1920, 3840}), GetParam().speed);
    ASSERT_NO_FATAL_FAILURE();
    EXPECT_FLOAT_EQ(composer->JudgementDistance(), GetParam().songSeconds * 4.0f);
    EXPECT_FLOAT_EQ(composer->PerfectDistance(), GetParam().songSeconds * 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, HitWindowTest,
                         ::testing::Values(SpeedCase{15, 0.15f}, SpeedCase{5, 0.1f}, SpeedCase{10, 0.1f}));

TEST_F(PlayTest, TwoPressesInOneFrameTakeTheNoteAndThenMissTheNextOne) {
    Track();
    Start(Plain({1920, 7680}));
    ASSERT_NO_FATAL_FAILURE();
    PressAt(SecondsOf(1920));
    PressAt(SecondsOf(1920));
    RunUntil(SecondsOf(1920) + 0.1);
    EXPECT_EQ(composer->PerfectCount(), 1);
    EXPECT_EQ(composer->TooEarlyCount(), 1);
    EXPECT_EQ(composer->HeartCount(), 2);
    EXPECT_EQ(composer->UpcomingNoteNumber(), 2);
    EXPECT_EQ(MarkOf(2), composer->tooEarlyMesh);
    EXPECT_TRUE(Note(2).Detection()->ActiveSelf());
    EXPECT_FALSE(Note(2).isStop);
    EXPECT_EQ(HeartMeshOf(2), composer->emptyHeart);
    EXPECT_EQ(backend.VirtualAudio().OneShots().size(), 1u); // the wrong-press sound
}

TEST_F(PlayTest, ANotePassingInThePressFrameIsTooLateAndThePressTakesTheNextNote) {
    Track();
    Start(Plain({7680, 9600, 11520}));
    ASSERT_NO_FATAL_FAILURE();
    constexpr int64_t pressFrame = 80;
    backend.Script().KeyAtFrame(pressFrame, engine::KeyCode::Space);
    probe->onFrame = [&] {
        if (engine::Time::FrameCount() != pressFrame) return;
        const float d = music->SongModifiedDistance();
        Note(1).noteDistance = d - composer->JudgementDistance() - 0.05f;
        Note(2).noteDistance = d;
    };
    while (engine::Time::FrameCount() < pressFrame) engine.RunFrame();
    EXPECT_EQ(composer->TooLateCount(), 1);
    EXPECT_EQ(composer->PerfectCount(), 1);
    EXPECT_EQ(composer->UpcomingNoteNumber(), 3);
    EXPECT_EQ(MarkOf(1), composer->tooLateMesh);
    EXPECT_EQ(MarkOf(2), composer->perfectMesh);
    EXPECT_EQ(composer->HeartCount(), 2);
}

TEST_F(PlayTest, InvincibilityIgnoresEarlyPressesButNotANotePassingBy) {
    Track();
    // Note 1 passes its window at 0.9 s, inside the half second after the first miss at 0.5 s.
    Start(Plain({1536, 9600}));
    ASSERT_NO_FATAL_FAILURE();
    PressAt(0.5);
    PressAt(0.6);
    PressAt(1.2); // within half a second of the Too Late: ignored
    PressAt(1.6); // afterwards: Too Early again
    RunUntil(0.55);
    EXPECT_EQ(composer->TooEarlyCount(), 1);
    EXPECT_TRUE(composer->IsInvincible());
    RunUntil(0.7);
    EXPECT_EQ(composer->TooEarlyCount(), 1);
    EXPECT_EQ(composer->HeartCount(), 2);
    RunUntil(0.95);
    EXPECT_EQ(composer->TooLateCount(), 1);
    EXPECT_EQ(composer->HeartCount(), 1);
    RunUntil(1.25);
    EXPECT_TRUE(composer->IsInvincible()); // restarted by the Too Late
    EXPECT_EQ(composer->TooEarlyCount(), 1);
    RunUntil(1.65);
    EXPECT_EQ(composer->TooEarlyCount(), 2);
    EXPECT_EQ(composer->HeartCount(), 0);
    EXPECT_EQ(Character().TriggerCount(orbeat::StaticVariables::missTrigger), 3);
}

TEST_F(PlayTest, TheFourthUncoveredMissLosesThePlay) {
    Track();
    Start(Plain({1920, 3840, 5760, 7680, 9600}));
    ASSERT_NO_FATAL_FAILURE();
    const int emptied[] = {2, 1, 0};
    for (int miss = 0; miss < 3; ++miss) {
        RunUntil(SecondsOf(1920 * (miss + 1)) + 0.2);
        EXPECT_EQ(composer->HeartCount(), 2 - miss);
        EXPECT_EQ(HeartMeshOf(emptied[miss]), composer->emptyHeart) << miss;
        for (int other = 0; other < emptied[miss]; ++other) EXPECT_EQ(HeartMeshOf(other), composer->filledHeart);
        EXPECT_TRUE(music->IsPlaying());
    }
    RunUntil(SecondsOf(7680) + 0.2);
    EXPECT_EQ(composer->HeartCount(), -1);
    EXPECT_FALSE(music->IsPlaying());
    ASSERT_EQ(log.defeatCalls, 1);
    EXPECT_EQ(log.defeatCounts, (std::vector<int>{0, 0, 4, 0}));
    EXPECT_EQ(composer->UpcomingNoteNumber(), 4); // the losing note is not consumed
    EXPECT_FALSE(Note(4).isStop);
    EXPECT_TRUE(Note(4).Detection()->ActiveSelf());
    EXPECT_EQ(Character().TriggerCount(orbeat::StaticVariables::dieTrigger), 1);
    EXPECT_EQ(backend.VirtualAudio().OneShots().size(), 4u);
    RunFor(1.0);
    EXPECT_EQ(composer->TooLateCount(), 4); // nothing more is judged
}

TEST_F(PlayTest, AutoPlayTakesEveryNotePerfectOnePerFrameAndNeverMisses) {
    Track();
    info->SetIsAutoPlay(true);
    // Three notes within one frame, then the rest.
    Start(Plain({1920, 1940, 1960, 2880, 3840}));
    ASSERT_NO_FATAL_FAILURE();
    PressAt(0.3);
    RunUntil(SecondsOf(3840) + 0.5);
    EXPECT_EQ(composer->PerfectCount(), 5);
    EXPECT_EQ(composer->TooEarlyCount() + composer->TooLateCount(), 0);
    EXPECT_EQ(composer->HeartCount(), 3);
    ASSERT_EQ(composer->UpcomingNoteNumber(), 6);
    for (size_t i = 1; i < queueByFrame.size(); ++i)
        EXPECT_LE(queueByFrame[i] - queueByFrame[i - 1], 1) << "frame " << i;
    ASSERT_EQ(log.successCalls, 1);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(MarkOf(i), nullptr) << "auto-play shows no judgement mesh";
}

TEST_F(PlayTest, PerfectOnlyModeHasNoHeartsAndEndsOnTheFirstMiss) {
    SetPlayMode(PlayMode::Star5);
    Track();
    Start(Plain({1920, 3840, 5760}));
    ASSERT_NO_FATAL_FAILURE();
    EXPECT_FLOAT_EQ(composer->JudgementDistance(), composer->PerfectDistance());
    EXPECT_FLOAT_EQ(composer->OriginalJudgementDistance(), 0.4f);
    EXPECT_EQ(composer->HeartCount(), 0);
    EXPECT_FALSE(composer->heartsParentObj->ActiveSelf());
    PressAt(SecondsOf(1920));
    PressAt(SecondsOf(3840) - 0.075); // 0.3 units early: outside Perfect, inside the whole window
    RunUntil(SecondsOf(3840));
    EXPECT_EQ(composer->PerfectCount(), 1);
    EXPECT_EQ(composer->EarlyCount(), 1);
    EXPECT_EQ(composer->UpcomingNoteNumber(), 2);
    EXPECT_FALSE(music->IsPlaying());
    ASSERT_EQ(log.defeatCalls, 1);
    EXPECT_EQ(log.defeatCounts, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(MarkOf(2), composer->earlyMesh);
}

TEST_F(PlayTest, ARetryOutOfThePerfectOnlyModeGivesTheWholeWindowBack) {
    SetPlayMode(PlayMode::Star5);
    Track();
    Start(Plain({1920, 3840}));
    ASSERT_NO_FATAL_FAILURE();
    engine.RunFrame();
    ASSERT_FLOAT_EQ(composer->JudgementDistance(), composer->PerfectDistance());
    SetPlayMode(PlayMode::Normal);
    midi->pathSettings.playMode = PlayMode::Normal;
    midi->ResetToReadyState();
    music->ResetToReadyState();
    composer->ResetToReadyState();
    EXPECT_FLOAT_EQ(composer->JudgementDistance(), composer->OriginalJudgementDistance());
    EXPECT_EQ(composer->HeartCount(), 3);
    EXPECT_TRUE(composer->heartsParentObj->ActiveSelf());
}

TEST_F(PlayTest, FourStarModeHasNoHeartsAndEndsOnTheFirstMiss) {
    SetPlayMode(PlayMode::Star4);
    Track();
    Start(Plain({1920, 3840}));
    ASSERT_NO_FATAL_FAILURE();
    EXPECT_EQ(composer->HeartCount(), 0);
    EXPECT_FALSE(composer->heartsParentObj->ActiveSelf());
    RunUntil(SecondsOf(1920) + 0.2);
    EXPECT_EQ(composer->TooLateCount(), 1);
    EXPECT_EQ(log.defeatCalls, 1);
}

} // namespace
