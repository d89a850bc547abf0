/*
 * Counts the time since the last beat and turns it into the bulbs' grey level, while a sine over a
 * second timer sways the beams about the rotations stored in Start.
 */
#include "content/EndingLightShow.h"

#include "music/MusicManager.h"

#include "engine/Color.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Vector3.h"

#include <algorithm>
#include <cmath>

namespace orbeat {

float EndingLightShow::Brightness() const {
    // Halfway through a 0.4 second flash, faded is 0.5 and the brightness 1 - 0.3 * 0.5 = 0.85; a
    // zero flashSeconds gives the dimmed value.
    const float faded = flashSeconds > 0.0f ? std::clamp(sinceFlash / flashSeconds, 0.0f, 1.0f) : 1.0f;
    return 1.0f - (1.0f - dimmedBrightness) * faded;
}

void EndingLightShow::Start() {
    // An empty beam gets an identity entry, so that the indices of both lists keep matching.
    for (const auto& beam : beams) restRotations.push_back(beam ? beam->LocalRotation() : engine::Quaternion::Identity());
    if (MusicManager* music = MusicManager::Ins()) music->OnBeatImpulseEvent.Add([this] { OnBeat(); }, this);
}

void EndingLightShow::OnDestroy() {
    if (MusicManager* music = MusicManager::Ins()) music->OnBeatImpulseEvent.RemoveOwner(this);
}

void EndingLightShow::Update() {
    const float dt = engine::Time::DeltaTime();
    sinceFlash += dt;
    swingTime += dt;
    const float k = Brightness();
    if (bulbs) bulbs->SetColor({k, k, k, 1.0f});
    if (swingSeconds <= 0.0f) return;
    const float swing = swingDegrees * std::sin(2.0f * engine::Mathf::PI * swingTime / swingSeconds);
    for (size_t i = 0; i < beams.size() && i < restRotations.size(); ++i) {
        if (!beams[i]) continue;
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        beams[i]->SetLocalRotation(restRotations[i] * engine::Quaternion::AngleAxis(side * swing, engine::Vector3::Forward()));
    }
}

} // namespace orbeat
