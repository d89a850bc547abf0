/*
 * Ties the sound output, the loopback mixer and the clips' OpenAL buffers together. Voices and
 * one-shots ask BufferFor for a clip's buffer, which is uploaded once and cached under the clip's
 * address; the cache holds clips weakly, while voices and the one-shot pool hold them strongly for
 * as long as they may need the buffer. BeginFrame is the upkeep step: it sets the frame's clock,
 * takes over finished uploads, frees ended one-shots and then deletes the buffers of clips that
 * are gone.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include "engine/sdl/OpenAlVoice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

#include <cstdio>

namespace engine {

namespace {

// Said once per run, however many devices come and go.
void SaySoundIsOff(const std::string& reason) {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr, "orbeat: no sound output device (%s); sound is off, the game runs silently\n",
                 reason.empty() ? "none found" : reason.c_str());
}

} // namespace

SdlAudioDevice::SdlAudioDevice(SdlAudioOptions wanted) : options(wanted) {
    int frequency = options.frequency;
    if (options.openOutput) {
        if (!output.Open(options.frequency, options.bufferFrames)) SaySoundIsOff(output.FailureReason());
        // The mixer has to run at the rate the output reports, which may differ from the one asked
        // for, or the sound would play at the wrong speed.
        frequency = output.Frequency();
    }
    mixer = std::make_unique<LoopbackMixer>(frequency);
    // The worker's uploads need the mixer's context: preloads start once it is there.
    for (const SdlAudioOptions::Preload& clip : options.preload)
        preloaded[{clip.file, clip.name}] = loader.Load(clip.file, clip.name);
    oneShots.resize(OneShotPoolSize);
    for (OneShotSource& s : oneShots) {
        alGenSources(1, &s.source);
        alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    // Comes last, as the output may ask the mixer for frames from here on.
    if (options.openOutput) output.Start(*mixer);
}

SdlAudioDevice::~SdlAudioDevice() {
    // The output draws on the mixer, so it stops before any source or buffer goes.
    output.Stop();
    for (OneShotSource& s : oneShots) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
    }
    // OpenAL does not delete a buffer that is still attached to a source, so the pool's sources
    // are emptied first.
    for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.id);
}

std::unique_ptr<AudioVoice> SdlAudioDevice::CreateVoice() { return std::make_unique<OpenAlVoice>(*this); }

std::shared_ptr<AudioClip> SdlAudioDevice::LoadClip(const std::filesystem::path& file, const std::string& name) {
    if (auto it = preloaded.find({file, name}); it != preloaded.end()) {
        // A preloaded clip is handed out once and leaves the map, so the device does not keep it
        // alive; asking for the same file and name again goes to the loader.
        std::shared_ptr<AudioClip> clip = std::move(it->second);
        preloaded.erase(it);
        return clip;
    }
    return loader.Load(file, name);
}

std::chrono::steady_clock::time_point SdlAudioDevice::FrameTime() const {
    // Before the first BeginFrame there is no frame's time to share, so the clock is read
    // directly.
    return frameBegun ? frameTime : std::chrono::steady_clock::now();
}

void SdlAudioDevice::BeginFrame(std::chrono::steady_clock::time_point at) {
    frameTime = at;
    frameBegun = true;
    loader.FinishReady([this](const std::shared_ptr<AudioClip>& clip, unsigned int id) {
        // A clip gone earlier may have left its buffer under the same address.
        if (auto it = buffers.find(clip.get()); it != buffers.end()) alDeleteBuffers(1, &it->second.id);
        Buffer buffer;
        buffer.clip = clip;
        buffer.id = id;
        // From here BufferFor finds this clip's buffer and does not upload it a second time.
        buffers[clip.get()] = buffer;
    });
    for (OneShotSource& s : oneShots) {
        ALint state = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        // The buffer is detached before the clip is released: if this was the last holder, the
        // sweep below deletes the buffer in the same frame, which OpenAL would refuse while a
        // source had it.
        if (s.clip && state != AL_PLAYING) {
            alSourcei(s.source, AL_BUFFER, 0);
            s.clip.reset();
        }
    }
    // A clip that nothing holds any more is on no source either: voices and the pool keep theirs.
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlAudioDevice::RenderManually(int frames) {
    if (options.openOutput || frames <= 0) return;
    // Two floats per stereo frame: 512 frames need 1024. The scratch buffer is a member, so its
    // memory is reused between calls.
    manualScratch.resize(static_cast<size_t>(frames) * 2);
    mixer->Render(manualScratch.data(), frames);
}

unsigned int SdlAudioDevice::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    // Also turns away a clip that is still loading, so playing it at that moment does nothing
    // rather than wait.
    if (!clip || clip->LoadState() != AudioLoadState::Loaded || clip->Samples() == 0) return 0;
    if (auto it = buffers.find(clip.get()); it != buffers.end()) {
        // The key is only an address, which a new clip may get after an old one died. The expired
        // weak pointer tells the two apart; the stale buffer then makes way for a fresh upload.
        if (!it->second.clip.expired()) return it->second.id;
        alDeleteBuffers(1, &it->second.id);
        buffers.erase(it);
    }
    Buffer buffer;
    buffer.clip = clip;
    buffer.id = Upload(*clip);
    // A failed upload is not cached, so the next request tries again.
    if (buffer.id == 0) return 0;
    buffers[clip.get()] = buffer;
    return buffer.id;
}

unsigned int SdlAudioDevice::Upload(const AudioClip& clip) {
    if (clip.LoadState() != AudioLoadState::Loaded || clip.Samples() == 0) return 0;
    const std::vector<float>& data = clip.Data();
    std::vector<float> stereo;
    const float* samples = data.data();
    ALenum format = AL_FORMAT_MONO_FLOAT32;
    size_t count = data.size();
    if (clip.Channels() == 2) {
        format = AL_FORMAT_STEREO_FLOAT32;
    } else if (clip.Channels() > 2) {
        // More than two channels: the first two carry the front left and right.
        const auto channels = static_cast<size_t>(clip.Channels());
        const auto frames = static_cast<size_t>(clip.Samples());
        stereo.resize(frames * 2);
        for (size_t f = 0; f < frames; ++f) {
            // With 6 channels, frame 1 takes data[6] and data[7] and skips the other four.
            stereo[f * 2] = data[f * channels];
            stereo[f * 2 + 1] = data[f * channels + 1];
        }
        samples = stereo.data();
        count = stereo.size();
        format = AL_FORMAT_STEREO_FLOAT32;
    }
    unsigned int id = 0;
    alGenBuffers(1, &id);
    if (id == 0) return 0;
    // OpenAL takes the size in bytes and copies the samples, so the local stereo vector may go
    // when this returns.
    alBufferData(id, format, samples, static_cast<ALsizei>(count * sizeof(float)), clip.Frequency());
    ALint size = 0;
    alGetBufferi(id, AL_SIZE, &size);
    // Tested on the buffer itself: the context's error flag is shared with the main thread.
    if (size <= 0) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    return id;
}

void SdlAudioDevice::ReleaseBuffer(unsigned int id) { alDeleteBuffers(1, &id); }

void SdlAudioDevice::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume, float pitch) {
    const unsigned int buffer = BufferFor(clip);
    if (buffer == 0) return;
    OneShotSource* chosen = &oneShots.front();
    for (OneShotSource& s : oneShots) {
        ALint state = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        const bool free = state != AL_PLAYING;
        ALint chosenState = AL_STOPPED;
        alGetSourcei(chosen->source, AL_SOURCE_STATE, &chosenState);
        const bool chosenFree = chosenState != AL_PLAYING;
        // A source that is not playing beats one that is; between equals, the one started longest
        // ago wins. If sources started 7th and 5th both play and one started 9th has ended, the
        // 9th is taken; if all play, the 5th is cut off.
        if ((free && !chosenFree) || (free == chosenFree && s.startedAt < chosen->startedAt)) chosen = &s;
    }
    alSourceStop(chosen->source);
    alSourcei(chosen->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(chosen->source, AL_GAIN, volume < 0.0f ? 0.0f : volume);
    alSourcef(chosen->source, AL_PITCH, pitch < 0.0f ? 0.0f : pitch);
    alSourcePlay(chosen->source);
    // The pool's hold on the clip keeps its buffer from being swept while it sounds; BeginFrame
    // drops it after the end.
    chosen->clip = std::move(clip);
    // A running count rather than a time, so two sounds started in the same instant still have an
    // order.
    chosen->startedAt = ++oneShotCount;
}

} // namespace engine
