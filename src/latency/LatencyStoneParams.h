#pragma once

#include "engine/ClipPlayer.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace orbeat {

// One stone place of the latency test's row: the node the stone is put under and the clip of the stone's
// dip when the character hops onto it. Sits on the stone-parent template; its fields are set there.
class LatencyStoneParams : public engine::Component {
public:
    engine::Ref<engine::Transform> stonePivot; // the stone is placed under this node
    engine::Ref<engine::ClipPlayer> stoneAnim; // the stone's hop clip, on the pivot's node

    engine::Transform* StonePivot() const { return stonePivot.Get(); }
    engine::ClipPlayer* StoneAnim() const { return stoneAnim.Get(); }
};

} // namespace orbeat
