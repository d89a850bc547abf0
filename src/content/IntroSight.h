#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace orbeat {

// Sits on the title background: while it is active, the map camera's sight and fog reach as much farther
// as the camera stands pulled back from its place over the map, so that the title is clear at the start and
// the map comes clear out of the sky as the camera swings down to it; when the background is put away the
// map's own sight is restored exactly.
class IntroSight : public engine::Component {
protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // Sets the sight the given distance farther than the map's.
    void Apply(float extra);
    // How much farther the camera stands from the player node than at its place over the map.
    float PulledBack() const;

    engine::Ref<engine::Camera> camera;
    bool isSaved = false;
    float mapFarClipPlane = 0.0f;
    float mapFogStartDistance = 0.0f;
    float mapFogEndDistance = 0.0f;
};

} // namespace orbeat
