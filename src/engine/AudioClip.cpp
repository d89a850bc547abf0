/*
 * Moves a clip between its load states and holds either its samples or the file to decode them
 * from. A non-empty deferredFile marks the second case: the length then comes from the header, and
 * the first call of Data decodes the file. Finish, FinishFromHeader and Fail each settle the
 * state, and AdoptFrom routes another clip's result through them.
 */
#include "engine/AudioClip.h"

#include "engine/AudioDecoder.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency) {
    // The constructor is private, so make_shared could not reach it.
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name)));
    clip->Finish(std::move(samples), channels, frequency);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Pending(std::string name) {
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name)));
    clip->state = AudioLoadState::Loading;
    return clip;
}

long long AudioClip::Samples() const {
    if (!deferredFile.empty()) return headerFrames;
    // Counts frames, not floats: 9600 floats in 2 channels are 4800 frames.
    return channels > 0 ? static_cast<long long>(data.size()) / channels : 0;
}

const std::vector<float>& AudioClip::Data() const {
    if (!deferredFile.empty()) {
        // The path is taken out before decoding, so the file is tried once even if it yields
        // nothing; from then on Samples counts the decoded data instead of headerFrames.
        const std::filesystem::path file = std::move(deferredFile);
        deferredFile.clear();
        data = AudioDecoder::DecodeSamples(file, channels);
    }
    return data;
}

void AudioClip::FinishFromHeader(int channelCount, int sampleRate, long long frames, std::filesystem::path file) {
    if (channelCount <= 0 || sampleRate <= 0 || frames < 0 || file.empty()) {
        Fail("bad channel count, sample rate or length");
        return;
    }
    data.clear();
    channels = channelCount;
    frequency = sampleRate;
    headerFrames = frames;
    deferredFile = std::move(file);
    state = AudioLoadState::Loaded;
}

void AudioClip::Finish(std::vector<float> samples, int channelCount, int sampleRate) {
    if (channelCount <= 0 || sampleRate <= 0) {
        Fail("bad channel count or sample rate");
        return;
    }
    deferredFile.clear();
    data = std::move(samples);
    channels = channelCount;
    frequency = sampleRate;
    state = AudioLoadState::Loaded;
}

void AudioClip::Fail(std::string reason) {
    data.clear();
    deferredFile.clear();
    error = std::move(reason);
    state = AudioLoadState::Failed;
}

void AudioClip::AdoptFrom(AudioClip& decoded) {
    if (decoded.state == AudioLoadState::Loaded && !decoded.deferredFile.empty()) {
        FinishFromHeader(decoded.channels, decoded.frequency, decoded.headerFrames, std::move(decoded.deferredFile));
    } else if (decoded.state == AudioLoadState::Loaded) {
        Finish(std::move(decoded.data), decoded.channels, decoded.frequency);
    } else {
        // A clip still Loading or Unloaded lands here too and fails with "not decoded".
        Fail(decoded.error.empty() ? "not decoded" : std::move(decoded.error));
    }
    decoded.data.clear();
    decoded.deferredFile.clear();
    decoded.state = AudioLoadState::Unloaded;
}

} // namespace engine
