/*
 * Refits the vertical field of view to the camera's current aspect on every late update, so
 * turning the screen takes effect at once.
 */
#include "content/PlayCameraLens.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"

#include <algorithm>
#include <cmath>

namespace orbeat {

float PlayCameraLens::FieldOfViewFor(float aspect) const {
    // Written as a negation so that a NaN aspect also returns here.
    if (!(aspect > 0.0f)) return verticalDegrees;
    const float toRadians = engine::Mathf::PI / 180.0f;
    const float halfHorizontal = std::tan(minHorizontalDegrees * 0.5f * toRadians);
    // With the defaults, aspect 0.5 needs about 96 degrees; 16:9 needs about 35, so 55 stands.
    const float neededVertical = 2.0f * std::atan(halfHorizontal / aspect) / toRadians;
    return std::max(verticalDegrees, neededVertical);
}

void PlayCameraLens::Apply() {
    if (engine::Camera* camera = GetGameObject()->GetComponent<engine::Camera>())
        camera->SetFieldOfView(FieldOfViewFor(camera->Aspect()));
}

} // namespace orbeat
