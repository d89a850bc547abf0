#pragma once

#include "engine/TextLabel.h"
#include "engine/Vector2.h"
#include "engine/sdl/TextAtlas.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Renders strings with SDL2_ttf into text atlases (white text, alpha = coverage; drawing tints them) and
// keeps them cached by string, pixel size and alignment; texts unused for a while give their place back.
// Screen texts share pages without mipmaps, world texts pages with them, so that a frame's texts come
// from a page or two and are drawn in runs (see TextQuads).
class TextRenderer {
public:
    // The font the game's texts use: it has Hangul and Latin letters.
    static constexpr const char* FontFile = "/usr/share/fonts/truetype/nanum/NanumSquareRoundR.ttf";

    // Opens the font; without it (said once on standard error) no text is drawn.
    explicit TextRenderer(const std::filesystem::path& fontFile = FontFile);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool HasFont() const { return fontOk; }

    // A string's place: lines (split at '\n') stacked, each aligned in the widest line's width, in width ×
    // height pixels of the page texture id, at u0, v0 (the top left) to u1, v1.
    struct Texture {
        unsigned int id = 0;
        int width = 0;
        int height = 0;
        float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
        int64_t lastUsed = 0;
        TextAtlas::Region region;
        bool mipmapped = false;
    };
    // The cached or newly rendered texture; nullptr for an empty string, without a font, or for a text larger
    // than the driver's largest texture.
    const Texture* Get(const std::string& text, int pixelSize, TextAlignment alignment);
    // The same with mipmaps, for a text drawn smaller than its pixels (a world text far from the camera):
    // it stays smooth, and a software rasterizer samples it from a level near its size on the screen.
    const Texture* GetMipmapped(const std::string& text, int pixelSize, TextAlignment alignment);
    // Size in pixels text takes at pixelSize (kept like the texts, so that asking again costs a look-up).
    Vector2 Measure(const std::string& text, int pixelSize);
    // The largest pixel size up to maxSize at which text fits box (at least 1).
    int FitSize(const std::string& text, int maxSize, Vector2 box);
    // Advances the cache's clock; textures unused for more than keepFrames frames are released.
    void EndFrame(int64_t keepFrames = 180);
    size_t CachedCount() const { return cache.size(); }
    // The screen pages' white rectangle in the page texture (any page for 0), for the plain shapes drawn in
    // the runs of screen texts.
    std::optional<TextAtlas::Region> White(unsigned int texture) { return screenPages.White(texture); }
    // The first page of the screen texts' or the world texts' pages, made if needed (for a warm-up).
    unsigned int FirstPage(bool mipmapped) { return (mipmapped ? worldPages : screenPages).FirstPage(); }

private:
    struct Key {
        std::string text;
        int64_t variant = 0; // a text's pixel size, alignment and pages; a fit's maximum size and box
        bool operator==(const Key&) const = default;
    };
    struct KeyView {
        std::string_view text;
        int64_t variant = 0;
    };
    // Finds a key from a view of its text, without copying the text.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const { return std::hash<std::string_view>()(k.text) * 31u + static_cast<size_t>(k.variant); }
        size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.variant}); }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const KeyView& a, const Key& b) const { return a.variant == b.variant && a.text == b.text; }
        bool operator()(const Key& a, const KeyView& b) const { return b.variant == a.variant && b.text == a.text; }
        bool operator()(const Key& a, const Key& b) const { return a == b; }
    };
    struct SizedFont {
        TTF_Font* font = nullptr;
        int64_t lastUsed = 0;
    };
    struct Fit {
        int size = 1;
        int64_t lastUsed = 0;
    };
    struct Size {
        Vector2 pixels;
        int64_t lastUsed = 0;
    };

    // The cached or newly rendered text, as Get and GetMipmapped give it.
    const Texture* Find(const std::string& text, int pixelSize, TextAlignment alignment, bool mipmapped);
    // The font opened at pixelSize: one per size, because changing a font's size drops its glyph cache.
    TTF_Font* FontAt(int pixelSize);

    std::filesystem::path fontFile;
    bool fontOk = false;
    bool ttfStarted = false;
    std::map<int, SizedFont> fonts;
    TextAtlas screenPages;
    TextAtlas worldPages;
    std::unordered_map<Key, Texture, KeyHash, KeyEqual> cache;
    std::unordered_map<Key, Fit, KeyHash, KeyEqual> fits; // text, maximum size and box → fitting size
    std::unordered_map<Key, Size, KeyHash, KeyEqual> sizes; // text, pixel size → its size
    int64_t frame = 0;
};

} // namespace engine
