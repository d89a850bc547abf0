/*
 * Allocates a zeroed pixel buffer under an id from an atomic counter, and writes single pixels
 * into it.
 */
#include "engine/Texture2D.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture2D::Texture2D(int w, int h, std::string name)
    : name(std::move(name)), width(w < 1 ? 1 : w), height(h < 1 ? 1 : h), id(nextTextureId++),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

void Texture2D::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // Four bytes per pixel, row by row: in a texture 10 wide, pixel (3, 2) starts at byte 92.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
    pixels[i + 3] = a;
}

} // namespace engine
