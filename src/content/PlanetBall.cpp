#include "content/PlanetBall.h"

#include "chart/NoteParams.h"
#include "play/Composer.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>

namespace orbeat {

bool PlanetBall::StoneComesNear() const {
    const Composer* judge = Composer::Ins();
    if (!judge) return false;
    const engine::Vector3 centre = GetTransform()->Position();
    const float reach = radius + clearance;
    const int count = static_cast<int>(NoteParams::noteList.size());
    const int first = std::max(firstStonesOnThePlanet, judge->UpcomingNoteNumber() - 2);
    const int last = std::min(count, judge->UpcomingNoteNumber() + stonesAhead);
    for (int i = first; i < last; ++i) {
        const NoteParams* note = NoteParams::noteList[static_cast<size_t>(i)].Get();
        if (!note || !note->StonePivotTrans() || !note->StonePivotTrans()->GetGameObject()->ActiveInHierarchy()) continue;
        if ((note->StonePivotTrans()->Position() - centre).SqrMagnitude() < reach * reach) return true;
    }
    return false;
}

void PlanetBall::LateUpdate() {
    const Composer* judge = Composer::Ins();
    // A retry sets the path up from its start again, on the planet (the first note to play is the one after
    // the intro stone).
    if (leaving && judge && judge->UpcomingNoteNumber() <= 1) {
        leaving = false;
        size = 1.0f;
        GetTransform()->SetLocalScale(engine::Vector3::One());
    }
    if (!leaving) leaving = StoneComesNear();
    if (!leaving || size <= 0.0f) return;
    size = std::max(0.0f, size - engine::Time::DeltaTime() / shrinkSeconds);
    // Eased, so it goes quickly at first and vanishes softly.
    const float shown = size * size * (3.0f - 2.0f * size);
    GetTransform()->SetLocalScale({shown, shown, shown});
}

} // namespace orbeat
