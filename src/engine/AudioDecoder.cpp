#include "engine/AudioDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <string>
#include <thread>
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

// How many stretches a file is decoded in at once: one for short sounds, up to four cores' worth for a song.
int PartsFor(const SF_INFO& info) {
    constexpr sf_count_t framesPerPart = 1 << 20; // about 22 s at 48 kHz
    if (!info.seekable || info.frames <= framesPerPart || info.frames >= SF_COUNT_MAX) return 1;
    const auto cores = static_cast<sf_count_t>(std::max(1u, std::thread::hardware_concurrency()));
    return static_cast<int>(std::min({info.frames / framesPerPart, cores, sf_count_t{4}}));
}

// Decodes a seekable file of known length in parts stretches at once, each from its own handle into its
// own place of samples; the samples are those of a decode from start to end. False when a stretch cannot be
// opened, sought or read whole.
bool ReadInParts(const std::filesystem::path& file, const SF_INFO& info, int parts, std::vector<float>& samples) {
    const auto channels = static_cast<size_t>(info.channels);
    samples.assign(static_cast<size_t>(info.frames) * channels, 0.0f);
    std::vector<char> read(static_cast<size_t>(parts), 0); // each stretch read whole
    auto readPart = [&](int part) {
        const sf_count_t from = info.frames * part / parts;
        const sf_count_t count = info.frames * (part + 1) / parts - from;
        SF_INFO partInfo{};
        std::string ignored;
        SNDFILE* sound = Open(file, partInfo, ignored);
        if (!sound) return;
        if (partInfo.frames == info.frames && partInfo.channels == info.channels &&
            (from == 0 || sf_seek(sound, from, SEEK_SET) == from)) {
            float* into = samples.data() + static_cast<size_t>(from) * channels;
            sf_count_t done = 0;
            while (done < count) {
                const sf_count_t got = sf_readf_float(sound, into + static_cast<size_t>(done) * channels, count - done);
                if (got <= 0) break;
                done += got;
            }
            read[static_cast<size_t>(part)] = done == count && sf_error(sound) == SF_ERR_NO_ERROR;
        }
        sf_close(sound);
    };
    std::vector<std::thread> workers;
    for (int part = 1; part < parts; ++part) workers.emplace_back(readPart, part);
    readPart(0);
    for (std::thread& worker : workers) worker.join();
    const bool whole = std::all_of(read.begin(), read.end(), [](char r) { return r != 0; });
    if (!whole) samples.clear();
    return whole;
}

} // namespace

void AudioDecoder::DecodeInto(const std::filesystem::path& file, AudioClip& clip, int parts) {
    SF_INFO info{};
    std::string error;
    SNDFILE* sound = Open(file, info, error);
    if (!sound) {
        clip.Fail(error);
        return;
    }
    parts = parts == 0 ? PartsFor(info) : std::min(parts, 16);
    if (parts > 1 && info.seekable && info.frames > 0 && info.frames < SF_COUNT_MAX) {
        std::vector<float> samples;
        if (ReadInParts(file, info, parts, samples)) {
            sf_close(sound);
            clip.Finish(std::move(samples), info.channels, info.samplerate);
            return;
        }
        // A file that does not read in stretches (shorter than its header says, or that does not seek) is
        // decoded from start to end, as one that was never split.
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
