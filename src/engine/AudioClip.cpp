#include "engine/AudioClip.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency) {
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name)));
    clip->Finish(std::move(samples), channels, frequency);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Pending(std::string name) {
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name)));
    clip->state = AudioLoadState::Loading;
    return clip;
}

void AudioClip::Finish(std::vector<float> samples, int channelCount, int sampleRate) {
    if (channelCount <= 0 || sampleRate <= 0) {
        Fail("bad channel count or sample rate");
        return;
    }
    data = std::move(samples);
    channels = channelCount;
    frequency = sampleRate;
    state = AudioLoadState::Loaded;
}

void AudioClip::Fail(std::string reason) {
    data.clear();
    error = std::move(reason);
    state = AudioLoadState::Failed;
}

void AudioClip::AdoptFrom(AudioClip& decoded) {
    if (decoded.state == AudioLoadState::Loaded) {
        Finish(std::move(decoded.data), decoded.channels, decoded.frequency);
    } else {
        Fail(decoded.error.empty() ? "not decoded" : std::move(decoded.error));
    }
    decoded.data.clear();
    decoded.state = AudioLoadState::Unloaded;
}

} // namespace engine
