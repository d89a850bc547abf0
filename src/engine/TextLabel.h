#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A text label, on the screen (under a canvas) or in the world. The real backend renders it; headless it
// simply holds its string.
class TextLabel : public Component {
public:
    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    // Red, green, blue, alpha in [0, 1].
    const float* Color() const { return color; }
    void SetColor(float r, float g, float b, float a = 1.0f) {
        color[0] = r;
        color[1] = g;
        color[2] = b;
        color[3] = a;
    }
    // Font size in canvas units (screen) or world units × 100 (world).
    float FontSize() const { return fontSize; }
    void SetFontSize(float value) { fontSize = value; }
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment value) { alignment = value; }
    // With auto-fit on, the size shrinks until the text fits its box, never above FontSize.
    bool AutoFit() const { return autoFit; }
    void SetAutoFit(bool value) { autoFit = value; }

private:
    std::string text;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float fontSize = 32.0f;
    TextAlignment alignment = TextAlignment::Center;
    bool autoFit = false;
};

} // namespace engine
