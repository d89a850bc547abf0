#include "support/EngineFixture.h"
#include "support/RampWav.h"
#include "support/TempFolder.h"

#include "engine/AudioDecoder.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ResourceError.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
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

// The position is where the song is heard at the frame's moment: real time × pitch since it started, in
// every frame however long, across a pitch change and a pause.
TEST_F(AudioTest, PositionIsTheHeardPositionAtTheFramesMoment) {
    const float frameTimes[] = {1.0f / 60, 1.0f / 144, 0.05f, 1.0f / 30, 0.0031f};
    int next = 0;
    backend.SetFrameTimeFunction([&](int64_t) { return frameTimes[next++ % 5]; });
    source->SetClip(Silence(10.0));
    source->SetPitch(1.5f);
    source->Play();
    double truth = 0.0;
    for (int frame = 1; frame <= 200; ++frame) {
        const double before = backend.RealTime();
        if (frame == 100) source->SetPitch(0.5f);
        Frames(1);
        truth += (backend.RealTime() - before) * (frame < 100 ? 1.5 : 0.5);
        ASSERT_NEAR(source->Time(), truth, 1e-5) << "frame " << frame;
    }
    source->Pause();
    Frames(20);
    EXPECT_NEAR(source->Time(), truth, 1e-5) << "held while paused";
    source->UnPause();
    const double before = backend.RealTime();
    Frames(3);
    EXPECT_NEAR(source->Time(), truth + (backend.RealTime() - before) * 0.5, 1e-5) << "on from there after the pause";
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

// Where nothing plays the samples, a clip loads from its file's header: the same format and length as the
// decoded clip, and the same samples once read; a file that is gone by then gives no samples and no crash,
// and a file that is no audio fails at once, naming the file.
TEST(AudioDecoderTest, AClipLoadedFromItsHeaderMatchesTheDecodedOne) {
    const support::TempFolder folder{"audio-header", true};
    const auto file = support::WriteRampWav(folder.Path() / "header.wav", 12000);
    auto decoded = AudioClip::Pending("decoded");
    AudioDecoder::DecodeInto(file, *decoded);
    auto header = AudioClip::Pending("header");
    AudioDecoder::ReadHeaderInto(file, *header);
    ASSERT_EQ(header->LoadState(), AudioLoadState::Loaded);
    EXPECT_EQ(header->Channels(), 2);
    EXPECT_EQ(header->Frequency(), 8000);
    EXPECT_EQ(header->Samples(), 12000);
    EXPECT_DOUBLE_EQ(header->Length(), 1.5);
    EXPECT_EQ(header->Samples(), decoded->Samples());
    EXPECT_EQ(header->Data(), decoded->Data());
    EXPECT_EQ(header->Samples(), 12000) << "reading the samples keeps the length";

    auto early = AudioClip::Pending("early");
    AudioDecoder::ReadHeaderInto(file, *early);
    std::filesystem::remove(file);
    EXPECT_TRUE(early->Data().empty());

    const auto junk = folder.Path() / "junk.ogg";
    std::ofstream(junk) << "not a song";
    auto failed = AudioClip::Pending("junk");
    AudioDecoder::ReadHeaderInto(junk, *failed);
    EXPECT_EQ(failed->LoadState(), AudioLoadState::Failed);
    EXPECT_NE(failed->Error().find(junk.string()), std::string::npos);
    std::filesystem::remove(junk);
}

// A song decodes in stretches at once: the samples are exactly those of a decode from start to end, for a
// WAV file, for a rendered OGG song (whose stretches begin after a seek into its packets) and for a file
// shorter than its header says, which decodes as far as it goes, as it would unsplit.
TEST(AudioDecoderTest, ADecodeInStretchesGivesTheSamplesOfOneFromStartToEnd) {
    const auto wav = support::WriteRampWav("orbeat-stretches", 30001);
    const auto song = engine::Resources::FindFile("Tracks/Tutorial0_wav");
    ASSERT_TRUE(song) << "the rendered songs are part of the build";
    const auto cut = std::filesystem::temp_directory_path() / ("orbeat-cut-" + std::to_string(::getpid()) + ".wav");
    std::filesystem::copy_file(wav, cut, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 4 * 1000);
    for (const auto& file : {wav, *song, cut}) {
        SCOPED_TRACE(file.string());
        auto whole = AudioClip::Pending("whole");
        AudioDecoder::DecodeInto(file, *whole, 1);
        ASSERT_EQ(whole->LoadState(), AudioLoadState::Loaded);
        for (const int parts : {2, 3, 4, 7}) {
            SCOPED_TRACE(parts);
            auto split = AudioClip::Pending("split");
            AudioDecoder::DecodeInto(file, *split, parts);
            ASSERT_EQ(split->LoadState(), AudioLoadState::Loaded);
            EXPECT_EQ(split->Samples(), whole->Samples());
            EXPECT_TRUE(split->Data() == whole->Data());
        }
    }
    std::filesystem::remove(wav);
    std::filesystem::remove(cut);
}
