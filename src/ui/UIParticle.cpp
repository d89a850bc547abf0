/*
 * Moves one confetti piece by a single step per call; the piece has no update of its own, so it
 * stands still unless its owner calls PlayParticle.
 */
#include "ui/UIParticle.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace orbeat {

void UIParticle::Awake() {
    if (!rect) rect = GetComponent<engine::RectTransform>();
}

void UIParticle::PlayParticle(float gravity, float airResistance) {
    const float dt = engine::Time::DeltaTime();
    const engine::Vector2 before = speed;
    speed.x = before.x - before.x * airResistance * dt;
    // From 1000 up, with mass 1, gravity 1100, drag 0.9 and a 0.01 s frame: 1000 - 0.01 × (1100 +
    // 900) = 980, a move of 9.8.
    speed.y = before.y - dt * (mass * gravity + before.y * airResistance);
    if (rect) rect->SetAnchoredPosition(rect->AnchoredPosition() + speed * dt);
}

} // namespace orbeat
