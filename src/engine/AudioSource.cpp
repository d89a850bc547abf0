/*
 * Plays one clip through a device voice that is created on first use. Volume, pitch and loop are
 * kept here as well as on the voice, so they can be set before it exists. While nothing plays or
 * is paused, the position lives in startAt, which the next Play consumes.
 */
#include "engine/AudioSource.h"

#include "engine/Engine.h"

namespace engine {

AudioVoice& AudioSource::Voice() {
    if (!voice) {
        voice = Engine::Current().Audio().CreateVoice();
        voice->SetVolume(volume);
        voice->SetPitch(pitch);
        voice->SetLoop(loop);
    }
    return *voice;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    // The old clip is silenced before the swap, and a start position chosen for it is dropped.
    if (voice) voice->Stop();
    clip = std::move(value);
    startAt = 0.0;
}

void AudioSource::SetVolume(float value) {
    volume = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    if (voice) voice->SetVolume(volume);
}

void AudioSource::SetPitch(float value) {
    pitch = value;
    if (voice) voice->SetPitch(pitch);
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    if (voice) voice->SetLoop(loop);
}

void AudioSource::Play() {
    if (!clip || clip->LoadState() != AudioLoadState::Loaded) return;
    Voice().Play(clip, startAt);
    startAt = 0.0;
}

void AudioSource::Stop() {
    startAt = 0.0;
    if (voice) voice->Stop();
}

void AudioSource::Pause() {
    if (voice) voice->Pause();
}

void AudioSource::UnPause() {
    if (voice && voice->IsPaused()) voice->Resume();
}

bool AudioSource::IsPlaying() const { return voice && voice->IsPlaying(); }

float AudioSource::Time() const {
    // Once a clip has ended this falls back to startAt, which Play has set to 0.
    if (voice && (voice->IsPlaying() || voice->IsPaused())) return static_cast<float>(voice->Position());
    return static_cast<float>(startAt);
}

void AudioSource::SetTime(float seconds) {
    if (seconds < 0.0f) seconds = 0.0f;
    if (voice && (voice->IsPlaying() || voice->IsPaused())) {
        voice->SetPosition(seconds);
    } else {
        startAt = seconds;
    }
}

long long AudioSource::TimeSamples() const {
    if (!clip) return 0;
    // At 48000 Hz, 1.5 s gives frame 72000.
    return static_cast<long long>(static_cast<double>(Time()) * clip->Frequency());
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || oneShot->LoadState() != AudioLoadState::Loaded) return;
    // A source volume of 0.5 with scale 0.5 plays at 0.25.
    Voice().PlayOneShot(std::move(oneShot), volume * volumeScale);
}

} // namespace engine
