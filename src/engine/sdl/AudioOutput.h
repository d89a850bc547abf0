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
    // SDL's audio driver in use ("pulseaudio", "alsa", ...); empty without a device.
    std::string DriverName() const;
    // Seconds from the end of a mix to hearing its first frame, as far as the buffers tell. With a device:
    // two buffers, the one just mixed and the one the driver plays meanwhile (SDL2 tells no more: its
    // drivers keep about one buffer besides the one being filled). The silent pump: one buffer, the one just
    // mixed, "played" until the next mix.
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
