#pragma once

#include "core/SceneSingleton.h"

#include "engine/Color.h"
#include "engine/RenderSettings.h"

#include <optional>

namespace orbeat {

// The sky a background brings along: the renderer's sky mode and its three colours.
struct BackgroundSky {
    engine::SkyMode mode = engine::SkyMode::Gradient;
    engine::Color top;
    engine::Color horizon;
    engine::Color bottom;
};

// The environment a background template carries: fog, ambient light, sky and main-light values. Its
// creation step registers it and combines the background's static meshes into batches.
class BGStatus : public SceneSingleton<BGStatus> {
public:
    engine::Color fogColor{0.5f, 0.5f, 0.5f};
    int fogMode = 3; // 1 linear, 2 exponential, 3 exponential squared
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;
    std::optional<BackgroundSky> skyBox;              // absent: keep the scene's sky
    int envLightingSource = 1;                        // 0 sky, 1 three-colour gradient, 3 flat, 4 custom
    engine::Color envLightingColor{0.55f, 0.6f, 0.7f}; // flat colour, or the gradient's colour from above
    engine::Color envEquatorColor{0.4f, 0.4f, 0.42f};  // the gradient's horizon colour
    engine::Color envGroundColor{0.25f, 0.22f, 0.2f};  // the gradient's colour from below
    float envLightingIntensity = 1.0f;
    engine::Color lightColor = engine::Color::White();
    float lightIntensity = 0.0f; // 0 or less: the main light stays as the scene set it

    engine::Color FogColor() const { return fogColor; }
    int FogMode() const { return fogMode; }
    float FogStartDistance() const { return fogStartDistance; }
    float FogEndDistance() const { return fogEndDistance; }
    float FogDensity() const { return fogDensity; }
    const std::optional<BackgroundSky>& SkyBox() const { return skyBox; }
    int EnvLightingSource() const { return envLightingSource; }
    engine::Color EnvLightingColor() const { return envLightingColor; }
    float EnvLightingIntensity() const { return envLightingIntensity; }
    engine::Color LightColor() const { return lightColor; }
    float LightIntensity() const { return lightIntensity; }

protected:
    void Awake() override;
};

} // namespace orbeat
