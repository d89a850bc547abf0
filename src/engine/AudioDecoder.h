#pragma once

#include "engine/AudioClip.h"

#include <filesystem>
#include <memory>

namespace engine {

// Decodes WAV, OGG Vorbis and FLAC files into clips.
class AudioDecoder {
public:
    // Decodes file into clip (which must be Pending); a file that cannot be read or decoded fails the
    // clip with a reason naming the file.
    static void DecodeInto(const std::filesystem::path& file, AudioClip& clip);
};

} // namespace engine
