/*
 * Writes a WAV file field by field, low byte first whatever the host's byte order.
 */
#include "support/RampWav.h"

#include <cstdint>
#include <fstream>

namespace support {

std::filesystem::path WriteRampWav(const std::filesystem::path& path, int frames) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&out](uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
    const uint32_t bytes = static_cast<uint32_t>(frames) * 4;
    out.write("RIFF", 4);
    // 36 counts the header bytes after this field; 10 frames give 40 data bytes and 76 here.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(8000);
    u32(8000 * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (int i = 0; i < frames; ++i) {
        // The cast keeps the low 16 bits, so the ramp wraps after frame 4681 (32767).
        u16(static_cast<uint16_t>(i * 7));
        u16(static_cast<uint16_t>(-i * 7));
    }
    return path;
}

} // namespace support
