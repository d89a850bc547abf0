#pragma once

#include "engine/AudioClip.h"

#include <filesystem>
#include <memory>

namespace engine {

// One audio player's playback on the device. Positions are seconds of clip time.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    virtual void Play(std::shared_ptr<AudioClip> clip, double fromSeconds) = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetLoop(bool loop) = 0;
    // True while playing and not paused.
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    // The heard position: where the clip is heard at the moment of the current frame (HeardPosition).
    virtual double Position() const = 0;
    virtual void SetPosition(double seconds) = 0;
    // Plays clip once on top of whatever plays, at volume × volumeScale.
    virtual void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume) = 0;
};

// The sound output: makes voices and loads clips.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::unique_ptr<AudioVoice> CreateVoice() = 0;
    // Starts loading file into a clip; the clip reports its load state.
    virtual std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) = 0;
};

} // namespace engine
