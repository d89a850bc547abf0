/*
 * Checks the transform arithmetic: reparenting, turning, looking at a point, and converting
 * between local and world space. The parent is moved, turned and scaled at once, so a step left
 * out or done in the wrong order changes the expected numbers.
 */
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

using namespace engine;

class TransformTest : public EngineTest {
protected:
    Transform* parent = GameObject::Create("parent")->GetTransform();
    Transform* child = GameObject::Create("child")->GetTransform();
    void SetUp() override {
        parent->SetPosition({1, 2, 3});
        parent->SetRotation(Quaternion::AngleAxis(90.0f, Vector3::Up()));
        parent->SetLocalScale({2, 2, 2});
        child->SetPosition({0, 0, 5});
    }
};

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPlacement) {
    // Keeping the world placement means new local values: under a parent scaled by 2, the child's
    // local scale becomes 0.5 to stay at 1 in the world.
    child->SetParent(parent, true);
    EXPECT_TRUE(child->Position() == Vector3(0, 0, 5));
    EXPECT_TRUE(child->Rotation() == Quaternion::Identity());
    EXPECT_NEAR(child->LossyScale().x, 1.0f, 1e-6f);

    child->SetParent(nullptr, true);
    child->SetParent(parent, false);
    EXPECT_TRUE(child->LocalPosition() == Vector3(0, 0, 5));
    // Local (0,0,5) scaled by 2 and turned by 90° about up lands 10 to the right of the parent.
    EXPECT_TRUE(child->Position() == Vector3(11, 2, 3));
}

TEST_F(TransformTest, TurningAndLookingFollowTheConvention) {
    Transform* t = GameObject::Create("t")->GetTransform();
    // A positive quarter turn about up takes forward to right.
    t->Rotate(Vector3::Up(), 90.0f);
    EXPECT_TRUE(t->Forward() == Vector3::Right());
    t->Rotate(Vector3::Right(), 90.0f); // about its own right axis (now world back)
    EXPECT_TRUE(t->Forward() == Vector3::Down());
    t->SetRotation(Quaternion::Identity());
    t->LookAt({0, 0, -4});
    EXPECT_TRUE(t->Forward() == Vector3::Back());
    EXPECT_TRUE(t->Up() == Vector3::Up());
    t->SetPosition({1, 0, 0});
    // The same turn takes right to back, so (1, 0, 0) goes to (0, 0, -1).
    t->RotateAround(Vector3::Zero(), Vector3::Up(), 90.0f);
    EXPECT_TRUE(t->Position() == Vector3(0, 0, -1));
}

TEST_F(TransformTest, PointsAndDirectionsConvertBothWays) {
    // Scale, then turn, then move: (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), and adding (1, 2,
    // 3) gives (1, 2, 1).
    const Vector3 world = parent->TransformPoint({1, 0, 0});
    EXPECT_TRUE(world == Vector3(1, 2, 1));
    EXPECT_TRUE(parent->InverseTransformPoint(world) == Vector3(1, 0, 0));
    // Directions ignore position and scale: the result keeps length 1 despite the scale of 2.
    EXPECT_TRUE(parent->TransformDirection(Vector3::Forward()) == Vector3::Right());
    EXPECT_TRUE(parent->InverseTransformDirection(Vector3::Right()) == Vector3::Forward());
}

TEST_F(TransformTest, ParentCannotMoveUnderItsOwnChild) {
    child->SetParent(parent);
    // This would close a loop in the hierarchy, so the call is ignored and both links stay as they
    // were.
    parent->SetParent(child);
    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_EQ(child->Parent(), parent);
}
