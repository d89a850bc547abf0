/*
 * Re-centres the node on the main camera, which it looks up whenever its reference is empty.
 */
#include "content/DistantScenery.h"

#include "engine/Transform.h"

namespace orbeat {

void DistantScenery::LateUpdate() {
    if (!camera) camera = engine::Camera::Main();
    if (const engine::Camera* shown = camera.Get()) GetTransform()->SetPosition(shown->GetTransform()->Position());
}

} // namespace orbeat
