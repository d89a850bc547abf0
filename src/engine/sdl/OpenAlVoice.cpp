/*
 * Drives one OpenAL source and keeps, beside the source's own offset, an estimate of what is being
 * heard. Play, Pause, Resume and SetPosition change the source and then restart that estimate.
 * Position feeds it with at most one report per finished mix and reads it at the frame's time, so
 * positions asked for within one frame share one clock.
 */
#include "engine/sdl/OpenAlVoice.h"

#include "engine/sdl/LoopbackMixer.h"
#include "engine/sdl/SdlAudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

OpenAlVoice::OpenAlVoice(SdlAudioDevice& device) : device(device) {
    alGenSources(1, &source);
    // Placed on the listener itself, so that the listener's position neither weakens nor pans the
    // sound.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

OpenAlVoice::~OpenAlVoice() {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
}

int OpenAlVoice::State() const {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

void OpenAlVoice::Play(std::shared_ptr<AudioClip> value, double fromSeconds) {
    // OpenAL refuses to change the buffer of a playing or paused source, so it stops first. When
    // there is no buffer to play, the voice stays stopped and keeps its previous clip.
    alSourceStop(source);
    const unsigned int buffer = device.BufferFor(value);
    if (buffer == 0) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // The old clip is let go only now that the source has left its buffer: the device deletes the
    // buffers of clips nobody holds.
    clip = std::move(value);
    alSourcedSOFT(source, AL_SEC_OFFSET, std::clamp(fromSeconds, 0.0, clip->Length()));
    alSourcePlay(source);
    RestartHeard(std::clamp(fromSeconds, 0.0, clip->Length()), false);
}

void OpenAlVoice::Stop() { alSourceStop(source); }

void OpenAlVoice::RestartHeard(double seconds, bool paused) {
    rendersAtChange = device.Mixer().LastRender().renders;
    // With 40 renders done at the change, Position first reports mix 41; mix 40 may still carry
    // the offset from before.
    rendersReported = rendersAtChange;
    heard.Restart(seconds, SdlAudioDevice::Seconds(std::chrono::steady_clock::now()), paused ? 0.0 : pitch);
}

void OpenAlVoice::Pause() {
    if (State() != AL_PLAYING) return;
    // Taken before the source pauses, while Position can still report the latest mix.
    const double at = Position();
    alSourcePause(source);
    RestartHeard(at, true);
}

void OpenAlVoice::Resume() {
    if (State() != AL_PAUSED) return;
    const double at = Position();
    alSourcePlay(source);
    RestartHeard(at, false);
}

void OpenAlVoice::SetVolume(float volume) { alSourcef(source, AL_GAIN, std::max(volume, 0.0f)); }

void OpenAlVoice::SetPitch(float value) {
    pitch = std::max(value, 0.0f);
    alSourcef(source, AL_PITCH, pitch);
    // A paused or stopped source needs no call here: RestartHeard picks up the stored pitch on the
    // next Resume or Play.
    if (State() == AL_PLAYING) heard.SetPitch(pitch, SdlAudioDevice::Seconds(std::chrono::steady_clock::now()));
}

void OpenAlVoice::SetLoop(bool value) {
    loop = value;
    alSourcei(source, AL_LOOPING, value ? AL_TRUE : AL_FALSE);
}

bool OpenAlVoice::IsPlaying() const { return State() == AL_PLAYING; }

bool OpenAlVoice::IsPaused() const { return State() == AL_PAUSED; }

double OpenAlVoice::Position() const {
    const LoopbackMixer& mixer = device.Mixer();
    LoopbackMixer::Mark mark;
    double offset = 0.0;
    int state = AL_INITIAL;
    // Read the offset between two looks at the mixer, outside any render, so that offset and mark belong
    // to the same mix. Failing that, no mix is reported this time.
    bool consistent = false;
    for (int attempt = 0; attempt < 8 && !consistent; ++attempt) {
        mark = mixer.LastRender();
        alGetSourcedSOFT(source, AL_SEC_OFFSET, &offset);
        state = State();
        // Sequence 6 before and after is accepted; 7 (a mix under way) or 6 followed by 8 (a mix
        // in between) is tried again.
        consistent = mark.sequence % 2 == 0 && mixer.LastRender().sequence == mark.sequence;
        if (!consistent) std::this_thread::yield();
    }
    const double frameTime = SdlAudioDevice::Seconds(device.FrameTime());
    // The source's offset would be ahead of the sound by the output latency, so a pause answers
    // with the frozen estimate.
    if (state == AL_PAUSED) return heard.At(frameTime);
    if (state != AL_PLAYING || !clip) return offset;
    if (consistent && mark.renders != rendersReported && mark.renders != rendersAtChange) {
        heard.Report(offset, SdlAudioDevice::Seconds(mark.at), device.OutputLatency());
        rendersReported = mark.renders;
    }
    return heard.At(frameTime);
}

void OpenAlVoice::SetPosition(double seconds) {
    // Without a clip the length is 0, so any seek lands at the start.
    const double length = clip ? clip->Length() : 0.0;
    alSourcedSOFT(source, AL_SEC_OFFSET, std::clamp(seconds, 0.0, length));
    RestartHeard(std::clamp(seconds, 0.0, length), State() == AL_PAUSED);
}

void OpenAlVoice::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volume) {
    device.PlayOneShot(std::move(oneShot), volume, pitch);
}

} // namespace engine
