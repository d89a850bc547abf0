#include "engine/Camera.h"
#include "engine/Frustum.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/RenderSettings.h"
#include "engine/Transform.h"

#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// With a reach, boxes wholly farther than it from the eye are left out, measured to the nearest point of the
// placed box (turned and stretched boxes included), and the six planes still apply within it.
TEST_F(FrustumTest, ReachLeavesOutOnlyBoxesWhollyBeyondIt) {
    engine::GameObject* node = engine::GameObject::Create("Camera");
    node->GetTransform()->SetPosition({0.0f, 5.0f, -4.0f});
    node->GetTransform()->SetRotation(engine::Quaternion::Euler(45.0f, 0.0f, 0.0f));
    auto* camera = node->AddComponent<engine::Camera>();
    const Vector3 eye = node->GetTransform()->Position();
    const engine::Frustum frustum(camera->ProjectionMatrix() * camera->WorldToCameraMatrix(), eye, 21.0f);
    const Vector3 ahead = node->GetTransform()->Forward();
    struct Case {
        Matrix4x4 model;
        bool seen;
        const char* where;
    };
    // The camera looks down at 45°: a unit box d along its view has its nearest corner edge 0.71 nearer.
    const Case cases[] = {
        {Matrix4x4::Translate(eye + ahead * 10.0f), true, "well within"},
        {Matrix4x4::Translate(eye + ahead * 21.5f), true, "its nearest edge within"},
        {Matrix4x4::Translate(eye + ahead * 21.8f), false, "wholly beyond"},
        {Matrix4x4::TRS(eye + ahead * 21.8f, engine::Quaternion::Euler(0.0f, 45.0f, 0.0f), Vector3::One()), true,
         "turned so that an edge comes within"},
        {Matrix4x4::TRS(eye + ahead * 23.0f, engine::Quaternion::Identity(), {1.0f, 1.0f, 7.0f}), true, "stretched back into it"},
        {Matrix4x4::Translate(eye - ahead * 10.0f), false, "behind, within the reach"},
    };
    for (const Case& c : cases) EXPECT_EQ(frustum.Intersects(c.model, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), c.seen) << c.where;
    // No reach: only the planes.
    const engine::Frustum unlimited(camera->ProjectionMatrix() * camera->WorldToCameraMatrix(), eye, 0.0f);
    EXPECT_TRUE(unlimited.Intersects(Matrix4x4::Translate(eye + ahead * 100.0f), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}));
}

// The reach a scene's fog gives: where what is left of a colour through it (as the lit shader mixes it) falls
// to half a step of an 8-bit colour, and not before.
TEST_F(FrustumTest, FogIsCompleteAtTheDistanceItGives) {
    using engine::FogMode;
    using engine::RenderSettings;
    struct Case {
        FogMode mode;
        float start, end, density;
        float (*left)(float d, float start, float end, float density);
    };
    const Case cases[] = {
        {FogMode::Linear, 15.0f, 21.0f, 0.0f, [](float d, float s, float e, float) { return std::clamp((e - d) / (e - s), 0.0f, 1.0f); }},
        {FogMode::Exponential, 0.0f, 0.0f, 0.05f, [](float d, float, float, float k) { return std::exp(-k * d); }},
        {FogMode::ExponentialSquared, 0.0f, 0.0f, 0.05f, [](float d, float, float, float k) { return std::exp(-(k * d) * (k * d)); }},
    };
    for (const Case& c : cases) {
        RenderSettings::SetFog(true);
        RenderSettings::SetFogMode(c.mode);
        RenderSettings::SetFogStartDistance(c.start);
        RenderSettings::SetFogEndDistance(c.end);
        RenderSettings::SetFogDensity(c.density);
        const float complete = RenderSettings::FogCompleteDistance();
        EXPECT_LE(c.left(complete, c.start, c.end, c.density), 1.0f / 510.0f) << static_cast<int>(c.mode);
        EXPECT_GT(c.left(complete * 0.95f, c.start, c.end, c.density), 1.0f / 510.0f) << static_cast<int>(c.mode);
    }
    RenderSettings::SetFog(false);
    EXPECT_EQ(RenderSettings::FogCompleteDistance(), 0.0f);
    RenderSettings::Reset();
}

} // namespace
