#include "content/IntroSight.h"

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
    Apply(1.0f);
}

void IntroSight::LateUpdate() {
    if (!isSaved || !camera) return;
    // The camera's tilt tells how far the swing down to the map has gone.
    float tilt = camera->GetTransform()->LocalEulerAngles().x;
    if (tilt > 180.0f) tilt -= 360.0f;
    Apply(std::clamp((WorldMapManager::cameraInitRotX - tilt) / (WorldMapManager::cameraInitRotX - WorldMapManager::introRotX), 0.0f, 1.0f));
}

void IntroSight::OnDisable() {
    if (isSaved) Apply(0.0f);
    isSaved = false;
}

void IntroSight::Apply(float titleShare) {
    if (camera) camera->SetFarClipPlane(engine::Mathf::Lerp(mapFarClipPlane, farClipPlane, titleShare));
    engine::RenderSettings::SetFogStartDistance(engine::Mathf::Lerp(mapFogStartDistance, fogStartDistance, titleShare));
    engine::RenderSettings::SetFogEndDistance(engine::Mathf::Lerp(mapFogEndDistance, fogEndDistance, titleShare));
}

} // namespace orbeat
