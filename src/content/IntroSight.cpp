#include "content/IntroSight.h"

#include "persistence/SettingManager.h"
#include "world/WorldMapManager.h"

#include "engine/GameObject.h"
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
    Apply(PulledBack());
}

void IntroSight::LateUpdate() {
    if (isSaved && camera) Apply(PulledBack());
}

void IntroSight::OnDisable() {
    if (isSaved) Apply(0.0f);
    isSaved = false;
}

float IntroSight::PulledBack() const {
    const float atMap = SettingManager::Ins()->GetCameraPosBySightOption().Magnitude();
    return std::max(0.0f, camera->GetTransform()->LocalPosition().Magnitude() - atMap);
}

void IntroSight::Apply(float extra) {
    if (camera) camera->SetFarClipPlane(mapFarClipPlane + extra);
    engine::RenderSettings::SetFogStartDistance(mapFogStartDistance + extra);
    engine::RenderSettings::SetFogEndDistance(mapFogEndDistance + extra);
}

} // namespace orbeat
