#pragma once

#include "engine/Color.h"

namespace engine {

enum class AmbientMode { Skybox, Trilight, Flat };
enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class SkyMode { None, Gradient, Procedural };

// The scene's environment as backgrounds set it: ambient light, fog and sky. Held for the whole run;
// Reset gives the defaults.
class RenderSettings {
public:
    static AmbientMode GetAmbientMode() { return ambientMode; }
    static void SetAmbientMode(AmbientMode value) { ambientMode = value; }
    // Trilight colours: from above, from the horizon, from below. Flat mode uses the sky colour alone;
    // sky mode takes the sky's own colours.
    static Color AmbientSkyColor() { return ambientSky; }
    static void SetAmbientSkyColor(Color value) { ambientSky = value; }
    static Color AmbientEquatorColor() { return ambientEquator; }
    static void SetAmbientEquatorColor(Color value) { ambientEquator = value; }
    static Color AmbientGroundColor() { return ambientGround; }
    static void SetAmbientGroundColor(Color value) { ambientGround = value; }
    static float AmbientIntensity() { return ambientIntensity; }
    static void SetAmbientIntensity(float value) { ambientIntensity = value; }

    static bool Fog() { return fog; }
    // The distance from the camera at which the fog leaves nothing of what lies beyond (under half a step of
    // an 8-bit colour); 0 without fog or when it never does.
    static float FogCompleteDistance();
    static void SetFog(bool value) { fog = value; }
    static FogMode GetFogMode() { return fogMode; }
    static void SetFogMode(FogMode value) { fogMode = value; }
    static Color FogColor() { return fogColor; }
    static void SetFogColor(Color value) { fogColor = value; }
    // Exponential modes.
    static float FogDensity() { return fogDensity; }
    static void SetFogDensity(float value) { fogDensity = value; }
    // Linear mode: world units from the camera.
    static float FogStartDistance() { return fogStart; }
    static void SetFogStartDistance(float value) { fogStart = value; }
    static float FogEndDistance() { return fogEnd; }
    static void SetFogEndDistance(float value) { fogEnd = value; }

    // The sky drawn behind everything where a camera clears to the sky: a gradient from bottom through
    // horizon to top, and with the procedural sky a sun disc in the main light's direction.
    static SkyMode GetSkyMode() { return skyMode; }
    static void SetSkyMode(SkyMode value) { skyMode = value; }
    static Color SkyTopColor() { return skyTop; }
    static void SetSkyTopColor(Color value) { skyTop = value; }
    static Color SkyHorizonColor() { return skyHorizon; }
    static void SetSkyHorizonColor(Color value) { skyHorizon = value; }
    static Color SkyBottomColor() { return skyBottom; }
    static void SetSkyBottomColor(Color value) { skyBottom = value; }

    static void Reset();

private:
    static inline AmbientMode ambientMode = AmbientMode::Trilight;
    static inline Color ambientSky{0.55f, 0.6f, 0.7f};
    static inline Color ambientEquator{0.4f, 0.4f, 0.42f};
    static inline Color ambientGround{0.25f, 0.22f, 0.2f};
    static inline float ambientIntensity = 1.0f;
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline Color fogColor{0.5f, 0.5f, 0.5f};
    static inline float fogDensity = 0.01f;
    static inline float fogStart = 0.0f;
    static inline float fogEnd = 300.0f;
    static inline SkyMode skyMode = SkyMode::Gradient;
    static inline Color skyTop{0.25f, 0.45f, 0.8f};
    static inline Color skyHorizon{0.75f, 0.82f, 0.9f};
    static inline Color skyBottom{0.35f, 0.35f, 0.38f};
};

} // namespace engine
