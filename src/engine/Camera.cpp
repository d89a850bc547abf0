/*
 * Turns a game object's placement and lens settings into view and projection matrices, and
 * converts points between world, viewport and screen space. The world/screen conversions go
 * through viewport space, so the camera's rectangle is handled in one pair of functions. Every
 * camera enters a shared list on construction and leaves it on destruction, and the main camera is
 * picked from that list.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ViewportProjection.h"

#include <algorithm>
#include <cmath>

namespace engine {

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() { std::erase(Cameras(), this); }

std::vector<Camera*>& Camera::Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

int Camera::PixelWidth() const { return static_cast<int>(std::lround(Screen::Width() * viewportRect.width)); }

int Camera::PixelHeight() const { return static_cast<int>(std::lround(Screen::Height() * viewportRect.height)); }

float Camera::Aspect() const {
    const int h = PixelHeight();
    // A rectangle of zero height gives 1 instead of a division by zero.
    return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    // Unit scale is used, so scaling the object never distorts the view.
    return Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const { return ViewportProjection(*this).WorldToViewportPoint(world); }

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Viewport 0..1 becomes -1..1, times half the view's extent at distance z. With a 60 degree
    // field of view and z = 10, viewport y = 1 gives 10 * tan(30°), about 5.77 units up, and y =
    // 0.5 gives 0.
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * viewport.z * tanHalf * Aspect(),
                        (viewport.y * 2.0f - 1.0f) * viewport.z * tanHalf, viewport.z};
    const Transform* t = GetTransform();
    return t->Position() + t->Rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {(viewportRect.x + viewport.x * viewportRect.width) * static_cast<float>(Screen::Width()),
            (viewportRect.y + viewport.y * viewportRect.height) * static_cast<float>(Screen::Height()), viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
    // The rectangle's offset is removed before dividing: on a 1920 pixel wide screen with x = 0.5
    // and width = 0.5, pixel 1440 gives (1440 - 960) / 960 = 0.5.
    return {w > 0 ? (screen.x - viewportRect.x * static_cast<float>(Screen::Width())) / w : 0.0f,
            h > 0 ? (screen.y - viewportRect.y * static_cast<float>(Screen::Height())) / h : 0.0f, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Camera* Camera::Main() {
    if (!Engine::Exists()) return nullptr;
    Camera* best = nullptr;
    for (Camera* camera : Cameras()) {
        const GameObject* object = camera->GetGameObject();
        if (!object || object->IsDestroyRequested() || !object->ActiveInHierarchy() || !camera->Enabled()) continue;
        // The strict comparison leaves the earliest created camera in place when depths are equal.
        if (!best || camera->Depth() < best->Depth()) best = camera;
    }
    return best;
}

} // namespace engine
