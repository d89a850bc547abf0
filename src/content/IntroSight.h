#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace orbeat {

// Sits on the title background: while the camera looks at the title it sees just the title's depth (the
// map far below it is not drawn); as the camera swings down, its sight and fog move to reach as much
// farther than the map's own as the camera still stands pulled back from its place over the map, so that
// the map comes clear out of the sky; when the background is put away the map's sight is restored exactly.
class IntroSight : public engine::Component {
public:
    // Sight and fog while the camera looks at the title, world units from the camera.
    float titleFarClipPlane = 50.0f;
    float titleFogStartDistance = 40.0f;

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // Sets the sight between the title's (swing 0) and the map's reached from extra units farther away
    // (swing 1).
    void Apply(float swing, float extra);
    // How far the swing down to the map has gone, 0 to 1, by the camera's tilt.
    float Swing() const;
    // How much farther the camera stands from the player node than at its place over the map.
    float PulledBack() const;

    engine::Ref<engine::Camera> camera;
    bool isSaved = false;
    float mapFarClipPlane = 0.0f;
    float mapFogStartDistance = 0.0f;
    float mapFogEndDistance = 0.0f;
};

} // namespace orbeat
