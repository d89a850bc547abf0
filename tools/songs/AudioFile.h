#pragma once

// Reading and writing the rendered songs and sound effects through libsndfile.

#include <string>
#include <vector>

namespace orbeat::songs {

enum class AudioFormat { Wav, Flac, OggVorbis };

struct AudioData {
    int sampleRate = 44100;
    int channels = 2;
    std::vector<float> samples; // interleaved frames, full scale +-1

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    // The frames summed to one channel (the mean of the channels).
    std::vector<float> Mono() const;
};

class AudioFile {
public:
    // Writes 16-bit WAV or FLAC, or Ogg Vorbis at the given quality (0 to 1), first to a temporary file
    // beside `path` and then renamed over it, so an interrupted write leaves no half file. Creates the
    // folder. Throws std::runtime_error with libsndfile's message on failure.
    static void Write(const std::string& path, const AudioData& audio, AudioFormat format, double quality = 0.5);

    // Decodes a whole file. Throws std::runtime_error when it cannot be opened or decoded.
    static AudioData Read(const std::string& path);
};

} // namespace orbeat::songs
