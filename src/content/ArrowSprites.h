#pragma once

#include "engine/Color.h"
#include "engine/Texture2D.h"

#include <memory>

namespace orbeat {

// The world map's arrow pictures, drawn in code once and shared: a bold arrow with a square shaft and a
// wide head, pointing right and turned by quarter turns counter-clockwise (1: up, 2: left, 3: down).
class ArrowSprites {
public:
    // White on transparent pixels, tinted by its image (the on-screen arrow buttons).
    static std::shared_ptr<engine::Texture2D> ButtonArrow(int quarterTurns);
    // A warm yellow arrow in a dark outline that reads on sky and grass alike (the guide arrow).
    static std::shared_ptr<engine::Texture2D> GuideArrow(int quarterTurns);
};

} // namespace orbeat
