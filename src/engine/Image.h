#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Texture2D.h"

#include <memory>

namespace engine {

// A rectangle of the user interface filled with a colour, or with a sprite texture tinted by it. Needs a
// RectTransform under a Canvas.
class Image : public Component {
public:
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    const std::shared_ptr<Texture2D>& Sprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Texture2D> value) { sprite = std::move(value); }
    // Whether the image catches the pointer (buttons under it react, those behind it do not).
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    // A button's state tint, multiplied with the colour when drawn.
    Color Tint() const { return tint; }
    void SetTint(Color value) { tint = value; }

private:
    Color color = Color::White();
    Color tint = Color::White();
    std::shared_ptr<Texture2D> sprite;
    bool raycastTarget = true;
};

} // namespace engine
