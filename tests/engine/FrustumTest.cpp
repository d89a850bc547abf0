#include "engine/Camera.h"
#include "engine/Frustum.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"

#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Matrix4x4;
using engine::Vector3;

class FrustumTest : public EngineTest {};

// A camera at the origin looking along +z (60° vertically, 16:9, near 0.3, far 100) and unit boxes placed
// around it: what it sees, what lies wholly outside one plane, and boxes that straddle an edge.
TEST_F(FrustumTest, LeavesOutOnlyBoxesWhollyOutsideOnePlane) {
    engine::GameObject* node = engine::GameObject::Create("Camera");
    auto* camera = node->AddComponent<engine::Camera>();
    camera->SetFarClipPlane(100.0f);
    const engine::Frustum frustum(Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f) * camera->WorldToCameraMatrix());
    struct Case {
        Vector3 centre;
        bool seen;
        const char* where;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 5.0f}, true, "ahead"},
        {{0.0f, 0.0f, -5.0f}, false, "behind"},
        {{30.0f, 0.0f, 5.0f}, false, "far right"},
        {{-30.0f, 0.0f, 5.0f}, false, "far left"},
        {{0.0f, 20.0f, 5.0f}, false, "far above"},
        {{0.0f, -20.0f, 5.0f}, false, "far below"},
        {{0.0f, 0.0f, 150.0f}, false, "beyond the far plane"},
        {{0.0f, 0.0f, 0.0f}, true, "around the camera"},
        {{5.3f, 0.0f, 5.0f}, true, "across the right edge"},
        {{0.0f, 0.0f, 100.2f}, true, "across the far plane"},
    };
    for (const Case& c : cases) {
        const Matrix4x4 model = Matrix4x4::Translate(c.centre);
        EXPECT_EQ(frustum.Intersects(model, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), c.seen) << c.where;
    }
}

// A turned camera sees what lies along its own forward.
TEST_F(FrustumTest, FollowsTheCamerasPlacement) {
    engine::GameObject* node = engine::GameObject::Create("Camera");
    node->GetTransform()->SetPosition({10.0f, 5.0f, 0.0f});
    node->GetTransform()->SetRotation(engine::Quaternion::Euler(45.0f, 90.0f, 0.0f));
    auto* camera = node->AddComponent<engine::Camera>();
    const engine::Frustum frustum(camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
    const Vector3 ahead = node->GetTransform()->Position() + node->GetTransform()->Forward() * 6.0f;
    const Vector3 behind = node->GetTransform()->Position() - node->GetTransform()->Forward() * 6.0f;
    EXPECT_TRUE(frustum.Intersects(Matrix4x4::Translate(ahead), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(frustum.Intersects(Matrix4x4::Translate(behind), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}));
}

} // namespace
