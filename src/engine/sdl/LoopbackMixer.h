#pragma once

#include <AL/alc.h>

#include <chrono>
#include <cstdint>
#include <mutex>

namespace engine {

// OpenAL Soft's loopback device: mixes every source (resampling, pitch, gain) into stereo float frames on
// request, without opening any sound card. One exists at a time; its context is current while it lives.
class LoopbackMixer {
public:
    // Opens the loopback device at frequency frames per second; throws std::runtime_error when OpenAL
    // has no loopback device.
    explicit LoopbackMixer(int frequency);
    ~LoopbackMixer();
    LoopbackMixer(const LoopbackMixer&) = delete;
    LoopbackMixer& operator=(const LoopbackMixer&) = delete;

    int Frequency() const { return frequency; }
    // Mixes frames stereo frames (interleaved floats) into out. One thread at a time.
    void Render(float* out, int frames);

    // The most recent render: how many renders so far, the frames mixed so far, when it finished and how
    // many frames it mixed. The sequence is odd while a render is under way (source offsets may be
    // moving then) and grows by two with every render.
    struct Mark {
        uint64_t sequence = 0;
        uint64_t renders = 0;
        int64_t framesMixed = 0;
        std::chrono::steady_clock::time_point at;
        int blockFrames = 0;
    };
    Mark LastRender() const;
    // The latency OpenAL reports for the device (ALC_DEVICE_LATENCY_SOFT), in seconds; -1 when it cannot
    // tell. The loopback device has no output of its own, so this is what OpenAL adds before the frames it
    // hands out.
    double ReportedLatency() const;

private:
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    int frequency;
    mutable std::mutex markMutex;
    Mark mark;
};

} // namespace engine
