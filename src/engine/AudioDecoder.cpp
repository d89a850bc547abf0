#include "engine/AudioDecoder.h"

#include <sndfile.h>

#include <string>
#include <vector>

namespace engine {

namespace {

// Opens file for reading, or says why it cannot.
SNDFILE* Open(const std::filesystem::path& file, SF_INFO& info, std::string& error) {
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound) {
        error = "cannot decode " + file.string() + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(sound);
        error = "cannot decode " + file.string() + ": bad format";
        return nullptr;
    }
    return sound;
}

// Reads every sample of an open file and closes it; false (with the reason) on a decoding error.
bool ReadAll(SNDFILE* sound, int channels, std::vector<float>& samples, std::string& error) {
    // Read in blocks: some formats report no frame count up front.
    std::vector<float> block(static_cast<size_t>(4096) * static_cast<size_t>(channels));
    for (;;) {
        const sf_count_t frames = sf_readf_float(sound, block.data(), 4096);
        if (frames <= 0) break;
        samples.insert(samples.end(), block.begin(), block.begin() + frames * channels);
    }
    const int code = sf_error(sound);
    sf_close(sound);
    if (code == SF_ERR_NO_ERROR) return true;
    error = sf_error_number(code);
    return false;
}

} // namespace

void AudioDecoder::DecodeInto(const std::filesystem::path& file, AudioClip& clip) {
    SF_INFO info{};
    std::string error;
    SNDFILE* sound = Open(file, info, error);
    if (!sound) {
        clip.Fail(error);
        return;
    }
    std::vector<float> samples;
    if (info.frames > 0 && info.frames < SF_COUNT_MAX)
        samples.reserve(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    if (!ReadAll(sound, info.channels, samples, error)) {
        clip.Fail("cannot decode " + file.string() + ": " + error);
        return;
    }
    clip.Finish(std::move(samples), info.channels, info.samplerate);
}

void AudioDecoder::ReadHeaderInto(const std::filesystem::path& file, AudioClip& clip) {
    SF_INFO info{};
    std::string error;
    SNDFILE* sound = Open(file, info, error);
    if (!sound) {
        clip.Fail(error);
        return;
    }
    sf_close(sound);
    if (info.frames <= 0 || info.frames >= SF_COUNT_MAX) {
        DecodeInto(file, clip);
        return;
    }
    clip.FinishFromHeader(info.channels, info.samplerate, static_cast<long long>(info.frames), file);
}

std::vector<float> AudioDecoder::DecodeSamples(const std::filesystem::path& file, int channels) {
    SF_INFO info{};
    std::string error;
    std::vector<float> samples;
    SNDFILE* sound = Open(file, info, error);
    if (!sound) return samples;
    if (info.channels != channels) {
        sf_close(sound);
        return samples;
    }
    if (!ReadAll(sound, info.channels, samples, error)) samples.clear();
    return samples;
}

} // namespace engine
