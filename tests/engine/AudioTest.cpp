#include "support/EngineFixture.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ResourceError.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Silence(double seconds) {
    const int rate = 44100;
    return AudioClip::FromSamples("silence", std::vector<float>(static_cast<size_t>(seconds * rate) * 2, 0.0f), 2,
                                  rate);
}

class AudioTest : public EngineTest {
protected:
    AudioSource* source = GameObject::Create("player")->AddComponent<AudioSource>();
};

} // namespace

TEST_F(AudioTest, PositionAdvancesInStepsOf1024SamplesAtPitch) {
    source->SetClip(Silence(10.0));
    source->SetPitch(1.5f);
    source->Play();
    for (int frame = 1; frame <= 120; ++frame) {
        Frames(1);
        const double position = source->Time();
        const double steps = position * 44100.0 / 1024.0;
        EXPECT_NEAR(steps, std::round(steps), 1e-3) << "frame " << frame;
        // Never ahead of the true position, never behind by a step or more.
        const double truth = frame / 60.0 * 1.5;
        EXPECT_LE(position, truth + 1e-6);
        EXPECT_GT(position, truth - 1024.0 / 44100.0 - 1e-6);
    }
}

TEST_F(AudioTest, PlaybackStopsAtTheClipsEndAndPauseHoldsThePosition) {
    source->SetClip(Silence(0.5));
    source->Play();
    Frames(15);
    source->Pause();
    const float held = source->Time();
    EXPECT_FALSE(source->IsPlaying());
    Frames(30);
    EXPECT_FLOAT_EQ(source->Time(), held);
    source->UnPause();
    Frames(14);
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioTest, TimeSetBeforePlayIsWherePlayStarts) {
    source->SetClip(Silence(10.0));
    source->SetTime(2.0f);
    source->Play();
    Frames(1);
    EXPECT_NEAR(source->Time(), 2.0 + 1.0 / 60.0, 1024.0 / 44100.0);
}

TEST_F(AudioTest, OneShotsAreHeardAtTheScaledVolume) {
    source->SetVolume(0.5f);
    source->PlayOneShot(Silence(0.1), 0.4f);
    ASSERT_EQ(backend.VirtualAudio().OneShots().size(), 1u);
    EXPECT_FLOAT_EQ(backend.VirtualAudio().OneShots()[0].volume, 0.2f);
}

TEST_F(AudioTest, MissingClipIsATypedErrorNamingThePath) {
    try {
        Resources::LoadAudioClip("Tracks/NoSuchSong_wav");
        FAIL() << "expected an error";
    } catch (const ResourceError& error) {
        EXPECT_EQ(error.Path(), "Tracks/NoSuchSong_wav");
        EXPECT_NE(std::string(error.what()).find("Tracks/NoSuchSong_wav"), std::string::npos);
    }
}
