#include "support/EngineFixture.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

#include <cmath>

using namespace engine;

namespace {

class CameraTest : public EngineTest {
protected:
    void SetUp() override { Screen::SetSizeFromBackend(1280, 720); }
    void TearDown() override { Screen::SetSizeFromBackend(1280, 720); }

    Camera* MakeCamera(Vector3 position, Vector3 euler, float fov = 60.0f) {
        GameObject* object = GameObject::Create("Camera");
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetEulerAngles(euler);
        auto* camera = object->AddComponent<Camera>();
        camera->SetFieldOfView(fov);
        return camera;
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST_F(CameraTest, KnownPointsLandWhereTheLeftHandedFrameSays) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, 90.0f);
    // Straight ahead is the centre; right and up stay right and up; distance is the camera-space z.
    ExpectNear(camera->WorldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 5});
    // With a 90 degree vertical field, the top edge at distance d is at height d.
    ExpectNear(camera->WorldToViewportPoint({0, 5, 5}), {0.5f, 1.0f, 5});
    const float aspect = 1280.0f / 720.0f;
    ExpectNear(camera->WorldToViewportPoint({5 * aspect, 0, 5}), {1.0f, 0.5f, 5});
    ExpectNear(camera->WorldToScreenPoint({-5 * aspect, -5, 5}), {0, 0, 5});
    EXPECT_EQ(camera->PixelWidth(), 1280);
    EXPECT_EQ(camera->PixelHeight(), 720);
}

TEST_F(CameraTest, TurnedCameraSeesWhatItFaces) {
    // Turned 90 degrees about y, the camera looks along +x; +z is then to its left.
    Camera* camera = MakeCamera({1, 2, 3}, {0, 90, 0});
    const Vector3 ahead = camera->WorldToViewportPoint({11, 2, 3});
    ExpectNear(ahead, {0.5f, 0.5f, 10});
    EXPECT_LT(camera->WorldToViewportPoint({11, 2, 4}).x, 0.5f);
    // Behind the camera the distance is negative.
    EXPECT_LT(camera->WorldToViewportPoint({-5, 2, 3}).z, 0.0f);
}

TEST_F(CameraTest, ConversionsGoBothWays) {
    Camera* camera = MakeCamera({2, 5, -8}, {25, -15, 5}, 50.0f);
    const Vector3 worldPoints[] = {{0, 0, 0}, {3, 1, 4}, {-6, 2, 10}, {2, 5, 20}};
    for (const Vector3& p : worldPoints) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p)), p, 2e-3f);
        ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p, 2e-3f);
    }
    const Vector3 screen{100, 650, 7};
    ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen, 0.05f);
    ExpectNear(camera->ScreenToViewportPoint(camera->ViewportToScreenPoint({0.25f, 0.75f, 3})), {0.25f, 0.75f, 3});
}

TEST_F(CameraTest, PortraitScreenAndPartialViewportScaleTheConversions) {
    Screen::SetSizeFromBackend(720, 1280);
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, 90.0f);
    camera->SetViewportRect({0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_EQ(camera->PixelWidth(), 360);
    EXPECT_EQ(camera->PixelHeight(), 1280);
    // The centre of the right half of the screen.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 5}), {540, 640, 5});
    ExpectNear(camera->ScreenToViewportPoint({540, 640, 5}), {0.5f, 0.5f, 5});
}

TEST_F(CameraTest, MainIsTheActiveEnabledCameraOfLowestDepth) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
    second->SetDepth(-1.0f);
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    first->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// Main keeps its own list of the cameras: one under an inactive parent, one being destroyed, one gone, and
// the first made of two at the same depth must come out as they would from a search of every object.
TEST_F(CameraTest, MainFollowsCamerasAsTheyAreMadeHiddenAndDestroyed) {
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* twin = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), first);
    GameObject* parent = GameObject::Create("Rig");
    Camera* nested = MakeCamera({0, 0, 0}, {0, 0, 0});
    nested->SetDepth(-2.0f);
    nested->GetGameObject()->GetTransform()->SetParent(parent->GetTransform());
    EXPECT_EQ(Camera::Main(), nested);
    parent->SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    parent->SetActive(true);
    Destroy(nested->GetGameObject());
    EXPECT_EQ(Camera::Main(), first) << "a camera whose object is being destroyed is no longer the main one";
    Destroy(first->GetGameObject());
    Frames(1);
    EXPECT_EQ(Camera::Main(), twin);
    Destroy(twin->GetGameObject());
    Frames(1);
    EXPECT_EQ(Camera::Main(), nullptr);
}
