#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace orbeat {

// Keeps a background's scenery centred on the camera that shows the play, as a sky is: on stages whose path
// runs straight ahead the camera travels hundreds of units over a song, and the scenery would otherwise be
// passed by and come close. The scenery keeps its world orientation, so it still turns as the camera turns.
class DistantScenery : public engine::Component {
protected:
    // After the frame's moves: the node's world position becomes the camera's.
    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> camera;
};

} // namespace orbeat
