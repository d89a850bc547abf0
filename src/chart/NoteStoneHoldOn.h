#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace orbeat {

// The rising column of a hold-on stone.
class NoteStoneHoldOn : public engine::Component {
public:
    engine::Ref<engine::Transform> scaleYUpTrans; // the column that grows
    engine::Ref<engine::Transform> posYUpTrans;   // the cap that rises

    // Raises the column to distance units above the stone.
    void StoneScaleYUp(float distance);
};

} // namespace orbeat
