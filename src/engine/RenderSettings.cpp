#include "engine/RenderSettings.h"

namespace engine {

void RenderSettings::Reset() {
    ambientMode = AmbientMode::Trilight;
    ambientSky = {0.55f, 0.6f, 0.7f};
    ambientEquator = {0.4f, 0.4f, 0.42f};
    ambientGround = {0.25f, 0.22f, 0.2f};
    ambientIntensity = 1.0f;
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = {0.5f, 0.5f, 0.5f};
    fogDensity = 0.01f;
    fogStart = 0.0f;
    fogEnd = 300.0f;
    skyMode = SkyMode::Gradient;
    skyTop = {0.25f, 0.45f, 0.8f};
    skyHorizon = {0.75f, 0.82f, 0.9f};
    skyBottom = {0.35f, 0.35f, 0.38f};
}

} // namespace engine
