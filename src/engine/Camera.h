#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Matrix4x4.h"
#include "engine/Rect.h"
#include "engine/Vector3.h"

#include <vector>

namespace engine {

enum class CameraClear { Sky, SolidColor, DepthOnly };

// A perspective camera at its object's placement, looking along the object's forward (+z) with y up.
// Viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the top right of the camera's
// rectangle; screen coordinates are pixels of the screen with the origin at the bottom left. The z of a
// viewport or screen point is the distance in world units in front of the camera.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Vertical field of view in degrees.
    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }
    float NearClipPlane() const { return nearPlane; }
    void SetNearClipPlane(float value) { nearPlane = value; }
    float FarClipPlane() const { return farPlane; }
    void SetFarClipPlane(float value) { farPlane = value; }
    // When set, meshes and world texts wholly beyond the distance at which the scene's fog is complete
    // (RenderSettings::FogCompleteDistance) are not drawn: there they would show as the fog's colour alone.
    bool CullsFogged() const { return cullsFogged; }
    void SetCullsFogged(bool value) { cullsFogged = value; }
    CameraClear ClearFlags() const { return clear; }
    void SetClearFlags(CameraClear value) { clear = value; }
    Color BackgroundColor() const { return background; }
    void SetBackgroundColor(Color value) { background = value; }
    // Cameras draw in increasing depth; the main camera is the active one of lowest depth.
    float Depth() const { return depth; }
    void SetDepth(float value) { depth = value; }
    // The camera's part of the screen in viewport units of the screen (default: all of it).
    Rect ViewportRect() const { return viewportRect; }
    void SetViewportRect(Rect value) { viewportRect = value; }

    // Size of the camera's rectangle in screen pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // World → camera space (left-handed, looking along +z); camera space → OpenGL clip space.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;

    // The active, enabled camera of lowest depth (first created among equals), or nullptr. Asked many times
    // a frame, it looks through the cameras that exist, not through every object.
    static Camera* Main();

private:
    float fieldOfView = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    bool cullsFogged = false;
    CameraClear clear = CameraClear::Sky;
    Color background{0.19f, 0.3f, 0.47f};
    float depth = 0.0f;
    Rect viewportRect{0.0f, 0.0f, 1.0f, 1.0f};

    // Every camera that exists, in the order they were made.
    static std::vector<Camera*>& Cameras();
};

} // namespace engine
