#include "engine/AudioDecoder.h"

#include <sndfile.h>

#include <vector>

namespace engine {

void AudioDecoder::DecodeInto(const std::filesystem::path& file, AudioClip& clip) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound) {
        clip.Fail("cannot decode " + file.string() + ": " + sf_strerror(nullptr));
        return;
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(sound);
        clip.Fail("cannot decode " + file.string() + ": bad format");
        return;
    }
    std::vector<float> samples;
    // Read in blocks: some formats report no frame count up front.
    std::vector<float> block(static_cast<size_t>(4096) * static_cast<size_t>(info.channels));
    for (;;) {
        const sf_count_t frames = sf_readf_float(sound, block.data(), 4096);
        if (frames <= 0) break;
        samples.insert(samples.end(), block.begin(), block.begin() + frames * info.channels);
    }
    const int error = sf_error(sound);
    sf_close(sound);
    if (error != SF_ERR_NO_ERROR) {
        clip.Fail("cannot decode " + file.string() + ": " + sf_error_number(error));
        return;
    }
    clip.Finish(std::move(samples), info.channels, info.samplerate);
}

} // namespace engine
