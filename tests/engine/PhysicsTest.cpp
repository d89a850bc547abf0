#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/Transform.h"

using namespace engine;

class PhysicsTest : public EngineTest {};

TEST_F(PhysicsTest, BodyFallsUnderGravityAndAContinuousForceInFixedSteps) {
    backend.SetFrameTime(0.02f);
    Rigidbody* body = GameObject::Create("body")->AddComponent<Rigidbody>();
    body->SetConstantForce({2.0f, 0.0f, 0.0f}); // 2 N on 1 kg: 2 m/s² sideways
    Frames(1);                                  // starts; its first fixed step is in frame 2
    Frames(50);                                 // 50 fixed steps = 1 s of scaled time
    EXPECT_NEAR(body->Velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-4f);
    // Semi-implicit Euler: y = -g·dt²·n(n+1)/2.
    EXPECT_NEAR(body->GetTransform()->Position().y, -9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyAndStoppedTimeStayPut) {
    Rigidbody* body = GameObject::Create("body")->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    Frames(30);
    EXPECT_TRUE(body->GetTransform()->Position() == Vector3::Zero());
    body->SetKinematic(false);
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_TRUE(body->GetTransform()->Position() == Vector3::Zero());
}

// A kinematic body at rest takes no fixed steps, yet behaves as if it did: a force given while kinematic
// is dropped at the next fixed step, and a body made dynamic again falls from the next fixed step on.
TEST_F(PhysicsTest, RestingKinematicBodyWakesWhenMadeDynamic) {
    backend.SetFrameTime(0.02f);
    Physics::SetGravity({0.0f, -10.0f, 0.0f});
    Rigidbody* body = GameObject::Create("body")->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    Frames(10);
    body->AddForce({0.0f, 100.0f, 0.0f}, ForceMode::Acceleration);
    Frames(1); // the fixed step drops the force of a kinematic body
    body->SetKinematic(false);
    body->SetUseGravity(false);
    Frames(5);
    EXPECT_TRUE(body->Velocity() == Vector3::Zero());
    body->SetKinematic(true);
    Frames(10);
    body->SetUseGravity(true);
    body->SetKinematic(false);
    Frames(1);
    EXPECT_NEAR(body->Velocity().y, -10.0f * 0.02f, 1e-5f);
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
}
