#pragma once

#include <optional>
#include <vector>

namespace engine {

// Places rectangles in a page of width × height pixels in shelves (rows of rectangles of similar height) and
// takes them back. Every rectangle starts on a multiple of the cell size and is followed, right and below,
// by at least gap pixels that belong to no other, so that a texture filtered from a page never mixes one
// rectangle's pixels with another's: with mipmaps down to a texel of cell pixels, a gap of one cell keeps
// each rectangle's texels apart at every level.
class AtlasPacker {
public:
    struct Box {
        int x = 0, y = 0;          // the rectangle's corner, pixels from the page's corner
        int width = 0, height = 0; // what it takes, its gap included (multiples of the cell size)
    };

    // cell and gap in pixels, cell at least 1, gap at least 0.
    AtlasPacker(int width, int height, int cell, int gap);

    // A place for a rectangle of width × height pixels (each at least 1), or nothing when the page has no room
    // left for it.
    std::optional<Box> Place(int width, int height);
    // Gives back a box that Place returned.
    void Release(const Box& box);
    // Boxes placed and not given back.
    int Count() const { return count; }

private:
    struct Span {
        int x = 0, width = 0;
    };
    struct Shelf {
        int y = 0, height = 0;
        std::vector<Span> free; // by x, never touching
    };

    int RoundUp(int value) const { return (value + cell - 1) / cell * cell; }
    static std::optional<int> TakeSpan(Shelf& shelf, int width);

    int pageWidth, pageHeight, cell, gap;
    std::vector<Shelf> shelves; // from the top down
    int count = 0;
};

} // namespace engine
