#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace orbeat {

// The spring of a freeze stone, which shrinks while the path is frozen.
class NoteStoneFreeze : public engine::Component {
public:
    engine::Ref<engine::Transform> scaleDownTrans; // the spring, stretched along its local z
    engine::Ref<engine::Transform> posDownTrans;   // its end piece

    // Stretches the spring to distance + 0.5 units and spins it half a turn per distance unit the song
    // advanced this frame (no spin while the music clock is not playing).
    void SpringScaleDown(float distance);
};

} // namespace orbeat
