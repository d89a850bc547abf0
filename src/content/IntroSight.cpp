/*
 * Blends the camera's far plane and the scene's fog between the title's values and the map's.
 * OnEnable must save the map's values before its first Apply overwrites them; LateUpdate then
 * blends from those saved values, and OnDisable writes them back.
 */
#include "content/IntroSight.h"

#include "persistence/SettingManager.h"
#include "world/WorldMapManager.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/RenderSettings.h"

#include <algorithm>

namespace orbeat {

void IntroSight::OnEnable() {
    const WorldMapManager* map = WorldMapManager::Ins();
    camera = map && map->cameraTrans ? map->cameraTrans->GetGameObject()->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    mapFarClipPlane = camera->FarClipPlane();
    mapFogStartDistance = engine::RenderSettings::FogStartDistance();
    mapFogEndDistance = engine::RenderSettings::FogEndDistance();
    isSaved = true;
    Apply(Swing(), PulledBack());
}

void IntroSight::LateUpdate() {
    if (isSaved && camera) Apply(Swing(), PulledBack());
}

void IntroSight::OnDisable() {
    // Swing 1 with no extra gives back the saved values. Apply checks the camera itself, so the
    // fog is restored even when the camera is gone.
    if (isSaved) Apply(1.0f, 0.0f);
    isSaved = false;
}

float IntroSight::Swing() const {
    float tilt = camera->GetTransform()->LocalEulerAngles().x;
    // An angle of 350 counts as −10, so the tilt runs without a jump through 0 before it is set
    // against the two rotations below.
    if (tilt > 180.0f) tilt -= 360.0f;
    return std::clamp((tilt - WorldMapManager::introRotX) / (WorldMapManager::cameraInitRotX - WorldMapManager::introRotX), 0.0f, 1.0f);
}

float IntroSight::PulledBack() const {
    const float atMap = SettingManager::Ins()->GetCameraPosBySightOption().Magnitude();
    return std::max(0.0f, camera->GetTransform()->LocalPosition().Magnitude() - atMap);
}

void IntroSight::Apply(float swing, float extra) {
    const float titleFogEnd = titleFarClipPlane;
    if (camera) camera->SetFarClipPlane(engine::Mathf::Lerp(titleFarClipPlane, mapFarClipPlane + extra, swing));
    engine::RenderSettings::SetFogStartDistance(engine::Mathf::Lerp(titleFogStartDistance, mapFogStartDistance + extra, swing));
    engine::RenderSettings::SetFogEndDistance(engine::Mathf::Lerp(titleFogEnd, mapFogEndDistance + extra, swing));
}

} // namespace orbeat
