#pragma once

#include "engine/TextLabel.h"
#include "engine/Vector2.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Renders strings with SDL2_ttf into OpenGL textures (white text, alpha = coverage; drawing tints them)
// and keeps them cached by string, pixel size and alignment; textures unused for a while are released.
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

    // A string's texture: lines (split at '\n') stacked, each aligned in the widest line's width.
    struct Texture {
        unsigned int id = 0;
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
        bool mipmapped = false;
    };
    // The cached or newly rendered texture; nullptr for an empty string or without a font.
    const Texture* Get(const std::string& text, int pixelSize, TextAlignment alignment);
    // The same with mipmaps, for a text drawn smaller than its pixels (a world text far from the camera):
    // it stays smooth, and a software rasterizer samples it from a level near its size on the screen.
    const Texture* GetMipmapped(const std::string& text, int pixelSize, TextAlignment alignment);
    // Size in pixels text takes at pixelSize.
    Vector2 Measure(const std::string& text, int pixelSize);
    // The largest pixel size up to maxSize at which text fits box (at least 1).
    int FitSize(const std::string& text, int maxSize, Vector2 box);
    // Advances the cache's clock; textures unused for more than keepFrames frames are released.
    void EndFrame(int64_t keepFrames = 180);
    size_t CachedCount() const { return cache.size(); }

private:
    using Key = std::pair<std::string, int>; // text, pixel size × 4 + alignment
    struct SizedFont {
        TTF_Font* font = nullptr;
        int64_t lastUsed = 0;
    };
    struct Fit {
        int size = 1;
        int64_t lastUsed = 0;
    };

    // The cached or newly rendered texture, as Get gives it.
    Texture* Find(const std::string& text, int pixelSize, TextAlignment alignment);
    // The font opened at pixelSize: one per size, because changing a font's size drops its glyph cache.
    TTF_Font* FontAt(int pixelSize);

    std::filesystem::path fontFile;
    bool fontOk = false;
    bool ttfStarted = false;
    std::map<int, SizedFont> fonts;
    std::map<Key, Texture> cache;
    std::map<std::string, Fit> fits; // text, maximum size and box → fitting size
    int64_t frame = 0;
};

} // namespace engine
