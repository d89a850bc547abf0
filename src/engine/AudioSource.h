#pragma once

#include "engine/AudioClip.h"
#include "engine/AudioDevice.h"
#include "engine/Component.h"

#include <memory>

namespace engine {

// An audio player on a game object. Its position runs in real time × pitch on the device, independent of
// the time scale.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    void SetClip(std::shared_ptr<AudioClip> value);
    float Volume() const { return volume; }
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    void SetPitch(float value);
    bool Loop() const { return loop; }
    void SetLoop(bool value);

    // Plays the clip from the position set with SetTime before (0 otherwise), restarting if playing.
    void Play();
    // Stops and rewinds to 0.
    void Stop();
    void Pause();
    // Continues after Pause; nothing when not paused.
    void UnPause();
    // True while playing and not paused; false once the clip has ended.
    bool IsPlaying() const;
    // Playback position in seconds of clip time: where the clip is heard at the moment of the current frame
    // (output latency taken off, moving on with real time × pitch between the device's reports).
    float Time() const;
    void SetTime(float seconds);
    // Position in sample frames of the clip.
    long long TimeSamples() const;
    // Plays clip once, overlapping what plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

private:
    AudioVoice& Voice();

    std::shared_ptr<AudioClip> clip;
    std::unique_ptr<AudioVoice> voice;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    double startAt = 0.0;
};

} // namespace engine
