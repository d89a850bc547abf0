/*
 * Rasterizes the overlay's icons and boxes as white textures whose alpha carries the shape. Except
 * for the vignette, which computes its alpha pixel by pixel, a picture is a yes/no test of a point
 * that Draw samples across the texture. Each picture getter keeps its texture in a function-local
 * static: the first call draws it, later calls hand out the same object, so writing into one
 * changes it for every holder. Tinted stands apart, building a new texture at each call and
 * leaving its source untouched.
 */
#include "content/UISprites.h"

#include "engine/Mathf.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace orbeat {

namespace {

struct Point {
    float x;
    float y;
};

// A width × height texture whose pixels are white with the share of the pixel that inside covers, sampled
// 4 × 4 times. inside takes coordinates from -1 to 1 across the texture's width (y up, same unit).
std::shared_ptr<engine::Texture2D> Draw(const std::string& name, int width, int height,
                                        const std::function<bool(float, float)>& inside) {
    auto texture = std::make_shared<engine::Texture2D>(width, height, name);
    constexpr int samples = 4;
    const float unit = 2.0f / static_cast<float>(width);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            int hits = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const float x = -1.0f + (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / samples) * unit;
                    // The unit comes from the width, so y runs only to ± height / width: ± 1 for a
                    // square, ± 0.25 for 256 × 64. Row 0 gets the lowest y.
                    const float y = -static_cast<float>(height) / static_cast<float>(width) +
                                    (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / samples) * unit;
                    if (inside(x, y)) ++hits;
                }
            }
            // Multiplied before the integer division to keep the steps: 8 hits of 16 give 8 * 255
            // / 16 = 127, all 16 give 255.
            texture->SetPixel(px, py, 255, 255, 255, static_cast<uint8_t>(hits * 255 / (samples * samples)));
        }
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<engine::Texture2D> Square(const std::string& name, const std::function<bool(float, float)>& inside) {
    return Draw(name, 128, 128, inside);
}

// Even-odd test against a closed polygon.
bool InPolygon(const std::vector<Point>& polygon, float x, float y) {
    bool in = false;
    // j trails i by one and starts at the last point, which closes the polygon.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        // The first test holds only when the edge's ends lie on different sides of y, so b.y - a.y
        // is never zero in the division. A vertex exactly at y counts as below, which keeps two
        // edges meeting there from being miscounted.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// dx and dy measure how far the point lies beyond the corner circles' centres, and are 0 along the
// straight sides. With half sizes 0.98 and radius 0.28 the centres lie at 0.7, so (0.95, 0.95)
// gives 0.0625 + 0.0625 > 0.0784 and is outside. The radius must not exceed either half size.
bool InRoundedRect(float x, float y, float halfWidth, float halfHeight, float radius) {
    const float dx = std::max(std::fabs(x) - (halfWidth - radius), 0.0f);
    const float dy = std::max(std::fabs(y) - (halfHeight - radius), 0.0f);
    return std::fabs(x) <= halfWidth && std::fabs(y) <= halfHeight && dx * dx + dy * dy <= radius * radius;
}

// The implicit curve (x² + y² - 1)³ = x²y³. The factor 1.15 shrinks it to fit the texture and the
// 0.1 moves it down: on the axis it runs from about -0.96 to 0.78.
bool InHeart(float x, float y) {
    const float hx = x * 1.15f;
    const float hy = y * 1.15f + 0.1f;
    const float a = hx * hx + hy * hy - 1.0f;
    return a * a * a - hx * hx * hy * hy * hy <= 0.0f;
}

std::vector<Point> StarPolygon(float outer, float inner) {
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = engine::Mathf::PI * 0.5f + static_cast<float>(i) * engine::Mathf::PI / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        // Even points are the tips, the first straight up. A star reaches further up than down, so
        // the shift balances it: with outer 0.98 it spans about -0.85 to 0.92.
        points.push_back({r * std::cos(angle), r * std::sin(angle) - 0.06f});
    }
    return points;
}

} // namespace

std::shared_ptr<engine::Texture2D> UISprites::Tinted(const engine::Texture2D& shape, engine::Color color,
                                                     const std::string& name) {
    auto texture = std::make_shared<engine::Texture2D>(shape.Width(), shape.Height(), name);
    const std::vector<uint8_t>& pixels = shape.Pixels();
    auto scale = [](uint8_t value, float factor) {
        // Clamped before the cast, as a float outside the byte's range has no defined conversion;
        // factors above 1 saturate at 255.
        return static_cast<uint8_t>(std::clamp(static_cast<float>(value) * factor, 0.0f, 255.0f));
    };
    for (int y = 0; y < shape.Height(); ++y) {
        for (int x = 0; x < shape.Width(); ++x) {
            // Four bytes a pixel, row after row.
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(shape.Width()) + static_cast<size_t>(x)) * 4;
            texture->SetPixel(x, y, scale(pixels[i], color.r), scale(pixels[i + 1], color.g), scale(pixels[i + 2], color.b),
                              scale(pixels[i + 3], color.a));
        }
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<engine::Texture2D> UISprites::Star() {
    static const auto texture = [] {
        const std::vector<Point> star = StarPolygon(0.98f, 0.42f);
        return Square("Star", [star](float x, float y) { return InPolygon(star, x, y); });
    }();
    return texture;
}

std::shared_ptr<engine::Texture2D> UISprites::Heart() {
    static const auto texture = Square("Heart", InHeart);
    return texture;
}

std::shared_ptr<engine::Texture2D> UISprites::BrokenHeart() {
    static const auto texture = Square("BrokenHeart", [](float x, float y) {
        if (!InHeart(x, y)) return false;
        // A zigzag crack down the middle, 0.07 wide.
        const float phase = std::fmod(std::fabs(y + 2.0f), 0.5f) / 0.5f;
        // phase climbs from 0 to 1 every 0.5 of y and is folded into a triangle wave, so the
        // crack's centre swings between -0.1 (y = 0) and 0.1 (y = 0.25).
        const float crack = (phase < 0.5f ? phase : 1.0f - phase) * 0.4f - 0.1f;
        return std::fabs(x - crack) > 0.07f;
    });
    return texture;
}

std::shared_ptr<engine::Texture2D> UISprites::Disc() {
    static const auto texture = Square("Disc", [](float x, float y) { return x * x + y * y <= 0.96f; });
    return texture;
}

std::shared_ptr<engine::Texture2D> UISprites::Frame() {
    static const auto texture = Square("Frame", [](float x, float y) {
        // The inner rectangle cut out of the outer one leaves a band 0.12 wide; its smaller radius
        // keeps the band nearly as wide round the corners.
        return InRoundedRect(x, y, 0.98f, 0.98f, 0.28f) && !InRoundedRect(x, y, 0.86f, 0.86f, 0.18f);
    });
    return texture;
}

std::shared_ptr<engine::Texture2D> UISprites::RoundedSquare() {
    static const auto texture = Square("RoundedSquare", [](float x, float y) { return InRoundedRect(x, y, 0.99f, 0.99f, 0.25f); });
    return texture;
}

std::shared_ptr<engine::Texture2D> UISprites::RoundedBar() {
    static const auto texture =
        Draw("RoundedBar", 256, 64, [](float x, float y) { return InRoundedRect(x, y, 0.995f, 0.245f, 0.12f); });
    return texture;
}

std::shared_ptr<engine::Texture2D> UISprites::Vignette() {
    static const auto texture = [] {
        constexpr int width = 160;
        constexpr int height = 90;
        auto vignette = std::make_shared<engine::Texture2D>(width, height, "Vignette");
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Distance to the nearest edge as a share of the shorter side's half.
                const float edge = static_cast<float>(std::min({x, y, width - 1 - x, height - 1 - y})) / (height * 0.5f);
                // Opaque at the border and clear from 0.45 of the half height inward, about 20
                // pixels. Squaring a below makes the fade drop quickly: 10 pixels in, a is about
                // 0.506 and the alpha 65.
                const float a = std::clamp(1.0f - edge / 0.45f, 0.0f, 1.0f);
                vignette->SetPixel(x, y, 255, 255, 255, static_cast<uint8_t>(a * a * 255.0f));
            }
        }
        vignette->Apply();
        return vignette;
    }();
    return texture;
}

std::shared_ptr<engine::Texture2D> UISprites::PauseIcon() {
    static const auto texture = Square("PauseIcon", [](float x, float y) {
        // Adding 0.3 to x moves a bar's centre to -0.3, so the bars cover 0.16 to 0.44 on either
        // side of the middle.
        return InRoundedRect(x + 0.3f, y, 0.14f, 0.6f, 0.06f) || InRoundedRect(x - 0.3f, y, 0.14f, 0.6f, 0.06f);
    });
    return texture;
}

std::shared_ptr<engine::Texture2D> UISprites::PlayIcon() {
    static const auto texture = [] {
        const std::vector<Point> triangle{{-0.45f, 0.65f}, {0.7f, 0.0f}, {-0.45f, -0.65f}};
        return Square("PlayIcon", [triangle](float x, float y) { return InPolygon(triangle, x, y); });
    }();
    return texture;
}

std::shared_ptr<engine::Texture2D> UISprites::RetryIcon() {
    static const auto texture = [] {
        // A ring open at the top right, with an arrowhead at its end pointing along the turn.
        const std::vector<Point> head{{0.18f, 0.95f}, {0.62f, 0.62f}, {0.12f, 0.3f}};
        return Square("RetryIcon", [head](float x, float y) {
            const float r = std::sqrt(x * x + y * y);
            const float angle = std::atan2(y, x) * engine::Mathf::Rad2Deg;
            // Angles run counterclockwise from the right, between -180 and 180 degrees, so the gap
            // from 30 to 88 never meets the wrap at the left.
            const bool ring = r >= 0.5f && r <= 0.72f && !(angle > 30.0f && angle < 88.0f);
            return ring || InPolygon(head, x, y);
        });
    }();
    return texture;
}

std::shared_ptr<engine::Texture2D> UISprites::GearIcon() {
    static const auto texture = Square("GearIcon", [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        const float angle = std::atan2(y, x);
        // The cosine peaks eight times a turn, which gives eight teeth, one every 45 degrees and
        // about 17 wide. A higher threshold narrows them. The factor must stay whole, or the
        // outline breaks where atan2 jumps from 180 to -180.
        const float tooth = std::cos(angle * 8.0f) > 0.35f ? 0.88f : 0.68f;
        return r <= tooth && r >= 0.3f;
    });
    return texture;
}

std::shared_ptr<engine::Texture2D> UISprites::HomeIcon() {
    static const auto texture = [] {
        const std::vector<Point> roof{{-0.9f, 0.05f}, {0.0f, 0.85f}, {0.9f, 0.05f}};
        return Square("HomeIcon", [roof](float x, float y) {
            // The body reaches up to 0.1, past the roof's foot at 0.05, so no seam shows between
            // them.
            const bool body = x >= -0.6f && x <= 0.6f && y >= -0.8f && y <= 0.1f;
            const bool door = x >= -0.18f && x <= 0.18f && y >= -0.8f && y <= -0.25f;
            // The door is cut from the body alone and starts at its lower edge, so it is open at
            // the bottom.
            return InPolygon(roof, x, y) || (body && !door);
        });
    }();
    return texture;
}

} // namespace orbeat
