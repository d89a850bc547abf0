#pragma once

#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/QualitySettings.h"
#include "engine/sdl/SdlBackend.h"

#include <optional>

// A small hidden window of the real backend drawing at its full size without multisampling or a frame
// cap, with a camera at the origin looking along z over a black background: for tests that read back
// what the renderer drew. Open is false where this machine cannot make an OpenGL context.
struct HiddenWindow {
    std::optional<engine::SdlBackend> backend;
    std::optional<engine::Engine> engine;

    bool Open(int width = 320, int height = 180) {
        engine::SdlBackendOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        options.audio.openOutput = false;
        try {
            backend.emplace(options);
        } catch (const engine::BackendError&) {
            return false;
        }
        engine.emplace(*backend);
        engine::QualitySettings::SetTargetFrameRate(0);
        engine::QualitySettings::SetVSyncCount(0);
        engine::QualitySettings::SetRenderScale(1.0f);
        engine::QualitySettings::SetAntiAliasing(0);
        auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->SetClearFlags(engine::CameraClear::SolidColor);
        camera->SetBackgroundColor(engine::Color::Black());
        return true;
    }
    void Close() {
        engine.reset();
        backend.reset();
    }
};
