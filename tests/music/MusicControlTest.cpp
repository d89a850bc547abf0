#include "MusicFixture.h"

#include <algorithm>

using namespace musictest;
using orbeat::MusicManager;
using orbeat::TrackType;

namespace {

class MusicControlTest : public MusicTest {};

} // namespace

TEST_F(MusicControlTest, PauseHoldsClockSongAndImpulsesUntilResumed) {
    Load(15);
    music->Play();
    Frames(40);
    const float songTime = music->SongModifiedTime();
    const float position = player->Time();
    const size_t impulses = impulseFrames.size();

    music->PauseIfPlaying();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(music->IsPaused());
    EXPECT_FALSE(music->IsPlaying());
    Frames(120);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->Time(), position);
    EXPECT_FLOAT_EQ(music->SongModifiedTime(), songTime);
    EXPECT_EQ(music->DeltaSongTime(), 0.0f);
    EXPECT_EQ(impulseFrames.size(), impulses);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.0f);

    music->UnpauseIfPaused();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.5f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(music->IsPaused());
    Frames(1);
    EXPECT_TRUE(player->IsPlaying());
    // The clock goes on from where it stood, not from where real time has got to.
    EXPECT_GT(music->SongModifiedTime(), songTime);
    EXPECT_LT(music->SongModifiedTime(), songTime + 0.05f);
    Frames(40);
    EXPECT_GT(impulseFrames.size(), impulses);
}

// Without a pause before it, resuming only puts the time scale back; a pause of a clock that is not running
// only sets the time scale to 0.
TEST_F(MusicControlTest, ResumeWithoutPauseOnlyRestoresTheTimeScale) {
    Load(20);
    music->PauseIfPlaying();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(music->IsPaused());
    music->UnpauseIfPaused();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2.0f);
    Frames(10);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(music->SongModifiedTime(), 0.0f);
    EXPECT_TRUE(impulseFrames.empty());

    music->Play();
    Frames(10);
    const float songTime = music->SongModifiedTime();
    music->UnpauseIfPaused();
    EXPECT_TRUE(music->IsPlaying());
    Frames(1);
    EXPECT_GT(music->SongModifiedTime(), songTime);
}

// The song's steps read 0 whenever the clock is not running, however it stopped, also while the song is
// still heard fading out; the song time itself stays where it was.
TEST_F(MusicControlTest, StepsReadZeroWhileNotPlaying) {
    struct Case {
        const char* how;
        std::function<void(MusicManager&)> stop;
    };
    const Case cases[] = {
        {"Stop", [](MusicManager& m) { m.Stop(); }},
        {"PauseIfPlaying", [](MusicManager& m) { m.PauseIfPlaying(); }},
        {"SmoothStop", [](MusicManager& m) { m.SmoothStop(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        music->ResetToReadyState();
        Load(10);
        music->Play();
        Frames(30);
        ASSERT_GT(music->DeltaSongTime(), 0.0f);
        ASSERT_GT(music->DeltaSongDistance(), 0.0f);
        const float songTime = music->SongModifiedTime();
        c.stop(*music);
        for (int frame = 0; frame < 10; ++frame) {
            EXPECT_EQ(music->DeltaSongTime(), 0.0f);
            EXPECT_EQ(music->DeltaSongDistance(), 0.0f);
            EXPECT_EQ(music->SongModifiedTime(), songTime);
            Frames(1);
        }
        if (std::string(c.how) == "SmoothStop") {
            EXPECT_TRUE(player->IsPlaying()) << "still fading out";
        }
        music->UnpauseIfPaused();
    }
}

// The fade runs on real time whatever the pitch, from the volume the song plays at, and leaves the player
// at the music volume setting, which the retried song plays at.
TEST_F(MusicControlTest, FadeStartsAndEndsAtTheMusicVolumeSetting) {
    SetMusicVolumeSetting(5);
    Load(30);
    EXPECT_FLOAT_EQ(player->Volume(), 0.5f);
    music->Play();
    Frames(20);
    music->SmoothStop();
    EXPECT_NEAR(player->Volume(), 0.5f * (1.0f - 2.0f / 60), 1e-5) << "the fade begins in the frame of the call";
    float loudest = player->Volume();
    int fadeFrames = 0;
    while (player->IsPlaying() && fadeFrames < 100) {
        Frames(1);
        loudest = std::max(loudest, player->Volume());
        ++fadeFrames;
    }
    EXPECT_EQ(fadeFrames, 29) << "half a second of real time at 60 frames per second, not of song time";
    EXPECT_LE(loudest, 0.5f) << "the fade never plays louder than the setting";
    EXPECT_FLOAT_EQ(player->Volume(), 0.5f);

    music->ResetToReadyState();
    music->Play();
    Frames(10);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->Volume(), 0.5f);
}

// A retry that comes while the song is still fading: the fade ends there, so it cannot stop the new play.
TEST_F(MusicControlTest, RetryDuringTheFadeIsNotCutOffByIt) {
    Load(10);
    music->Play();
    Frames(20);
    music->SmoothStop();
    Frames(10);
    ASSERT_TRUE(player->IsPlaying());
    music->ResetToReadyState();
    EXPECT_FLOAT_EQ(player->Volume(), 1.0f) << "the music volume setting";
    music->Play();
    Frames(60);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(player->Volume(), 1.0f);
    EXPECT_TRUE(finishFrames.empty());
}

TEST_F(MusicControlTest, MusicVolumeIsTheSettingTimesATenthAndFourFifthsOfThatInTheLatencyScene) {
    struct Case {
        int setting;
        TrackType type;
        float volume;
    };
    const Case cases[] = {
        {5, TrackType::Latency, 0.4f}, {10, TrackType::Latency, 0.8f}, {5, TrackType::Stage, 0.5f},
        {10, TrackType::Tutorial, 1.0f}, {3, TrackType::Special, 0.3f}, {0, TrackType::Stage, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("setting " + std::to_string(c.setting) + ", track type " +
                     std::to_string(static_cast<int>(c.type)));
        SetMusicVolumeSetting(c.setting);
        Load(10, 10.0, c.type);
        EXPECT_FLOAT_EQ(player->Volume(), c.volume);
        player->SetVolume(1.0f);
        music->SetAudioVolume();
        EXPECT_FLOAT_EQ(player->Volume(), c.volume);
    }
}

// The time scale is the pitch from the set-up on, while the song loads, after a retry and again after a
// pause; 0 while paused; 1 once the clock is gone, even when it goes while paused.
TEST_F(MusicControlTest, TimeScaleThroughLoadPauseRetryAndDestruction) {
    auto pending = engine::AudioClip::Pending("slow song");
    engine::Resources::AddAudioClip(MusicManager::SongResourcePath(TrackType::Stage, 1), pending);
    music->ManualStart(1, 15, 0.0f, quarterMicroseconds, speedFactor, TrackType::Stage);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.5f);
    EXPECT_FLOAT_EQ(music->Pitch(), 1.5f);
    EXPECT_FLOAT_EQ(player->Pitch(), 1.5f);
    Frames(5);
    EXPECT_FALSE(music->IsAudioLoaded());
    EXPECT_FALSE(music->IsLoadFailed());
    EXPECT_EQ(music->TotalSongLength(), 0.0f);
    EXPECT_NEAR(engine::Time::DeltaTime(), 1.5f / 60, 1e-6);

    pending->Finish(std::vector<float>(8000, 0.0f), 1, 1000);
    EXPECT_TRUE(music->IsAudioLoaded());
    EXPECT_FLOAT_EQ(music->TotalSongLength(), 8.0f);
    music->Play();
    Frames(10);
    music->PauseIfPlaying();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    music->ResetToReadyState();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.5f);
    music->Play();
    Frames(10);
    music->PauseIfPlaying();
    Frames(2);
    EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);

    engine::Destroy(object);
    EXPECT_EQ(MusicManager::Ins(), music) << "until the end of the frame";
    Frames(1);
    EXPECT_EQ(MusicManager::Ins(), nullptr);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    Frames(1);
    EXPECT_NEAR(engine::Time::DeltaTime(), 1.0f / 60, 1e-6);
}
