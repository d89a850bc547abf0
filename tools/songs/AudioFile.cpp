/*
 * Moves interleaved float audio between memory and sound files through libsndfile, and mixes it
 * down to one channel. Writing goes to a ".part" file that takes the final name once the frame
 * count written matches the frame count asked for, while reading decodes into a buffer sized from
 * the file's header. Both directions count in frames, so offsets into the sample vector are
 * multiplied by the channel count.
 */
#include "AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace orbeat::songs {

std::vector<float> AudioData::Mono() const {
    const std::size_t frames = Frames();
    // Frames() is 0 when the channel count is not positive, so the division by channels below is
    // never reached with zero.
    std::vector<float> mono(frames, 0.0f);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) {
            sum += samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        }
        mono[f] = sum / static_cast<float>(channels);
    }
    return mono;
}

void AudioFile::Write(const std::string& path, const AudioData& audio, AudioFormat format, double quality) {
    const std::filesystem::path target(path);
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path());
    }
    const std::string temporary = path + ".part";
    SF_INFO info{};
    info.samplerate = audio.sampleRate;
    info.channels = audio.channels;
    switch (format) {
    case AudioFormat::Wav:
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        break;
    case AudioFormat::Flac:
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        break;
    case AudioFormat::OggVorbis:
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        break;
    }
    SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        throw std::runtime_error(path + ": cannot write audio: " + sf_strerror(nullptr));
    }
    if (format == AudioFormat::OggVorbis) {
        // The quality goes in before the first frames, because the encoder is set up from it when
        // writing begins.
        double q = quality;
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &q, sizeof(q));
    }
    // With clipping on, samples beyond full scale are held at the 16-bit limits instead of
    // wrapping round to the opposite sign.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const sf_count_t frames = static_cast<sf_count_t>(audio.Frames());
    // The Vorbis encoder takes each call's frames on its stack: write in small pieces.
    constexpr sf_count_t Piece = 4096;
    sf_count_t written = 0;
    while (written < frames) {
        const sf_count_t n = std::min(Piece, frames - written);
        // The count is in frames but the pointer moves in samples: 10000 stereo frames go out as
        // 4096, 4096 and 1808, the last from sample 16384.
        const sf_count_t done = sf_writef_float(file, audio.samples.data() + written * audio.channels, n);
        if (done != n) {
            break;
        }
        written += n;
    }
    // The message is copied before the close, since the handle cannot be asked afterwards.
    const std::string error = sf_strerror(file);
    sf_close(file);
    if (written != frames) {
        std::filesystem::remove(temporary);
        throw std::runtime_error(path + ": audio write failed: " + error);
    }
    std::filesystem::rename(temporary, path);
}

AudioData AudioFile::Read(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        throw std::runtime_error(path + ": cannot read audio: " + sf_strerror(nullptr));
    }
    AudioData audio;
    audio.sampleRate = info.samplerate;
    audio.channels = info.channels;
    audio.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_float(file, audio.samples.data(), info.frames);
    sf_close(file);
    if (read < 0) {
        throw std::runtime_error(path + ": audio decode failed");
    }
    // The header's frame count can exceed what was decoded, so the unfilled tail is cut off.
    audio.samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
    return audio;
}

} // namespace orbeat::songs
