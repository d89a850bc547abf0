/*
 * Makes a new background findable through Ins(), then batches its meshes.
 */
#include "environment/BGStatus.h"

#include "engine/StaticBatching.h"

namespace orbeat {

void BGStatus::Awake() {
    Register();
    engine::StaticBatching::Combine(GetGameObject());
}

} // namespace orbeat
