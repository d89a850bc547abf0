/*
 * Draws arrow pictures in code from one polygon and keeps them for reuse. A public getter draws
 * its set of four quarter turns on the first call, then returns the shared texture for the wrapped
 * turn. Draw tests 16 samples in each pixel with Inside and EdgeDistance, and the counts of fill
 * and outline samples become the pixel's colour and its soft edge. Callers asking for the same
 * turn get the same texture object, so changing its pixels would affect them all.
 */
#include "content/ArrowSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace orbeat {

namespace {

struct Point {
    float x;
    float y;
};

// The arrow pointing right, coordinates from -1 to 1 across the picture (y up).
const std::vector<Point>& Outline() {
    // The points run in order around the shape, and the loops below join the last back to the
    // first. The tip at x = 0.88 leaves room for the guide arrow's 0.1 band, which ends at 0.98,
    // just inside the picture.
    static const std::vector<Point> outline{{-0.82f, 0.26f}, {0.02f, 0.26f}, {0.02f, 0.7f}, {0.88f, 0.0f},
                                            {0.02f, -0.7f},  {0.02f, -0.26f}, {-0.82f, -0.26f}};
    return outline;
}

// Even-odd test against the outline.
bool Inside(float x, float y) {
    const std::vector<Point>& polygon = Outline();
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        // An edge counts when its ends lie on different sides of the sample's height and it
        // crosses to the right of the sample. The first test also skips horizontal edges, so the
        // division never meets a zero height. The strict comparisons count a vertex at exactly the
        // sample's height once when the outline passes through it, as at the tip for y = 0.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Distance from (x, y) to the outline's nearest edge.
float EdgeDistance(float x, float y) {
    const std::vector<Point>& polygon = Outline();
    float best = 1e9f;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[j];
        const Point& b = polygon[i];
        const float ex = b.x - a.x, ey = b.y - a.y;
        // Position of the nearest point along the edge, 0 at a and 1 at b. The clamp keeps it on
        // the segment, so a sample beyond an end measures to the corner instead of the extended
        // line.
        const float t = std::clamp(((x - a.x) * ex + (y - a.y) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        const float dx = x - (a.x + t * ex), dy = y - (a.y + t * ey);
        best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
    return best;
}

// A 128 × 128 picture of the arrow turned by quarterTurns: fill inside, a band of outline colour
// outlineWidth wide around it (none when 0), sampled 4 × 4 times a pixel.
std::shared_ptr<engine::Texture2D> Draw(const std::string& name, int quarterTurns, engine::Color fill, engine::Color outline,
                                        float outlineWidth) {
    constexpr int size = 128;
    constexpr int samples = 4;
    auto texture = std::make_shared<engine::Texture2D>(size, size, name);
    // Wraps any turn count into 0 to 3, so -1 becomes 3.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    const float unit = 2.0f / static_cast<float>(size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float fillShare = 0.0f, outlineShare = 0.0f;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit at the centres of a 4 × 4 grid in the pixel; the 0.5 keeps them
                    // off the pixel's borders and evenly spaced across neighbouring pixels.
                    float x = -1.0f + (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / samples) * unit;
                    float y = -1.0f + (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / samples) * unit;
                    // Turn the sample back by the picture's turn to test it against the right-pointing arrow.
                    for (int t = 0; t < turns; ++t) {
                        // One pass maps (x, y) to (y, -x). With one turn, the sample (0, 0.8) is
                        // tested as (0.8, 0), inside the arrow's head, so the drawn arrow points
                        // up.
                        const float turned = y;
                        y = -x;
                        x = turned;
                    }
                    const bool in = Inside(x, y);
                    const float edge = outlineWidth > 0.0f ? EdgeDistance(x, y) : 0.0f;
                    // The band reaches outlineWidth to both sides of the edge, so the fill begins
                    // that far inside. A width of 0.1 is 6.4 pixels on each side.
                    if (in && edge >= outlineWidth) fillShare += 1.0f;
                    else if (outlineWidth > 0.0f && (in || edge < outlineWidth)) outlineShare += 1.0f;
                }
            }
            const float total = fillShare + outlineShare;
            // No sample hit the arrow, so the pixel is left as the texture was created; this also
            // avoids dividing by zero below.
            if (total <= 0.0f) continue;
            // Colour is averaged over the samples that hit, while alpha below is divided by all
            // 16. A white pixel half covered thus stays at 255 in each channel with alpha 127, and
            // its edge does not darken.
            const auto channel = [&](float f, float o) {
                return static_cast<uint8_t>(std::clamp((f * fillShare + o * outlineShare) / total, 0.0f, 1.0f) * 255.0f);
            };
            const float alpha = (fill.a * fillShare + outline.a * outlineShare) / static_cast<float>(samples * samples);
            texture->SetPixel(px, py, channel(fill.r, outline.r), channel(fill.g, outline.g), channel(fill.b, outline.b),
                              static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
        }
    }
    texture->Apply();
    return texture;
}

using Set = std::array<std::shared_ptr<engine::Texture2D>, 4>;

// The array position equals the number of quarter turns, which is what Index yields for the
// getters.
Set DrawSet(const std::string& name, engine::Color fill, engine::Color outline, float outlineWidth) {
    Set set;
    for (int turns = 0; turns < 4; ++turns)
        set[static_cast<size_t>(turns)] = Draw(name + std::to_string(turns), turns, fill, outline, outlineWidth);
    return set;
}

size_t Index(int quarterTurns) { return static_cast<size_t>(((quarterTurns % 4) + 4) % 4); }

} // namespace

std::shared_ptr<engine::Texture2D> ArrowSprites::ButtonArrow(int quarterTurns) {
    // The static set is drawn once, on the first call, and lives until the program ends. With
    // width 0 no sample counts as outline, so the second colour has no effect.
    static const Set set = DrawSet("ButtonArrow", engine::Color::White(), engine::Color::White(), 0.0f);
    return set[Index(quarterTurns)];
}

std::shared_ptr<engine::Texture2D> ArrowSprites::GuideArrow(int quarterTurns) {
    // Yellow fill with a dark brown band, kept in a set separate from the button's.
    static const Set set = DrawSet("GuideArrow", {1.0f, 0.82f, 0.2f, 1.0f}, {0.24f, 0.1f, 0.02f, 1.0f}, 0.1f);
    return set[Index(quarterTurns)];
}

} // namespace orbeat
