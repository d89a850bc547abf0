/*
 * Chooses a background template, creates it and copies the values it carries into the global
 * render settings and the main light. The two classes meet through BGStatus::Ins(): the new
 * background registers itself in its Awake, and SetEnvironment looks it up right after.
 */
#include "environment/BGManager.h"

#include "environment/BGStatus.h"

#include "engine/Random.h"
#include "engine/RenderSettings.h"
#include "engine/Resources.h"

namespace orbeat {

std::string BGManager::BackgroundPath(int bGNumber, TrackType trackType) {
    switch (trackType) {
    case TrackType::Stage: return "BGs/BGPrefab" + std::to_string(bGNumber);
    case TrackType::Tutorial: return "BGs/TutorialBGPrefab" + std::to_string(bGNumber);
    case TrackType::Special: return "BGs/SpecialBGPrefab" + std::to_string(bGNumber);
    // Other track types ignore bGNumber and draw one of 0 to 4, so two calls may give different
    // paths.
    default: return "BGs/TutorialBGPrefab" + std::to_string(engine::Random::Range(0, 5));
    }
}

void BGManager::ManualStart(int bGNumber, TrackType trackType) {
    // A background already in the scene is kept whatever its number, but its environment is still
    // applied.
    if (!BGStatus::Ins()) engine::Resources::Instantiate(BackgroundPath(bGNumber, trackType));
    SetEnvironment();
}

void BGManager::SetEnvironment() {
    using engine::RenderSettings;
    const BGStatus* status = BGStatus::Ins();
    // Without a registered background the render settings stay as they are.
    if (!status) return;
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(status->FogColor());
    switch (status->FogMode()) {
    case 1: RenderSettings::SetFogMode(engine::FogMode::Linear); break;
    case 2: RenderSettings::SetFogMode(engine::FogMode::Exponential); break;
    // Both 3 and unknown values end here.
    default: RenderSettings::SetFogMode(engine::FogMode::ExponentialSquared); break;
    }
    // Distances and density are copied in each mode, so the mode alone decides which of them
    // count.
    RenderSettings::SetFogStartDistance(status->FogStartDistance());
    RenderSettings::SetFogEndDistance(status->FogEndDistance());
    RenderSettings::SetFogDensity(status->FogDensity());

    // Sky-based and custom ambient light both take the sky's colours; our renderer has no custom probe.
    switch (status->EnvLightingSource()) {
    case 3: RenderSettings::SetAmbientMode(engine::AmbientMode::Flat); break;
    case 1: RenderSettings::SetAmbientMode(engine::AmbientMode::Trilight); break;
    default: RenderSettings::SetAmbientMode(engine::AmbientMode::Skybox); break;
    }
    RenderSettings::SetAmbientSkyColor(status->EnvLightingColor());
    RenderSettings::SetAmbientEquatorColor(status->envEquatorColor);
    RenderSettings::SetAmbientGroundColor(status->envGroundColor);
    RenderSettings::SetAmbientIntensity(status->EnvLightingIntensity());

    if (const auto& sky = status->SkyBox()) {
        RenderSettings::SetSkyMode(sky->mode);
        RenderSettings::SetSkyTopColor(sky->top);
        RenderSettings::SetSkyHorizonColor(sky->horizon);
        RenderSettings::SetSkyBottomColor(sky->bottom);
    }
    // At an intensity of 0 the light keeps its colour as well.
    if (status->LightIntensity() > 0.0f && mainLight) {
        mainLight->SetIntensity(status->LightIntensity());
        mainLight->SetColor(status->LightColor());
    }
}

} // namespace orbeat
