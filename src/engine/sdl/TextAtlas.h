#pragma once

#include "engine/sdl/AtlasPacker.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// Textures of coverage (one byte a pixel, read as white with that alpha) that hold many rendered texts
// side by side, so that the texts of a frame are drawn from a few textures in a few calls. With mipmaps,
// each text's smaller levels are made from its own pixels alone (a box filter over its place, which
// starts on a multiple of the smallest level's texel and is kept apart from its neighbours by one such
// texel), so a text drawn small stays smooth and never takes colour from the one beside it.
class TextAtlas {
public:
    // Pages of pageSize × pageSize pixels (a power of two; larger for a text that does not fit one); levels:
    // 1 for none, else the number of mipmap levels, each half the one before. With whiteCell (and no mipmaps),
    // every page also holds a small white rectangle, for plain shapes drawn in the same runs as its texts.
    TextAtlas(int pageSize, int levels, bool whiteCell);
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // Where a text lies: its page's texture and its pixels' rectangle in texture coordinates, v from the
    // text's top row.
    struct Region {
        unsigned int texture = 0;
        float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
        int page = -1;
        AtlasPacker::Box box;
    };
    // Copies width × height bytes of coverage (rows from the top down) into a page; nothing when no page
    // the driver can make would hold it.
    std::optional<Region> Place(const std::vector<uint8_t>& coverage, int width, int height);
    // Gives back a region Place returned; a page left empty is released.
    void Release(const Region& region);
    // The white rectangle's middle in the page of texture (any page when texture is 0, making the first if
    // there is none); nothing without white cells or for a texture that is no page of this atlas.
    std::optional<Region> White(unsigned int texture);
    // The first page's texture, made if there is none yet (0 when the driver cannot make one).
    unsigned int FirstPage();
    // Pages in use.
    int PageCount() const;

    // The next level of a rectangle of coverage of even width and height: each byte the rounded mean of
    // the 2 × 2 under it.
    static std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& pixels, int width, int height);

private:
    struct Page {
        unsigned int texture = 0;
        int size = 0;
        AtlasPacker packer;
        std::optional<AtlasPacker::Box> white;
    };

    // A new page of at least minimum pixels a side, or nothing beyond the driver's largest texture.
    Page* AddPage(int minimum);
    // Writes pixels (the whole box's) and the smaller levels made from them.
    void Upload(const Page& page, const AtlasPacker::Box& box, std::vector<uint8_t> pixels);
    static std::vector<uint8_t> BoxPixels(const AtlasPacker::Box& box, const std::vector<uint8_t>& coverage, int width, int height);
    Region RegionOf(const Page& page, int index, const AtlasPacker::Box& box, int width, int height) const;

    int pageSize, levels, cell, gap;
    bool whiteCell;
    int largestTexture = 0;
    std::vector<Page> pages; // a released page leaves a hole (texture 0) so that indices stay valid
};

} // namespace engine
