/*
 * Attaches the ending gate's label to its stone after the base step has turned the stone, so the
 * label keeps its pose.
 */
#include "world/MapTileGateEndingParams.h"

#include "engine/Transform.h"

namespace orbeat {

void MapTileGateEndingParams::Start() {
    MapTileParams::Start();
    if (textObj && GetTransform()->ChildCount() > 0) textObj->GetTransform()->SetParent(GetTransform()->GetChild(0), true);
}

} // namespace orbeat
