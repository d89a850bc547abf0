#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An image in memory: width × height pixels of red, green, blue, alpha bytes, rows from the bottom up.
// Images draw it as their sprite; the real backend uploads it once and again after a change.
class Texture2D {
public:
    // A texture of the given size, every pixel transparent black (sizes below 1 become 1).
    Texture2D(int width, int height, std::string name = "Texture");

    const std::string& Name() const { return name; }
    int Width() const { return width; }
    int Height() const { return height; }
    uint64_t Id() const { return id; }
    uint64_t Version() const { return version; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    // Sets one pixel (components 0 to 255); ignored outside the texture.
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Counts as one change for the uploader; call after a run of SetPixel.
    void Apply() { ++version; }

private:
    std::string name;
    int width;
    int height;
    uint64_t id;
    uint64_t version = 1;
    std::vector<uint8_t> pixels;
};

} // namespace engine
