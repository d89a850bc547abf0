/*
 * Feeds a LoopbackMixer's sound to an SDL device, or keeps the mixer running without one. With a
 * device, SDL asks for each block through Callback; without one, Start runs Pump on a thread that
 * renders into a scratch buffer at the pace of real time, so mixed time still moves on. Open comes
 * before Start, and Stop detaches the mixer from whichever of the two was using it.
 */
#include "engine/sdl/AudioOutput.h"

#include "engine/sdl/LoopbackMixer.h"

#include <SDL.h>

#include <chrono>
#include <vector>

namespace engine {

AudioOutput::~AudioOutput() {
    // The pump thread uses this object, and destroying a std::thread that is still joinable ends
    // the program.
    Stop();
    if (deviceId != 0) SDL_CloseAudioDevice(deviceId);
    if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::Open(int wantedFrequency, int wantedFrames) {
    // Kept if no device opens: Pump and LatencySeconds then work with the wanted values.
    frequency = wantedFrequency;
    bufferFrames = wantedFrames;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    subsystemStarted = true;
    SDL_AudioSpec want{};
    want.freq = wantedFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(wantedFrames);
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only rate and buffer size may differ from the request, so they are read back below. SDL
    // converts format and channels itself, which lets Callback count on stereo floats.
    deviceId = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (deviceId == 0) {
        failure = SDL_GetError();
        return false;
    }
    frequency = have.freq;
    bufferFrames = have.samples;
    return true;
}

void AudioOutput::Start(LoopbackMixer& target) {
    // Set before playback starts, as Pump uses it without a null check.
    mixer = &target;
    if (deviceId != 0) {
        SDL_PauseAudioDevice(deviceId, 0);
        return;
    }
    pumping = true;
    pump = std::thread([this] { Pump(); });
}

void AudioOutput::Stop() {
    if (deviceId != 0) {
        // The lock waits for a running callback to end, so after the unlock none still uses the
        // old mixer; later ones write silence.
        SDL_LockAudioDevice(deviceId);
        mixer = nullptr;
        SDL_UnlockAudioDevice(deviceId);
        SDL_PauseAudioDevice(deviceId, 1);
    }
    pumping = false;
    if (pump.joinable()) pump.join();
    // Cleared only after the join, because Pump reads it on every round.
    mixer = nullptr;
}

double AudioOutput::LatencySeconds() const {
    const double buffer = static_cast<double>(bufferFrames) / frequency;
    // With 480 frames at 48000 Hz a buffer lasts 10 ms, which gives 20 ms with a device and 10 ms
    // without.
    return deviceId != 0 ? 2.0 * buffer : buffer;
}

std::string AudioOutput::DriverName() const {
    const char* name = deviceId != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

void AudioOutput::Callback(void* user, Uint8* stream, int length) {
    auto* output = static_cast<AudioOutput*>(user);
    // The length is in bytes and a stereo float frame takes 8, so 4096 bytes are 512 frames.
    const int frames = length / static_cast<int>(2 * sizeof(float));
    if (output->mixer) {
        output->mixer->Render(reinterpret_cast<float*>(stream), frames);
    } else {
        SDL_memset(stream, 0, static_cast<size_t>(length));
    }
}

void AudioOutput::Pump() {
    using Clock = std::chrono::steady_clock;
    std::vector<float> scratch(static_cast<size_t>(bufferFrames) * 2);
    const auto block = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
        static_cast<double>(bufferFrames) / frequency));
    auto next = Clock::now();
    while (pumping) {
        mixer->Render(scratch.data(), bufferFrames);
        next += block;
        // A late wake-up catches up at once, so that the mixed time keeps to real time; after a long stall
        // (a suspended process) pick up from now instead.
        if (Clock::now() - next > std::chrono::seconds(1)) next = Clock::now();
        std::this_thread::sleep_until(next);
    }
}

} // namespace engine
