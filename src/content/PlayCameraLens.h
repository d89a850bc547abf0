#pragma once

#include "engine/Component.h"

namespace orbeat {

// The play camera's lens: a vertical field of view that widens on tall screens so that a path running
// sideways stays in view when the phone is held upright. Sits on the node of the play camera.
class PlayCameraLens : public engine::Component {
public:
    // Vertical field of view on wide screens, degrees.
    float verticalDegrees = 55.0f;
    // The horizontal field of view never drops below this, degrees.
    float minHorizontalDegrees = 58.0f;

    // The vertical field of view for a width / height ratio, degrees.
    float FieldOfViewFor(float aspect) const;

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
};

} // namespace orbeat
