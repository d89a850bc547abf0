#include "MusicFixture.h"

using namespace musictest;
using orbeat::MusicManager;
using orbeat::TrackType;

namespace {

class SongEndTest : public MusicTest {
protected:
    // Runs frames until the song's player stops; returns the frame in which it stopped.
    int64_t RunToTheSongsEnd() {
        for (int i = 0; i < 100000 && player->IsPlaying(); ++i) Frames(1);
        return engine::Time::FrameCount();
    }
};

} // namespace

// Without a play in progress (latency and ending scenes) the end of the audio finishes the clock in the
// first frame in which the player has stopped: song time becomes the clip's length and the event comes once.
TEST_F(SongEndTest, WithoutAPlayTheClockFinishesOnceAtTheSongsLength) {
    Load(10, 3.0, TrackType::Latency);
    music->Play();
    const int64_t stopped = RunToTheSongsEnd();
    EXPECT_EQ(finishFrames, std::vector<int64_t>{stopped});
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->SongModifiedTime(), 3.0f);
    EXPECT_FLOAT_EQ(music->SongModifiedDistance(), 3.0f * speedFactor);
    EXPECT_EQ(music->DeltaSongTime(), 0.0f);
    Frames(30);
    EXPECT_EQ(finishFrames.size(), 1u);
    EXPECT_FLOAT_EQ(music->SongModifiedTime(), 3.0f);
}

// A play flow that reports no play in progress (its play is finished) is treated like no play flow at all.
TEST_F(SongEndTest, AFinishedPlayLetsTheSongFinishTheClock) {
    MusicManager::isPlayInProgress = [] { return false; };
    Load(10, 2.0);
    music->Play();
    const int64_t stopped = RunToTheSongsEnd();
    EXPECT_EQ(finishFrames, std::vector<int64_t>{stopped});
}

// During a play the clock runs on frame time after the audio has ended, with neither impulses nor the
// finish event, until the play is over; then it finishes without going back.
TEST_F(SongEndTest, DuringAPlayTheClockRunsOnAfterTheAudioUntilThePlayEnds) {
    bool inPlay = true;
    MusicManager::isPlayInProgress = [&] { return inPlay; };
    Load(15, 2.0);
    music->Play();
    RunToTheSongsEnd();
    const size_t impulses = impulseFrames.size();
    float before = music->SongModifiedTime();
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        EXPECT_TRUE(music->IsPlaying());
        EXPECT_NEAR(music->DeltaSongTime(), 1.5f / 60, 1e-5);
        EXPECT_NEAR(music->SongModifiedTime(), before + 1.5f / 60, 1e-5);
        EXPECT_NEAR(music->DeltaSongDistance(), speedFactor * 1.5f / 60, 1e-4);
        EXPECT_NEAR(music->SongModifiedDistance(), speedFactor * music->SongModifiedTime(), 1e-4);
        before = music->SongModifiedTime();
    }
    EXPECT_GT(music->SongModifiedTime(), 4.0f);
    EXPECT_EQ(impulseFrames.size(), impulses);
    EXPECT_TRUE(finishFrames.empty());

    inPlay = false;
    Frames(1);
    EXPECT_EQ(finishFrames.size(), 1u);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->SongModifiedTime(), before);
}

// The ending scene restarts its song from the finish event: the clock starts over from 0 and beat 0.
TEST_F(SongEndTest, RestartFromTheFinishEventStartsOverFromBeatZero) {
    int restarts = 0;
    music->OnMusicFinishedEvent.Add([&] {
        ++restarts;
        music->ResetToReadyState();
        music->Play();
    });
    Load(10, 1.2, TrackType::Latency);
    music->Play();
    for (int i = 0; i < 1000 && restarts == 0; ++i) Frames(1);
    ASSERT_EQ(restarts, 1);
    const size_t firstRound = impulseFrames.size();
    EXPECT_EQ(firstRound, 3u) << "beats at 0, 0.5 and 1.0 s";
    Frames(2);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_LT(music->SongModifiedTime(), 0.1f);
    EXPECT_EQ(impulseFrames.size(), firstRound + 1) << "beat 0 of the second round";
}
