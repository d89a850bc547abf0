#pragma once

#include "engine/AudioDevice.h"
#include "engine/HeardPosition.h"

#include <cstdint>
#include <memory>

namespace engine {

class SdlAudioDevice;

// An audio player's OpenAL source on the loopback mixer. Its position is where the song is heard at the
// time of the current frame (the device's frame time): each mix reports the source's offset and the output
// latency behind it to a HeardPosition, which runs on with real time × pitch between mixes, smooths the
// mixes' jitter, never passes what has been mixed and never runs backwards. Before the first mix after a
// start or a seek it stands at the start.
class OpenAlVoice : public AudioVoice {
public:
    explicit OpenAlVoice(SdlAudioDevice& device);
    ~OpenAlVoice() override;

    void Play(std::shared_ptr<AudioClip> clip, double fromSeconds) override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetLoop(bool loop) override;
    bool IsPlaying() const override;
    bool IsPaused() const override;
    double Position() const override;
    void SetPosition(double seconds) override;
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume) override;

private:
    int State() const;

    SdlAudioDevice& device;
    unsigned int source = 0;
    std::shared_ptr<AudioClip> clip;
    float pitch = 1.0f;
    bool loop = false;
    // Starts the heard position afresh at seconds, standing still when paused.
    void RestartHeard(double seconds, bool paused);

    uint64_t rendersAtChange = 0; // mixes done when the position was last set
    mutable uint64_t rendersReported = 0; // the last mix reported to heard
    mutable HeardPosition heard;
};

} // namespace engine
