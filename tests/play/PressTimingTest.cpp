#include "PlaceNote.h"
#include "PlayFixture.h"

#include "core/InputManager.h"

#include <cmath>
#include <string>

using namespace playtest;

namespace {

// Plays at 30, 60 and 144 frames a second.
class PressTimingTest : public PlayTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override { backend.SetFrameTime(1.0f / GetParam()); }
    float FrameSeconds() const { return 1.0f / GetParam(); }
};

std::string RateName(const ::testing::TestParamInfo<float>& info) {
    return std::to_string(static_cast<int>(info.param)) + "fps";
}

// Presses made between frames are judged at the moment they were made, not at the frame that reads them:
// the same play gives the same judgements at every frame rate, including a press in the last few
// milliseconds of its window that a slow frame reads only after the window has closed.
TEST_P(PressTimingTest, PressesBetweenFramesAreJudgedAtTheirOwnMoment) {
    Track();
    Start(Plain({1920, 3840, 5760, 7680, 9600, 11520}));
    ASSERT_NO_FATAL_FAILURE();
    // Song seconds from each note; the half window is 0.1 s, the Perfect half window 0.05 s.
    const double offsets[] = {-0.07, -0.03, 0.0, 0.04, 0.07, 0.095};
    for (int i = 0; i < 6; ++i) PressAt(SecondsOf(1920 * (i + 1)) + offsets[i]);
    RunUntil(SecondsOf(11520) + 0.5);
    EXPECT_EQ(composer->EarlyCount(), 1);
    EXPECT_EQ(composer->PerfectCount(), 3);
    EXPECT_EQ(composer->LateCount(), 2);
    EXPECT_EQ(composer->TooEarlyCount(), 0);
    EXPECT_EQ(composer->TooLateCount(), 0);
    EXPECT_EQ(composer->HeartCount(), 3);
    const std::shared_ptr<engine::Mesh> marks[] = {composer->earlyMesh,   composer->perfectMesh, composer->perfectMesh,
                                                   composer->perfectMesh, composer->lateMesh,    composer->lateMesh};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(MarkOf(i + 1), marks[i]) << "note " << i + 1;
    EXPECT_EQ(log.successCalls, 1);
}

// A press whose own song distance lies exactly on a window's edge, made seven tenths of a frame before the
// frame that reads it: each edge falls as the judge's rules say, at every frame rate.
struct PressEdge {
    const char* name;
    bool perfectWindow; // the Perfect window's edge, else the hit window's
    float sign;         // -1: the front edge (before the note), +1: the back edge
    bool beyond;        // just past the edge, away from the note
    int perfect, early, late, tooEarly, tooLate;
    int upcoming; // the note upcoming afterwards
};

class PressEdgeTest : public PlayTest, public ::testing::WithParamInterface<std::tuple<PressEdge, float>> {};

TEST_P(PressEdgeTest, AnEdgeAtThePressesOwnMomentFallsAsTheWindowsSay) {
    const auto& [c, fps] = GetParam();
    const float frame = 1.0f / fps;
    backend.SetFrameTime(frame);
    Track();
    Start(Plain({7680, 9600}));
    ASSERT_NO_FATAL_FAILURE();
    // The scene clock counts from the end of the first frame; the press comes 0.7 frame before frame 90.
    constexpr int pressFrame = 90;
    backend.Script().KeyAtSceneTime((pressFrame - 1.7) * frame, engine::KeyCode::Space);
    float frameDistance = 0.0f, pressDistance = 0.0f;
    probe->onFrame = [&] {
        const std::vector<double> ages = orbeat::InputManager::PressAges();
        if (ages.empty()) return;
        ASSERT_EQ(engine::Time::FrameCount(), pressFrame);
        EXPECT_NEAR(ages.front(), 0.7 * frame, 1e-6);
        frameDistance = music->SongModifiedDistance();
        pressDistance = music->SongDistanceAgo(ages.front());
        const float w = c.perfectWindow ? composer->PerfectDistance() : composer->JudgementDistance();
        Note(1).noteDistance = PlaceNote(pressDistance, w, c.sign, c.beyond);
    };
    while (engine::Time::FrameCount() < pressFrame) engine.RunFrame();
    EXPECT_GT(frameDistance, pressDistance);
    if (!c.perfectWindow && c.sign > 0.0f) {
        EXPECT_GT(frameDistance, Note(1).noteDistance + composer->JudgementDistance())
            << "the frame that reads the press comes after the window has closed";
    }
    EXPECT_EQ(composer->PerfectCount(), c.perfect);
    EXPECT_EQ(composer->EarlyCount(), c.early);
    EXPECT_EQ(composer->LateCount(), c.late);
    EXPECT_EQ(composer->TooEarlyCount(), c.tooEarly);
    EXPECT_EQ(composer->TooLateCount(), c.tooLate);
    EXPECT_EQ(composer->UpcomingNoteNumber(), c.upcoming);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PressEdgeTest,
    ::testing::Combine(
        ::testing::Values(PressEdge{"FrontEdgeIsEarly", false, -1, false, 0, 1, 0, 0, 0, 2},
                          PressEdge{"BeforeFrontEdgeIsTooEarly", false, -1, true, 0, 0, 0, 1, 0, 1},
                          PressEdge{"PerfectFrontEdge", true, -1, false, 1, 0, 0, 0, 0, 2},
                          PressEdge{"PerfectBackEdge", true, 1, false, 1, 0, 0, 0, 0, 2},
                          PressEdge{"BeforePerfectIsEarly", true, -1, true, 0, 1, 0, 0, 0, 2},
                          PressEdge{"AfterPerfectIsLate", true, 1, true, 0, 0, 1, 0, 0, 2},
                          // The note is still in its window at the press, though not at the frame.
                          PressEdge{"BackEdgeIsLate", false, 1, false, 0, 0, 1, 0, 0, 2},
                          // Past it at the press: Too Late first; the press, early for the next note, falls
                          // in the invincibility after that miss and is ignored.
                          PressEdge{"BeyondBackEdgeIsTooLate", false, 1, true, 0, 0, 0, 0, 1, 2}),
        ::testing::Values(30.0f, 60.0f, 144.0f)),
    [](const ::testing::TestParamInfo<std::tuple<PressEdge, float>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(static_cast<int>(std::get<1>(info.param))) +
               "fps";
    });

// Presses read at the frame's own moment (by frame number) are judged at the frame's song distance, as a
// judge that reads one song distance per frame would: the probe notes the distance of each press frame and
// the upcoming note, and the judgement follows from them alone.
TEST_P(PressTimingTest, PressesAtTheFramesMomentAreJudgedAtTheFramesDistance) {
    Track();
    Start(Plain({1920, 3840, 5760, 7680}));
    ASSERT_NO_FATAL_FAILURE();
    // A frame near each note: 80, 30 and 10 ms early, and 60 ms late, in frames of this rate.
    const double offsets[] = {-0.08, -0.03, -0.01, 0.06};
    std::vector<int64_t> frames;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(static_cast<int64_t>(std::lround((SecondsOf(1920 * (i + 1)) + offsets[i]) / FrameSeconds())));
        backend.Script().KeyAtFrame(frames.back(), engine::KeyCode::Space);
    }
    int early = 0, perfect = 0, late = 0;
    probe->onFrame = [&] {
        if (orbeat::InputManager::PressAges() != std::vector<double>{0.0}) return;
        const float d = music->SongModifiedDistance();
        EXPECT_EQ(music->SongDistanceAgo(0.0), d);
        const float x = composer->UpcomingNoteParams()->noteDistance;
        ASSERT_GE(d, x - composer->JudgementDistance());
        ASSERT_LE(d, x + composer->JudgementDistance());
        if (d < x - composer->PerfectDistance()) ++early;
        else if (d > x + composer->PerfectDistance()) ++late;
        else ++perfect;
    };
    RunUntil(SecondsOf(7680) + 0.5);
    ASSERT_EQ(early + perfect + late, 4);
    EXPECT_EQ(composer->EarlyCount(), early);
    EXPECT_EQ(composer->PerfectCount(), perfect);
    EXPECT_EQ(composer->LateCount(), late);
    EXPECT_EQ(composer->TooEarlyCount() + composer->TooLateCount(), 0);
}

// Auto-play takes every note Perfect in the frame nearest to the moment it is heard.
TEST_P(PressTimingTest, AutoPlayTakesEveryNotePerfectInTheFrameNearestToIt) {
    Track();
    info->SetIsAutoPlay(true);
    const std::vector<int32_t> ticks = {1920, 2400, 2880, 3360, 3840, 4320, 4800, 5280, 5760, 7000, 8111};
    Start(Plain(ticks));
    ASSERT_NO_FATAL_FAILURE();
    std::vector<double> takenAt; // the song time of the frame that took each note
    int lastQueue = composer->UpcomingNoteNumber();
    judged->onFrame = [&] {
        queueByFrame.push_back(composer->UpcomingNoteNumber());
        for (; lastQueue < composer->UpcomingNoteNumber(); ++lastQueue) takenAt.push_back(music->SongModifiedTime());
    };
    RunUntil(SecondsOf(ticks.back()) + 0.5);
    EXPECT_EQ(composer->PerfectCount(), static_cast<int>(ticks.size()));
    EXPECT_EQ(composer->TooEarlyCount() + composer->TooLateCount() + composer->EarlyCount() + composer->LateCount(), 0);
    ASSERT_EQ(takenAt.size(), ticks.size());
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_LE(std::abs(takenAt[i] - SecondsOf(ticks[i])), 0.5 * FrameSeconds() + 1e-4) << "note " << i + 1;
}

// A key held down over several notes is one press: the first note is taken, the others pass by Too Late;
// the key's repeats are no presses.
TEST_P(PressTimingTest, AHeldKeyIsOnePress) {
    Track();
    Start(Plain({1920, 2880, 3840}));
    ASSERT_NO_FATAL_FAILURE();
    // Song time runs with real time from the first frame; scene time from its end.
    backend.Script().KeyHoldAtSceneTime(SecondsOf(1920) - 0.01 - FrameSeconds(), 1.6, engine::KeyCode::Space);
    RunUntil(SecondsOf(3840) + 0.5);
    EXPECT_EQ(composer->PerfectCount(), 1);
    EXPECT_EQ(composer->TooLateCount(), 2);
    EXPECT_EQ(composer->TooEarlyCount() + composer->EarlyCount() + composer->LateCount(), 0);
    EXPECT_EQ(composer->HeartCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, PressTimingTest, ::testing::Values(30.0f, 60.0f, 144.0f), RateName);

} // namespace
