#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace orbeat {

// Sits on the title background: while it is active the map camera sees as far as the background and the
// fog starts behind it, and as the camera swings down to the map the sight narrows back to the map's, which
// it restores exactly when the background is put away.
class IntroSight : public engine::Component {
public:
    // Far plane and fog of the camera while it looks at the title, world units from the camera.
    float farClipPlane = 75.0f;
    float fogStartDistance = 40.0f;
    float fogEndDistance = 75.0f;

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // Sets the sight between the map's (0) and the title's (1).
    void Apply(float titleShare);

    engine::Ref<engine::Camera> camera;
    bool isSaved = false;
    float mapFarClipPlane = 0.0f;
    float mapFogStartDistance = 0.0f;
    float mapFogEndDistance = 0.0f;
};

} // namespace orbeat
