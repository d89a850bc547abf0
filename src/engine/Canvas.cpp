/*
 * Computes the scale from canvas units to screen pixels and keeps the list of existing canvases in
 * creation order.
 */
#include "engine/Canvas.h"

#include "engine/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    if (mode == ScreenMatchMode::Expand) return std::min(screen.x / reference.x, screen.y / reference.y);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Blending logarithms gives a geometric mean: width ratio 1 and height ratio 2 at match 0.5
    // give 2^0.5, about 1.41, not 1.5.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::Awake() {
    // Awake may wait for a first activation, so the place comes from madeOrder rather than from
    // the order of these calls.
    const auto at = std::upper_bound(made.begin(), made.end(), madeOrder,
                                     [](uint64_t order, const Canvas* c) { return order < c->madeOrder; });
    made.insert(at, this);
}

void Canvas::OnDestroy() { std::erase(made, this); }

float Canvas::ScaleFactor() const {
    return ScaleFactorFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                          referenceResolution, matchMode, match);
}

} // namespace engine
