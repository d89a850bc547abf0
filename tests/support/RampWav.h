#pragma once

#include <filesystem>

namespace support {

// Writes a 16-bit PCM WAV file of frames stereo frames at 8 kHz, a ramp (left rising, right falling), at path,
// and returns path.
std::filesystem::path WriteRampWav(const std::filesystem::path& path, int frames);

} // namespace support
