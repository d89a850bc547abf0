/*
 * Picks a picture by the node's rotation, rounded to quarter turns, and each frame shifts it along
 * that direction on an unscaled clock.
 */
#include "content/TurnedArrowImage.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

#include <cmath>

namespace orbeat {

int TurnedArrowImage::QuarterTurns() const {
    const engine::Vector3 right = GetTransform()->LocalRotation() * engine::Vector3::Right();
    const float degrees = std::atan2(right.y, right.x) * engine::Mathf::Rad2Deg;
    const int turns = static_cast<int>(std::lround(degrees / 90.0f));
    // The angle may be negative: -90 degrees gives -1, which wraps to 3, down.
    return ((turns % 4) + 4) % 4;
}

void TurnedArrowImage::LateUpdate() {
    clock = std::fmod(clock + engine::Time::UnscaledDeltaTime(), nudgePeriod > 0.0f ? nudgePeriod : 1.0f);
    ShowTurn();
}

void TurnedArrowImage::ShowTurn() {
    if (!picture) return;
    const int turns = QuarterTurns();
    if (sprites[static_cast<size_t>(turns)]) picture->SetSprite(sprites[static_cast<size_t>(turns)]);
    const float phase = nudgePeriod > 0.0f ? clock / nudgePeriod : 0.0f;
    // Eases out and back: with the default values it is 0 at the start, 16 after 0.4 s and 0 again
    // at 0.8 s.
    const float along = nudgeDistance * 0.5f * (1.0f - std::cos(phase * 2.0f * engine::Mathf::PI));
    constexpr float directions[4][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};
    if (auto* rect = picture->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({directions[turns][0] * along, directions[turns][1] * along});
}

} // namespace orbeat
