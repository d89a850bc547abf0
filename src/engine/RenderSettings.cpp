#include "engine/RenderSettings.h"

#include <cmath>

namespace engine {

float RenderSettings::FogCompleteDistance() {
    if (!fog) return 0.0f;
    // What is left of a colour through the fog, f, as the lit shader computes it: linear from fogStart to
    // fogEnd, exp(-density d), exp(-(density d)^2).
    const float faint = std::log(510.0f);
    switch (fogMode) {
    case FogMode::Linear: return fogEnd > 0.0f ? fogEnd : 0.0f;
    case FogMode::Exponential: return fogDensity > 0.0f ? faint / fogDensity : 0.0f;
    case FogMode::ExponentialSquared: return fogDensity > 0.0f ? std::sqrt(faint) / fogDensity : 0.0f;
    }
    return 0.0f;
}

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
