#pragma once

#include "engine/AudioClip.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

// Decodes WAV, OGG Vorbis and FLAC files into clips.
class AudioDecoder {
public:
    // Decodes file into clip (which must be Pending); a file that cannot be read or decoded fails the
    // clip with a reason naming the file. A long seekable file (a song) is decoded in parts stretches at
    // once on as many threads (at most 16), each from its own seek; 0 chooses (one for short sounds, up to
    // four), 1 decodes from start to end alone. The samples are the same either way.
    static void DecodeInto(const std::filesystem::path& file, AudioClip& clip, int parts = 0);
    // Reads only file's header into clip (which must be Pending): its format and length, the samples
    // decoded when first read. A file whose header gives no length is decoded whole; one that cannot be
    // read fails the clip as DecodeInto does.
    static void ReadHeaderInto(const std::filesystem::path& file, AudioClip& clip);
    // Every sample of file, interleaved, when it has channels channels; none when it cannot be decoded.
    static std::vector<float> DecodeSamples(const std::filesystem::path& file, int channels);
};

} // namespace engine
