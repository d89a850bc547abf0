/*
 * Integrates velocity and then position once per fixed step, gathering Force and Acceleration
 * calls until that step and applying Impulse and VelocityChange to the velocity at once.
 */
#include "engine/Rigidbody.h"

#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

void Rigidbody::SetKinematic(bool value) {
    isKinematic = value;
    if (!isKinematic) SetTakesFixedSteps(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
    // The next fixed step takes the force, or drops it while kinematic.
    case ForceMode::Force:
        // Uses the mass at call time: 10 on a mass of 2 adds 5, and a later SetMass doesn't alter
        // it.
        pendingAcceleration += force / mass;
        SetTakesFixedSteps(true);
        break;
    case ForceMode::Acceleration:
        pendingAcceleration += force;
        SetTakesFixedSteps(true);
        break;
    case ForceMode::Impulse: velocity += force / mass; break;
    case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::FixedUpdate() {
    const Vector3 acceleration = pendingAcceleration;
    // Cleared before the kinematic check, so forces added while kinematic don't burst out later.
    pendingAcceleration = Vector3::Zero();
    if (isKinematic) {
        SetTakesFixedSteps(false);
        return;
    }
    const float dt = Time::FixedDeltaTime();
    // The new velocity drives the move below: from rest, an acceleration of 10 with dt 0.02 gives
    // velocity 0.2 and a move of 0.004.
    velocity += (acceleration + constantForce / mass + (useGravity ? Physics::Gravity() : Vector3::Zero())) * dt;
    Transform* transform = GetTransform();
    transform->SetPosition(transform->Position() + velocity * dt);
    const float turn = angularVelocity.Magnitude() * dt;
    if (turn > 0.0f) transform->SetRotation(Quaternion::AngleAxis(turn, angularVelocity) * transform->Rotation());
}

} // namespace engine
