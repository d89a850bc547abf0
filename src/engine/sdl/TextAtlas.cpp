/*
 * Keeps many small coverage bitmaps, such as texts, in a few shared OpenGL textures, the pages.
 * Place looks for room page by page and adds a page when none has it; the pixels then go through
 * BoxPixels and Upload into each mipmap level, and the caller gets a Region with the texture and
 * its coordinates. Release gives the box back and may delete the page's texture. A deleted page
 * stays in the list as a hole with texture 0, because regions refer to pages by index. Calls that
 * reach OpenGL need the context current.
 */
#include "engine/sdl/TextAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

namespace {

// The white rectangle's side in pixels: its middle texel is white under any filter of its own level.
constexpr int whiteSide = 4;

} // namespace

// With mipmaps a cell is as wide as one texel of the smallest level: 4 levels give cell 8 and gap
// 8, one level gives 4 and 2. Upload halves box positions and sizes once per level, which is exact
// just for multiples of the cell. cell and gap are computed from members before them, so the
// declaration order matters. The white rectangle exists with a single level only.
TextAtlas::TextAtlas(int size, int levelCount, bool white)
    : pageSize(size), levels(std::max(levelCount, 1)), cell(levels > 1 ? 1 << (levels - 1) : 4), gap(levels > 1 ? cell : 2),
      whiteCell(white && levels == 1) {}

TextAtlas::~TextAtlas() {
    for (const Page& page : pages)
        if (page.texture) glDeleteTextures(1, &page.texture);
}

// Makes the page on first use, and gives 0 when a page of this size exceeds the largest texture.
// AddPage fills the first hole, so the page it makes here is at the front.
unsigned int TextAtlas::FirstPage() {
    if ((pages.empty() || !pages.front().texture) && !AddPage(0)) return 0;
    return pages.front().texture;
}

// Holes left by deleted pages are not counted.
int TextAtlas::PageCount() const {
    return static_cast<int>(std::count_if(pages.begin(), pages.end(), [](const Page& p) { return p.texture != 0; }));
}

// Averages each 2 x 2 block, adding 2 to round to the nearest: 255, 255, 0, 0 sum to 510 and give
// 128. The largest sum, 1020, gives 255, so the byte cannot overflow. An odd last row or column
// would be dropped.
std::vector<uint8_t> TextAtlas::HalfSize(const std::vector<uint8_t>& pixels, int width, int height) {
    const int w = width / 2, h = height / 2;
    std::vector<uint8_t> half(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const uint8_t* top = &pixels[static_cast<size_t>(2 * y) * static_cast<size_t>(width)];
        const uint8_t* bottom = top + width;
        for (int x = 0; x < w; ++x) {
            const int sum = top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1];
            half[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = static_cast<uint8_t>((sum + 2) / 4);
        }
    }
    return half;
}

// Doubles the page size until minimum fits: 1024 with a minimum of 1116 gives 2048. Null when that
// exceeds the largest texture. The pointer returned points into pages and is good until the next
// page is added.
TextAtlas::Page* TextAtlas::AddPage(int minimum) {
    if (largestTexture == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
    int size = pageSize;
    while (size < minimum) size *= 2;
    if (size > largestTexture) return nullptr;
    // A hole is filled before the list grows, which leaves the indices of the other pages as they
    // are. The packer of size 0 is a placeholder, replaced just below.
    auto hole = std::find_if(pages.begin(), pages.end(), [](const Page& p) { return p.texture == 0; });
    if (hole == pages.end()) hole = pages.insert(pages.end(), Page{0, 0, AtlasPacker(0, 0, 1, 0), std::nullopt});
    Page& page = *hole;
    page = Page{0, size, AtlasPacker(size, size, cell, gap), std::nullopt};
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    // Rows are packed bytes. OpenGL's default alignment of 4 would expect padding after the rows
    // of levels narrower than 4 texels.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Every level starts transparent, which the gaps between texts rely on.
    const std::vector<uint8_t> clear(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    for (int level = 0; level < levels; ++level)
        glTexImage2D(GL_TEXTURE_2D, level, GL_R8, size >> level, size >> level, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Without this limit OpenGL would expect levels down to 1 x 1 and treat the mipmapped texture
    // as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Read as white with the coverage as alpha, as the sprite textures are.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    if (whiteCell) {
        // Takes a box in the page's packer like a text does, so an otherwise empty page counts 1;
        // Release allows for it.
        page.white = page.packer.Place(whiteSide, whiteSide);
        if (page.white) Upload(page, *page.white, BoxPixels(*page.white, std::vector<uint8_t>(whiteSide * whiteSide, 255), whiteSide, whiteSide));
    }
    return &page;
}

// pixels must fill the whole box. Each level is made from the one before: with 4 levels, a 16 x 8
// box at x 24 goes up as 16 x 8, 8 x 4, 4 x 2 and 2 x 1, at x 24, 12, 6 and 3.
void TextAtlas::Upload(const Page& page, const AtlasPacker::Box& box, std::vector<uint8_t> pixels) {
    // The whole box, its gap included, so that nothing an earlier text left there shows.
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int width = box.width, height = box.height;
    for (int level = 0; level < levels; ++level) {
        if (level > 0) {
            pixels = HalfSize(pixels, width, height);
            width /= 2;
            height /= 2;
        }
        glTexSubImage2D(GL_TEXTURE_2D, level, box.x >> level, box.y >> level, width, height, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    }
}

// The box's pixels: the coverage in its top left corner, transparent around it.
std::vector<uint8_t> TextAtlas::BoxPixels(const AtlasPacker::Box& box, const std::vector<uint8_t>& coverage, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(box.width) * static_cast<size_t>(box.height), 0);
    for (int y = 0; y < height; ++y)
        std::copy_n(&coverage[static_cast<size_t>(y) * static_cast<size_t>(width)], width,
                    &pixels[static_cast<size_t>(y) * static_cast<size_t>(box.width)]);
    return pixels;
}

// Gives nothing for an empty size, for coverage shorter than width times height, or when no page
// large enough can be made.
std::optional<TextAtlas::Region> TextAtlas::Place(const std::vector<uint8_t>& coverage, int width, int height) {
    if (width < 1 || height < 1 || coverage.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return std::nullopt;
    const auto placeIn = [&](size_t index) -> std::optional<Region> {
        Page& page = pages[index];
        const std::optional<AtlasPacker::Box> box = page.packer.Place(width, height);
        if (!box) return std::nullopt;
        Upload(page, *box, BoxPixels(*box, coverage, width, height));
        return RegionOf(page, static_cast<int>(index), *box, width, height);
    };
    for (size_t index = 0; index < pages.size(); ++index)
        if (pages[index].texture)
            if (std::optional<Region> region = placeIn(index)) return region;
    // A new page, with room for the text beside its white rectangle.
    const Page* page = AddPage(std::max(width, height) + 2 * (cell + gap) + whiteSide);
    if (!page) return std::nullopt;
    // The index is worked out from the pointer, because the new page may have filled a hole in the
    // middle of the list.
    return placeIn(static_cast<size_t>(page - pages.data()));
}

// A region must be released once and not drawn afterwards: its page index may by then belong to a
// page made anew in the same slot.
void TextAtlas::Release(const Region& region) {
    if (region.page < 0 || region.page >= static_cast<int>(pages.size())) return;
    Page& page = pages[static_cast<size_t>(region.page)];
    if (!page.texture) return;
    page.packer.Release(region.box);
    // The first page stays, ready for the next text.
    if (region.page > 0 && page.packer.Count() == (page.white ? 1 : 0)) {
        glDeleteTextures(1, &page.texture);
        page.texture = 0;
    }
}

// With texture 0 any page's white will do, and a page is made if there is none; otherwise the
// white must lie in that very texture, or nothing is returned.
std::optional<TextAtlas::Region> TextAtlas::White(unsigned int texture) {
    if (!whiteCell) return std::nullopt;
    if (texture == 0 && !FirstPage()) return std::nullopt;
    for (size_t index = 0; index < pages.size(); ++index) {
        const Page& page = pages[index];
        if (!page.texture || !page.white || (texture != 0 && page.texture != texture)) continue;
        // The middle of the rectangle, where every filter reads white.
        AtlasPacker::Box middle = *page.white;
        middle.x += whiteSide / 2;
        middle.y += whiteSide / 2;
        // Width and height 0 make both corners the same point, so a quad drawn with it reads white
        // throughout. The region's box is shifted by 2 from the packed one and is not meant for
        // Release.
        Region region = RegionOf(page, static_cast<int>(index), middle, 0, 0);
        return region;
    }
    return std::nullopt;
}

// Divides by the page's own size, since pages can differ. The corners enclose the text without its
// gap: x 128 and width 100 on a page of 1024 give u from 0.125 to about 0.223.
TextAtlas::Region TextAtlas::RegionOf(const Page& page, int index, const AtlasPacker::Box& box, int width, int height) const {
    const float size = static_cast<float>(page.size);
    Region region;
    region.texture = page.texture;
    region.page = index;
    region.box = box;
    region.u0 = static_cast<float>(box.x) / size;
    region.v0 = static_cast<float>(box.y) / size;
    region.u1 = static_cast<float>(box.x + width) / size;
    region.v1 = static_cast<float>(box.y + height) / size;
    return region;
}

} // namespace engine
