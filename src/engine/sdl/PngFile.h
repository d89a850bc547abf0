#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// An 8-bit RGB or RGBA image, rows from the top down.
struct PngImage {
    int width = 0;
    int height = 0;
    int channels = 0; // 3 or 4
    std::vector<uint8_t> pixels;
};

// Reads and writes PNG files.
class PngFile {
public:
    // Writes image; false with a reason on failure.
    static bool Write(const std::filesystem::path& file, const PngImage& image, std::string& error);
    // Reads file as RGBA (any PNG colour type); false with a reason on failure.
    static bool Read(const std::filesystem::path& file, PngImage& image, std::string& error);
};

} // namespace engine
