#include "engine/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>
#include "support/TempFolder.h"
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Tone(double seconds, int rate, int channels = 2) {
    std::vector<float> samples(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.2f * static_cast<float>(std::sin(static_cast<double>(i / static_cast<size_t>(channels)) * 0.05));
    return AudioClip::FromSamples("tone", std::move(samples), channels, rate);
}

struct MixCase {
    int clipRate;
    int channels;
    float pitch;
};

class LoopbackMixTest : public testing::TestWithParam<MixCase> {
protected:
    SdlAudioDevice device{SdlAudioOptions{.openOutput = false, .frequency = 48000, .bufferFrames = 480}};

    void Render(int blocks) {
        for (int i = 0; i < blocks; ++i) device.RenderManually(480);
    }
};

// The position is the clip time the mixer has consumed: rendered frames / mixer rate × pitch, whatever
// the clip's own rate and channels, held while paused, and it never runs past one block ahead.
TEST_P(LoopbackMixTest, PositionCountsMixedFramesTimesPitch) {
    const MixCase& c = GetParam();
    auto clip = Tone(4.0, c.clipRate, c.channels);
    auto voice = device.CreateVoice();
    voice->SetPitch(c.pitch);
    voice->Play(clip, 0.0);
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_DOUBLE_EQ(voice->Position(), 0.0); // nothing mixed yet
    Render(100);                              // one second of output
    const double block = 480.0 / 48000.0 * c.pitch;
    EXPECT_NEAR(voice->Position(), 1.0 * c.pitch, block + 1e-3);
    // Long after the last mix the position has moved on by at most one block.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_LE(voice->Position(), 1.0 * c.pitch + block + 1e-3);
    voice->Pause();
    const double held = voice->Position();
    Render(50);
    EXPECT_NEAR(voice->Position(), held, 1e-3);
    EXPECT_TRUE(voice->IsPaused());
    voice->Resume();
    Render(50);
    EXPECT_NEAR(voice->Position(), held + 0.5 * c.pitch, block + 1e-3);
    voice->SetPosition(0.25);
    EXPECT_NEAR(voice->Position(), 0.25, 1e-3);
    // Past the clip's end the voice stops.
    Render(static_cast<int>(4.0 / c.pitch * 100) + 10);
    EXPECT_FALSE(voice->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Clips, LoopbackMixTest,
                         testing::Values(MixCase{48000, 2, 1.0f}, MixCase{44100, 2, 1.5f}, MixCase{22050, 1, 0.5f},
                                         MixCase{44100, 4, 2.0f}));

TEST(SdlAudioDeviceTest, LoopingVoiceWrapsAndOneShotsOverlapOnThePool) {
    SdlAudioDevice device{SdlAudioOptions{.openOutput = false, .frequency = 48000, .bufferFrames = 480}};
    auto voice = device.CreateVoice();
    voice->SetLoop(true);
    voice->Play(Tone(0.5, 48000), 0.0);
    for (int i = 0; i < 80; ++i) device.RenderManually(480); // 0.8 s
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_NEAR(voice->Position(), 0.3, 0.011);
    // More one-shots than the pool has: all start, the oldest give way.
    for (int i = 0; i < SdlAudioDevice::OneShotPoolSize + 3; ++i) voice->PlayOneShot(Tone(0.2, 48000), 0.5f);
    device.RenderManually(480);
    device.BeginFrame();
    // A clip that is not loaded neither plays nor breaks the voice.
    auto pending = AudioClip::Pending("later");
    voice->Play(pending, 0.0);
    EXPECT_EQ(device.BufferFor(pending), 0u);
}

std::filesystem::path WriteWav(const std::filesystem::path& file, double seconds, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    std::vector<float> samples(static_cast<size_t>(seconds * rate) * 2, 0.1f);
    sf_writef_float(out, samples.data(), static_cast<sf_count_t>(samples.size() / 2));
    sf_close(out);
    return file;
}

// Decoding runs on a worker, but the clip changes state only in BeginFrame, on the caller's thread.
TEST(SdlAudioDeviceTest, ClipsDecodeInTheBackgroundAndChangeStateOnlyInBeginFrame) {
    const support::TempFolder tempFolder{"clips", true};
    const std::filesystem::path& folder = tempFolder.Path();
    const auto good = WriteWav(folder / "song.wav", 1.5, 44100);
    const auto bad = folder / "broken.wav";
    {
        std::FILE* f = std::fopen(bad.c_str(), "wb");
        std::fputs("RIFF not really", f);
        std::fclose(f);
    }
    SdlAudioDevice device{SdlAudioOptions{.openOutput = false}};
    auto song = device.LoadClip(good, "song");
    auto broken = device.LoadClip(bad, "broken");
    auto missing = device.LoadClip(folder / "missing.wav", "missing");
    EXPECT_EQ(song->LoadState(), AudioLoadState::Loading);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device.LoadsDecoding() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(device.LoadsDecoding(), 0u);
    EXPECT_EQ(song->LoadState(), AudioLoadState::Loading);
    device.BeginFrame();
    EXPECT_EQ(song->LoadState(), AudioLoadState::Loaded);
    EXPECT_NEAR(song->Length(), 1.5, 1e-3);
    EXPECT_EQ(song->Channels(), 2);
    EXPECT_EQ(broken->LoadState(), AudioLoadState::Failed);
    EXPECT_NE(broken->Error().find("broken.wav"), std::string::npos);
    EXPECT_EQ(missing->LoadState(), AudioLoadState::Failed);
}

// A clip preloaded as the device opens is the one the first load of its file and name gets, already on its
// way; a second load of it, or a load under another name, decodes afresh.
TEST(SdlAudioDeviceTest, ThePreloadedClipIsTheFirstLoadOfItsFileAndName) {
    const support::TempFolder tempFolder{"preload", true};
    const auto good = WriteWav(tempFolder.Path() / "song.wav", 1.5, 44100);
    SdlAudioOptions options{.openOutput = false};
    options.preload.push_back({good, "Tracks/Song"});
    SdlAudioDevice device{options};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device.LoadsDecoding() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(device.LoadsDecoding(), 0u) << "the preload decodes without being asked for";
    device.BeginFrame();
    auto otherName = device.LoadClip(good, "Tracks/Other");
    EXPECT_EQ(otherName->LoadState(), AudioLoadState::Loading);
    auto first = device.LoadClip(good, "Tracks/Song");
    EXPECT_EQ(first->LoadState(), AudioLoadState::Loaded);
    EXPECT_EQ(first->Name(), "Tracks/Song");
    EXPECT_NEAR(first->Length(), 1.5, 1e-3);
    auto second = device.LoadClip(good, "Tracks/Song");
    EXPECT_NE(second, first);
    EXPECT_EQ(second->LoadState(), AudioLoadState::Loading);
}

// The real path: SDL2 output where a sound card exists, the silent pump where none does. Either way the
// position advances at pitch × real time, smoothly.
TEST(SdlAudioDeviceTest, PositionAdvancesAtPitchTimesRealTimeWithoutASoundCard) {
    SdlAudioDevice device;
    auto voice = device.CreateVoice();
    voice->SetPitch(1.5f);
    voice->Play(Tone(10.0, 44100), 0.0);
    using Clock = std::chrono::steady_clock;
    // Let the output settle, then measure from the first reading.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = Clock::now();
    const double first = voice->Position();
    double previous = first;
    int distinct = 0, samples = 0;
    double worst = 0.0;
    while (Clock::now() - start < std::chrono::milliseconds(800)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        // The reading belongs somewhere between the two clock readings around it.
        const double before = std::chrono::duration<double>(Clock::now() - start).count();
        const double position = voice->Position();
        const double after = std::chrono::duration<double>(Clock::now() - start).count();
        const double advance = position - first;
        worst = std::max(worst, std::max({0.0, 1.5 * before - advance, advance - 1.5 * after}));
        EXPECT_GE(position, previous - 1e-9) << "the position ran backwards";
        if (position != previous) ++distinct;
        previous = position;
        ++samples;
    }
    const double block = static_cast<double>(device.BufferFrames()) / device.Frequency() * 1.5;
    EXPECT_LT(worst, block + 0.05) << "sound on: " << device.SoundOn();
    // Between mixes the position moves on with real time: most readings differ from the one before.
    EXPECT_GT(distinct, samples * 3 / 4);
    EXPECT_TRUE(voice->IsPlaying());
}

} // namespace
