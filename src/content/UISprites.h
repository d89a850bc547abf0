#pragma once

#include "engine/Color.h"
#include "engine/Texture2D.h"

#include <memory>
#include <string>

namespace orbeat {

// The overlay's pictures, drawn in code once and shared: white shapes on transparent pixels with smooth
// edges, tinted by the images that show them.
class UISprites {
public:
    // A new texture: shape's pixels multiplied by color (for pictures that differ only in colour).
    static std::shared_ptr<engine::Texture2D> Tinted(const engine::Texture2D& shape, engine::Color color,
                                                     const std::string& name);

    static std::shared_ptr<engine::Texture2D> Star();
    static std::shared_ptr<engine::Texture2D> Heart();
    // A heart split by a zigzag crack.
    static std::shared_ptr<engine::Texture2D> BrokenHeart();
    static std::shared_ptr<engine::Texture2D> Disc();
    // A rounded square outline (the pause menu's selection frame).
    static std::shared_ptr<engine::Texture2D> Frame();
    // A rounded square filled (buttons and boxes that stay square).
    static std::shared_ptr<engine::Texture2D> RoundedSquare();
    // A rounded bar (long boxes): rounded ends on a 4:1 rectangle.
    static std::shared_ptr<engine::Texture2D> RoundedBar();
    // Transparent in the middle, opaque toward the edges (the miss flash), 16:9.
    static std::shared_ptr<engine::Texture2D> Vignette();
    static std::shared_ptr<engine::Texture2D> PauseIcon();
    static std::shared_ptr<engine::Texture2D> PlayIcon();
    static std::shared_ptr<engine::Texture2D> RetryIcon();
    static std::shared_ptr<engine::Texture2D> GearIcon();
    static std::shared_ptr<engine::Texture2D> HomeIcon();
};

} // namespace orbeat
