#pragma once

#include "engine/AudioDevice.h"
#include "engine/HeardPosition.h"

#include <functional>

namespace engine {

// A voice on the virtual audio device: its mixer runs with virtual real time × pitch and reports how far it
// has got at every advance, with no output latency; the position it gives is the heard position made from
// those reports (HeardPosition), which here is exact: the true position at the device's current virtual
// time. It stops at the clip's end.
class HeadlessVoice : public AudioVoice {
public:
    using OneShotSink = std::function<void(const std::shared_ptr<AudioClip>&, float volume)>;
    // now: the device's virtual real time when the voice is made.
    explicit HeadlessVoice(OneShotSink oneShotSink, double now = 0.0) : oneShotSink(std::move(oneShotSink)), now(now) {}

    void Play(std::shared_ptr<AudioClip> clip, double fromSeconds) override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void SetVolume(float value) override { volume = value; }
    void SetPitch(float value) override;
    void SetLoop(bool value) override { loop = value; }
    bool IsPlaying() const override { return playing && !paused; }
    bool IsPaused() const override { return playing && paused; }
    double Position() const override;
    void SetPosition(double seconds) override;
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) override;

    // Moves the position on by realSeconds × pitch; now is the device's virtual real time after it.
    void Advance(double realSeconds, double now);
    // The mixer's exact position, without the device's steps.
    double ExactPosition() const { return position; }
    float Volume() const { return volume; }

private:
    // Starts the heard position afresh at the mixer's position.
    void RestartHeard();

    OneShotSink oneShotSink;
    std::shared_ptr<AudioClip> clip;
    double position = 0.0;
    double now; // the device's virtual real time
    mutable HeardPosition heard;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playing = false;
    bool paused = false;
};

} // namespace engine
