#pragma once

#include <SDL_audio.h>

#include <atomic>
#include <string>
#include <thread>

namespace engine {

class LoopbackMixer;

// Where the mixed frames go: SDL2's audio output with a small buffer, or, where no output device opens,
// a silent pump that mixes in real time and throws the frames away so that every clock still runs.
class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Tries to open the output at about frequency with bufferFrames frames per buffer (opened paused).
    // Returns false, keeping the reason, when no device opens; the pump runs at the asked values then.
    bool Open(int frequency, int bufferFrames);
    // Starts pulling frames from mixer (which must outlive the output, or Stop must run first).
    void Start(LoopbackMixer& mixer);
    void Stop();

    bool DeviceOpen() const { return deviceId != 0; }
    int Frequency() const { return frequency; }
    int BufferFrames() const { return bufferFrames; }
    const std::string& FailureReason() const { return failure; }
    // Seconds from mixing a frame to hearing it, as far as the buffers tell: the device's buffer (SDL
    // plays one while the next is mixed); 0 for the silent pump.
    double LatencySeconds() const;

private:
    static void Callback(void* user, Uint8* stream, int length);
    void Pump();

    SDL_AudioDeviceID deviceId = 0;
    bool subsystemStarted = false;
    int frequency = 48000;
    int bufferFrames = 512;
    std::string failure;
    LoopbackMixer* mixer = nullptr;
    std::thread pump;
    std::atomic<bool> pumping{false};
};

} // namespace engine
