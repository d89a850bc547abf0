/*
 * Turns strings into places in two texture atlases, one for screen texts and one for mipmapped
 * world texts, by drawing them with SDL_ttf and copying their coverage. A request runs from Find
 * through FontAt to an atlas; FitSize goes through Measure, which also asks FontAt. Texts, sizes,
 * fits and fonts sit in maps stamped with the frame of their last use, and EndFrame drops stale
 * entries by that counter. If SDL_ttf or the font fails at construction, fontOk stays false and no
 * text is rendered.
 */
#include "engine/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace engine {

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line, '\n')) lines.push_back(line);
    // getline gives no empty line after a final '\n', so it is added here: "a\n" becomes "a" and
    // "", two lines of height.
    if (!text.empty() && text.back() == '\n') lines.emplace_back();
    return lines;
}

} // namespace

namespace {

// Screen texts' pages of 2048 pixels a side; world texts' of 4096, enough for all those a view shows, with
// mipmaps down to a texel of 32 pixels (their em is 64), below which a text is a smudge of a few pixels.
constexpr int screenPageSize = 2048;
constexpr int worldPageSize = 4096;
constexpr int worldLevels = 6;

} // namespace

TextRenderer::TextRenderer(const std::filesystem::path& file)
    : fontFile(file), screenPages(screenPageSize, 1, true), worldPages(worldPageSize, worldLevels, false) {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "orbeat: cannot start the text renderer: %s; texts are not drawn\n", TTF_GetError());
        return;
    }
    // Set before the font is tried, so that the destructor still calls TTF_Quit when only the font
    // fails.
    ttfStarted = true;
    TTF_Font* probe = TTF_OpenFont(fontFile.c_str(), 32);
    if (!probe) {
        std::fprintf(stderr, "orbeat: cannot open the font %s: %s; texts are not drawn\n", fontFile.c_str(), TTF_GetError());
        return;
    }
    fontOk = true;
    fonts[32] = {probe, 0};
}

TextRenderer::~TextRenderer() {
    for (auto& [size, sized] : fonts) TTF_CloseFont(sized.font);
    if (ttfStarted) TTF_Quit();
}

TTF_Font* TextRenderer::FontAt(int pixelSize) {
    if (!fontOk) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    // operator[] makes an empty entry for a new size. If the font cannot be opened the entry is
    // erased again, so that no null font is left to be closed later; the reference is dead after
    // that, hence the fresh look-up for the result.
    SizedFont& sized = fonts[pixelSize];
    if (!sized.font) sized.font = TTF_OpenFont(fontFile.c_str(), pixelSize);
    sized.lastUsed = frame;
    if (!sized.font) fonts.erase(pixelSize);
    return fonts.count(pixelSize) ? fonts[pixelSize].font : nullptr;
}

Vector2 TextRenderer::Measure(const std::string& text, int pixelSize) {
    if (!fontOk || text.empty()) return {};
    if (auto it = sizes.find(KeyView{text, pixelSize}); it != sizes.end()) {
        it->second.lastUsed = frame;
        return it->second.pixels;
    }
    TTF_Font* font = FontAt(pixelSize);
    if (!font) return {};
    int widest = 0;
    const std::vector<std::string> lines = Lines(text);
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    // Empty lines add height but no width: three lines at a line skip of 37 are 111 pixels high,
    // even if the middle one is empty.
    const Vector2 pixels{static_cast<float>(widest), static_cast<float>(TTF_FontLineSkip(font) * static_cast<int>(lines.size()))};
    sizes.emplace(Key{text, pixelSize}, Size{pixels, frame});
    return pixels;
}

int TextRenderer::FitSize(const std::string& text, int maxSize, Vector2 box) {
    // Packs the maximum size and the box, rounded to whole pixels, into one number, so that boxes
    // differing by a fraction of a pixel share an answer.
    const int64_t variant = (static_cast<int64_t>(std::clamp(maxSize, 0, 1 << 12)) << 40) |
                            (static_cast<int64_t>(std::clamp<long>(std::lround(box.x), 0, 1 << 20)) << 20) |
                            static_cast<int64_t>(std::clamp<long>(std::lround(box.y), 0, (1 << 20) - 1));
    const KeyView key{text, variant};
    if (auto it = fits.find(key); it != fits.end()) {
        it->second.lastUsed = frame;
        return it->second.size;
    }
    int size = std::max(maxSize, 1);
    const Vector2 measured = Measure(text, size);
    if (measured.x <= box.x && measured.y <= box.y) {
        fits.emplace(Key{text, variant}, Fit{size, frame});
        return size;
    }
    // First guess from the tighter side: at size 40 a text of 300 × 50 in a box of 200 × 60 has
    // ratios 0.67 and 1.2, so the search starts at 26 instead of walking down from 40.
    const float ratio = std::min(measured.x > 0 ? box.x / measured.x : 1.0f, measured.y > 0 ? box.y / measured.y : 1.0f);
    size = std::max(1, static_cast<int>(static_cast<float>(size) * ratio));
    // Glyph metrics do not scale exactly; step down until it fits.
    while (size > 1) {
        const Vector2 m = Measure(text, size);
        if (m.x <= box.x && m.y <= box.y) break;
        --size;
    }
    fits.emplace(Key{text, variant}, Fit{size, frame});
    return size;
}

const TextRenderer::Texture* TextRenderer::Get(const std::string& text, int pixelSize, TextAlignment alignment) {
    return Find(text, pixelSize, alignment, false);
}

const TextRenderer::Texture* TextRenderer::GetMipmapped(const std::string& text, int pixelSize, TextAlignment alignment) {
    return Find(text, pixelSize, alignment, true);
}

const TextRenderer::Texture* TextRenderer::Find(const std::string& text, int pixelSize, TextAlignment alignment, bool mipmapped) {
    if (!fontOk || text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Size, alignment and atlas in one number, which needs alignment values below 4: size 32 with
    // alignment value 1 and mipmaps gives (128 + 1) * 2 + 1 = 259.
    const int64_t variant = (pixelSize * 4 + static_cast<int>(alignment)) * 2 + (mipmapped ? 1 : 0);
    if (auto it = cache.find(KeyView{text, variant}); it != cache.end()) {
        it->second.lastUsed = frame;
        return it->second.id ? &it->second : nullptr;
    }
    TTF_Font* font = FontAt(pixelSize);
    if (!font) return nullptr;
    const std::vector<std::string> lines = Lines(text);
    const int lineSkip = TTF_FontLineSkip(font);
    std::vector<SDL_Surface*> rendered;
    int width = 1;
    for (const std::string& line : lines) {
        SDL_Surface* surface = nullptr;
        if (!line.empty()) {
            SDL_Surface* raw = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
            if (raw) {
                surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
                SDL_FreeSurface(raw);
            }
        }
        if (surface) width = std::max(width, surface->w);
        // Empty or failed lines are pushed as null, so that an index in rendered still gives the
        // line's row.
        rendered.push_back(surface);
    }
    const int height = std::max(1, lineSkip * static_cast<int>(lines.size()));
    // Coverage bytes, rows from the top down.
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* s = rendered[i];
        if (!s) continue;
        int x0 = 0;
        // In a text 100 wide, a line of 60 starts at 20 when centred and at 40 when aligned right.
        if (alignment == TextAlignment::Center) x0 = (width - s->w) / 2;
        else if (alignment == TextAlignment::Right) x0 = width - s->w;
        const int y0 = static_cast<int>(i) * lineSkip;
        // A surface can be taller than the line skip; the test against height keeps the last line
        // from writing past the buffer.
        for (int y = 0; y < s->h && y0 + y < height; ++y) {
            // Rows are stepped by pitch, which may be more than four bytes a pixel; the alpha is
            // byte 3 of each pixel on a little-endian machine.
            const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
            for (int x = 0; x < s->w && x0 + x < width; ++x)
                coverage[static_cast<size_t>(y0 + y) * static_cast<size_t>(width) + static_cast<size_t>(x0 + x)] = row[x * 4 + 3];
        }
        SDL_FreeSurface(s);
    }
    const std::optional<TextAtlas::Region> region = (mipmapped ? worldPages : screenPages).Place(coverage, width, height);
    if (!region) {
        // Larger than any page the driver can make: kept as not drawn, so that it is not rendered again
        // every frame.
        cache.emplace(Key{text, variant}, Texture{});
        return nullptr;
    }
    Texture texture;
    texture.id = region->texture;
    texture.width = width;
    texture.height = height;
    texture.u0 = region->u0;
    texture.v0 = region->v0;
    texture.u1 = region->u1;
    texture.v1 = region->v1;
    texture.lastUsed = frame;
    texture.region = *region;
    texture.mipmapped = mipmapped;
    // The pointer stays valid while other texts are added, since unordered_map does not move its
    // elements, but only until EndFrame drops the entry.
    return &cache.emplace(Key{text, variant}, texture).first->second;
}

void TextRenderer::EndFrame(int64_t keepFrames) {
    ++frame;
    std::erase_if(fits, [&](const auto& entry) { return frame - entry.second.lastUsed > keepFrames; });
    std::erase_if(sizes, [&](const auto& entry) { return frame - entry.second.lastUsed > keepFrames; });
    for (auto it = fonts.begin(); it != fonts.end();) {
        // One font is kept however old it is.
        if (frame - it->second.lastUsed > keepFrames && fonts.size() > 1) {
            TTF_CloseFont(it->second.font);
            it = fonts.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = cache.begin(); it != cache.end();) {
        // With keepFrames 180, a text last used in frame 10 goes when the counter reaches 191. Its
        // place must go back to the atlas it came from, which mipmapped tells.
        if (frame - it->second.lastUsed > keepFrames) {
            (it->second.mipmapped ? worldPages : screenPages).Release(it->second.region);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
