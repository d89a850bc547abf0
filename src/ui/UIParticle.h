#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Vector2.h"

namespace orbeat {

// One piece of the confetti: a user-interface rectangle that flies under gravity and air drag.
class UIParticle : public engine::Component {
public:
    engine::Vector2 speed;              // canvas units per second of scaled time
    float mass = 1.0f;
    engine::Ref<engine::RectTransform> rect; // its own rectangle; taken from its object at creation if unset

    // One step over the scaled frame time: drag slows both axes, gravity × mass pulls y down; then the
    // piece moves by its new speed.
    void PlayParticle(float gravity, float airResistance);

protected:
    void Awake() override;
};

} // namespace orbeat
