/*
 * Stretches a freeze stone's spring and moves its end piece by the same extent, turning both with
 * the song.
 */
#include "chart/NoteStoneFreeze.h"

#include "music/MusicManager.h"

namespace orbeat {

void NoteStoneFreeze::SpringScaleDown(float distance) {
    // One extent drives both parts, keeping them joined: at distance 2 the spring's z scale and
    // the end's z are both 2.5.
    const float extent = distance + 0.5f;
    const MusicManager* music = MusicManager::Ins();
    const float spin = music ? music->DeltaSongDistance() * 180.0f : 0.0f;
    if (engine::Transform* spring = scaleDownTrans.Get()) {
        spring->SetLocalScale({1.0f, 1.0f, extent});
        spring->Rotate(engine::Vector3::Forward(), spin);
    }
    if (engine::Transform* end = posDownTrans.Get()) {
        end->SetLocalPosition({0.0f, 0.25f, extent});
        end->Rotate(engine::Vector3::Forward(), spin);
    }
}

} // namespace orbeat
