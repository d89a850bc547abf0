#pragma once

#include "engine/AnimatorController.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

namespace orbeat {

// The motion of a title planet, driven by its trigger animator: while the bool "isSpinning" is set the
// planet turns about its own up axis, and while "isDungDung" is set it bounces once a beat of the map
// music with a squash on every landing; the float "varFactor" (0.5 to 1) sets how fast it turns and how
// high it bounces, so that no two planets move alike. At rest until one of the bools is set.
class PlanetMotionController : public engine::AnimatorController {
public:
    // Degrees per second of turning at "varFactor" 1.
    static constexpr float spinDegreesPerSecond = 48.0f;
    // Height of a bounce at "varFactor" 1, in the planet node's parent units.
    static constexpr float bounceHeight = 1.1f;
    // One bounce lasts one beat of the map music (94 beats per minute).
    static constexpr float bounceSeconds = 60.0f / 94.0f;

    explicit PlanetMotionController(engine::Transform* planet);

    void OnTrigger(engine::Animator& animator, const std::string& name) override;
    void OnParameterChanged(engine::Animator& animator, const std::string& name) override;
    void Update(engine::Animator& animator, float dt) override;

private:
    engine::Ref<engine::Transform> planet;
    engine::Vector3 restPosition;
    engine::Quaternion restRotation;
    engine::Vector3 restScale;
    float factor = 1.0f;
    bool isSpinning = false;
    bool isDungDung = false;
    float spinDegrees = 0.0f;
    float bouncePhase = 0.0f;
};

} // namespace orbeat
