#pragma once

#include "engine/AudioDevice.h"

#include <functional>

namespace engine {

// A voice on the virtual audio device: its position runs with virtual real time × pitch and is reported
// in steps of 1024 samples at 44.1 kHz, as real devices report theirs. It stops at the clip's end.
class HeadlessVoice : public AudioVoice {
public:
    using OneShotSink = std::function<void(const std::shared_ptr<AudioClip>&, float volume)>;
    explicit HeadlessVoice(OneShotSink oneShotSink) : oneShotSink(std::move(oneShotSink)) {}

    static constexpr double ReportRate = 44100.0;
    static constexpr double ReportStep = 1024.0;

    void Play(std::shared_ptr<AudioClip> clip, double fromSeconds) override;
    void Stop() override;
    void Pause() override { if (playing) paused = true; }
    void Resume() override { paused = false; }
    void SetVolume(float value) override { volume = value; }
    void SetPitch(float value) override { pitch = value < 0.0f ? 0.0f : value; }
    void SetLoop(bool value) override { loop = value; }
    bool IsPlaying() const override { return playing && !paused; }
    bool IsPaused() const override { return playing && paused; }
    double Position() const override;
    void SetPosition(double seconds) override;
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) override;

    // Moves the position on by realSeconds × pitch.
    void Advance(double realSeconds);
    // The exact position, without the device's steps.
    double ExactPosition() const { return position; }
    float Volume() const { return volume; }

private:
    OneShotSink oneShotSink;
    std::shared_ptr<AudioClip> clip;
    double position = 0.0;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playing = false;
    bool paused = false;
};

} // namespace engine
