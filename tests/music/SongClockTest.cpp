#include "MusicFixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

using namespace musictest;
using orbeat::TrackType;

namespace {

class SongClockTest : public MusicTest {};

} // namespace

// One frame per row at pitch 1.5 (0.025 song seconds of scaled time per frame): the reported position
// stands still, moves but stays behind the clock, or jumps ahead of it.
TEST_F(SongClockTest, SongTimeRunsOnWhileThePositionStandsStillSlowsWhileBehindAndAdoptsItWhenAhead) {
    struct Row {
        int reportedSteps;
        float songTime;
        const char* what;
    };
    const float dt = 1.5f / 60.0f;
    const float s = static_cast<float>(reportStep);
    const Row rows[] = {
        {0, dt, "position still at 0: frame time"},
        {0, 2 * dt, "still at 0 again: frame time"},
        {1, 2 * dt + 0.9f * dt, "moved but behind the clock: 90 % of frame time"},
        {1, 2 * dt + 1.8f * dt, "same position, still newer than the one last adopted: 90 % again"},
        {5, 5 * s, "ahead of the clock: adopted"},
        {5, 5 * s + dt, "still at the adopted position: frame time"},
        {5, 5 * s + 2 * dt, "still: frame time"},
        {6, 5 * s + 2.9f * dt, "moved, behind: 90 %"},
        {9, 9 * s, "ahead: adopted"},
    };
    Load(15);
    ASSERT_FLOAT_EQ(engine::Time::TimeScale(), 1.5f);
    int row = 0;
    script->position = [&](int64_t) { return ReportedSteps(rows[row].reportedSteps); };
    music->Play();
    float before = 0.0f;
    for (row = 0; row < static_cast<int>(std::size(rows)); ++row) {
        Frames(1);
        SCOPED_TRACE(rows[row].what);
        EXPECT_NEAR(music->SongModifiedTime(), rows[row].songTime, 1e-5);
        EXPECT_NEAR(music->DeltaSongTime(), rows[row].songTime - before, 1e-5);
        EXPECT_NEAR(music->SongModifiedDistance(), speedFactor * rows[row].songTime, 1e-4);
        EXPECT_NEAR(music->DeltaSongDistance(), speedFactor * (rows[row].songTime - before), 1e-4);
        before = music->SongModifiedTime();
    }
}

// Playing freely on the virtual device, at every pitch and under steady and jittery frames, song time never
// goes back and stays within a few hundredths of a second of the true audio position.
TEST_F(SongClockTest, SongTimeNeverDecreasesAndTracksTheTrueAudioPosition) {
    struct Case {
        int songSpeed;
        const char* frames;
        std::function<float(int64_t)> frameTime;
    };
    std::mt19937 random(7);
    std::map<int64_t, float> jitter;
    auto jittery = [&](int64_t frame) {
        if (!jitter.count(frame)) jitter[frame] = std::uniform_real_distribution<float>(1.0f / 144, 1.0f / 25)(random);
        return jitter[frame];
    };
    const Case cases[] = {
        {10, "60 per second", [](int64_t) { return 1.0f / 60; }},
        {5, "30 per second", [](int64_t) { return 1.0f / 30; }},
        {30, "144 per second", [](int64_t) { return 1.0f / 144; }},
        {15, "jittery", jittery},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("song speed ") + std::to_string(c.songSpeed) + ", " + c.frames);
        music->ResetToReadyState();
        Load(c.songSpeed, 30.0);
        backend.SetFrameTimeFunction(c.frameTime);
        const int64_t firstFrame = engine::Time::FrameCount() + 1;
        music->Play();
        const float pitch = c.songSpeed * 0.1f;
        double truth = 0.0;
        float before = 0.0f;
        float worst = 0.0f;
        for (int64_t frame = firstFrame; truth < 20.0; ++frame) {
            Frames(1);
            truth += static_cast<double>(c.frameTime(frame)) * pitch;
            ASSERT_GE(music->SongModifiedTime(), before);
            before = music->SongModifiedTime();
            worst = std::max(worst, static_cast<float>(std::abs(music->SongModifiedTime() - truth)));
        }
        EXPECT_LT(worst, 0.05f);
    }
}

// A frame of 1.2 real seconds carries the song over three beats: one impulse in that frame, the others
// one per frame after it.
TEST_F(SongClockTest, BeatsInsideOneLongFrameComeOnePerFrame) {
    backend.SetFrameTimeFunction([](int64_t frame) { return frame == 50 ? 1.2f : 1.0f / 60; });
    Load();
    music->Play();
    Frames(49);
    ASSERT_EQ(impulseFrames.size(), 2u) << "beats at 0 and 0.5 s";
    Frames(3);
    EXPECT_EQ(impulseFrames, (std::vector<int64_t>{impulseFrames[0], impulseFrames[1], 50, 51, 52}));
    Frames(60);
    for (size_t i = 1; i < impulseFrames.size(); ++i) EXPECT_LT(impulseFrames[i - 1], impulseFrames[i]);
    EXPECT_EQ(impulseFrames.size(), static_cast<size_t>(std::floor(music->SongModifiedTime() / quarterSecond)) + 1);
}

// With steady frames each impulse comes in the frame nearest to its beat as heard (beat k at k quarter notes
// plus the latency), within half a frame of it: the half-frame look-ahead on a song time that is the heard
// position, where a look-ahead that is missing or of the wrong sign would be half a frame or more late.
// Beat 0 comes in the first frames of the song.
TEST_F(SongClockTest, ImpulsesComeInTheFramesNearestToTheirBeats) {
    struct Case {
        int songSpeed;
        float latency;
        float frameTime;
    };
    const Case cases[] = {{10, 0.0f, 1.0f / 60}, {10, 0.12f, 1.0f / 60}, {15, 0.2f, 1.0f / 30},
                          {30, 0.05f, 1.0f / 144}, {5, 0.3f, 1.0f / 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE("song speed " + std::to_string(c.songSpeed) + ", latency " + std::to_string(c.latency) +
                     ", frame " + std::to_string(c.frameTime));
        music->ResetToReadyState();
        impulseFrames.clear();
        Load(c.songSpeed, 20.0, TrackType::Stage, c.latency);
        backend.SetFrameTime(c.frameTime);
        std::map<int64_t, float> songTimes;
        const int64_t firstFrame = engine::Time::FrameCount() + 1;
        music->Play();
        while (music->SongModifiedTime() < 15.0f) {
            Frames(1);
            songTimes[engine::Time::FrameCount()] = music->SongModifiedTime();
        }
        ASSERT_GE(impulseFrames.size(), 30u);
        if (c.latency == 0.0f) {
            EXPECT_EQ(impulseFrames[0], firstFrame);
        }
        const float frame = c.frameTime * c.songSpeed * 0.1f;
        double sum = 0.0;
        float worst = 0.0f;
        for (size_t k = 1; k < impulseFrames.size(); ++k) {
            const float error = songTimes[impulseFrames[k]] - (static_cast<float>(k) * quarterSecond + c.latency);
            sum += error;
            worst = std::max(worst, std::abs(error));
        }
        EXPECT_LT(std::abs(sum / static_cast<double>(impulseFrames.size() - 1)), 0.5 * frame) << "mean error";
        EXPECT_LE(worst, 0.5f * frame + 1e-4f) << "an impulse outside the frame nearest to its beat";
    }
}
