#pragma once

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A simple rigid body: integrated in the fixed steps (scaled time), no collisions. Kinematic bodies are
// moved only by their transform; one with no force waiting takes no fixed steps.
class Rigidbody : public Component {
public:
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value) { useGravity = value; }
    float Mass() const { return mass; }
    void SetMass(float value) { mass = value > 1e-6f ? value : 1e-6f; }
    // World units per second.
    Vector3 Velocity() const { return velocity; }
    void SetVelocity(Vector3 value) { velocity = value; }
    // Degrees per second about each world axis.
    Vector3 AngularVelocity() const { return angularVelocity; }
    void SetAngularVelocity(Vector3 value) { angularVelocity = value; }
    // A force applied in every fixed step until changed (world units, newtons).
    Vector3 ConstantForce() const { return constantForce; }
    void SetConstantForce(Vector3 value) { constantForce = value; }
    // Adds a force for the next fixed step (Force, Acceleration) or a change of velocity now (Impulse,
    // VelocityChange).
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

protected:
    void FixedUpdate() override;

private:
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;
    Vector3 velocity;
    Vector3 angularVelocity;
    Vector3 constantForce;
    Vector3 pendingAcceleration;
};

} // namespace engine
