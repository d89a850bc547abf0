#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

// A directional light shining along its object's forward direction. The first active, enabled light is
// the scene's main light.
class Light : public Component {
public:
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    float Intensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value < 0.0f ? 0.0f : value; }

private:
    Color color = Color::White();
    float intensity = 1.0f;
};

} // namespace engine
