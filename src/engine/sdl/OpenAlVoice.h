#pragma once

#include "engine/AudioDevice.h"

#include <cstdint>
#include <memory>

namespace engine {

class SdlAudioDevice;

// An audio player's OpenAL source on the loopback mixer. Its position is the source's offset after the
// latest mix, moved on by the real time since that mix × pitch (at most one mix block), so it advances
// smoothly between mixes and never runs backwards.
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
    uint64_t rendersAtChange = 0; // mixes done when the position was last set
    mutable double lastReported = -1.0; // the last position reported while playing, -1 after a change
};

} // namespace engine
