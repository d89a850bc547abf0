#pragma once

#include "world/MapTileParams.h"

#include "engine/GameObject.h"

namespace orbeat {

// The ending gate: its label rides on the gate's stone, so that it moves with the stone's hit clip.
class MapTileGateEndingParams : public MapTileParams {
public:
    engine::Ref<engine::GameObject> textObj; // the gate's label; set in the scene

protected:
    void Start() override;
};

} // namespace orbeat
