/*
 * Turns and bounces a planet from animator parameters: a parameter change only stores a flag or
 * the factor, and the update advances the spin and bounce from them, writing each pose relative to
 * the one captured at construction.
 */
#include "content/PlanetMotionController.h"

#include "engine/Animator.h"
#include "engine/Mathf.h"

#include <algorithm>
#include <cmath>

namespace orbeat {

// The planet must not be null and must already stand in its rest pose, which is read here once.
PlanetMotionController::PlanetMotionController(engine::Transform* planet)
    : planet(planet), restPosition(planet->LocalPosition()), restRotation(planet->LocalRotation()), restScale(planet->LocalScale()) {}

void PlanetMotionController::OnTrigger(engine::Animator&, const std::string&) {}

void PlanetMotionController::OnParameterChanged(engine::Animator& animator, const std::string& name) {
    if (name == "varFactor") factor = std::clamp(animator.GetFloat(name), 0.0f, 2.0f);
    else if (name == "isSpinning") isSpinning = animator.GetBool(name);
    else if (name == "isDungDung") isDungDung = animator.GetBool(name);
}

void PlanetMotionController::Update(engine::Animator&, float dt) {
    engine::Transform* node = planet.Get();
    if (!node || (!isSpinning && !isDungDung)) return;
    // Summed step by step, so a new factor changes the speed without a jump in angle.
    if (isSpinning) spinDegrees = std::fmod(spinDegrees + spinDegreesPerSecond * factor * dt, 360.0f);
    if (isDungDung) bouncePhase = std::fmod(bouncePhase + dt / bounceSeconds, 1.0f);
    // A hop that rises fast and falls fast, and a squash that peaks at the landing.
    const float hop = isDungDung ? std::sin(engine::Mathf::PI * bouncePhase) : 0.0f;
    // The sixth power keeps the squash near the ground: 1 at phase 0, about 0.26 at 0.1, 0 at 0.5.
    const float landing = isDungDung ? std::pow(1.0f - std::min(bouncePhase, 1.0f - bouncePhase) * 2.0f, 6.0f) : 0.0f;
    const float squash = 0.16f * factor * landing;
    node->SetLocalPosition(restPosition + engine::Vector3(0.0f, bounceHeight * factor * hop, 0.0f));
    node->SetLocalRotation(restRotation * engine::Quaternion::AngleAxis(spinDegrees, engine::Vector3::Up()));
    // At factor 1 a landing gives 0.84 of the height and 1.096 of the width.
    node->SetLocalScale({restScale.x * (1.0f + squash * 0.6f), restScale.y * (1.0f - squash), restScale.z * (1.0f + squash * 0.6f)});
}

} // namespace orbeat
