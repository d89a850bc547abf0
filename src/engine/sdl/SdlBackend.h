#pragma once

#include "engine/Backend.h"
#include "engine/HeldKeys.h"
#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class GlRenderer;

// Raised when no window or OpenGL context can be had.
class BackendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SdlBackendOptions {
    // Drawing area in pixels at start (16:9 landscape by default; any size and aspect works).
    int width = 1280;
    int height = 720;
    std::string title = "Orbeat";
    // No visible window (screenshots, tests and benchmarks).
    bool hidden = false;
    // The window keeps its size and stays a window, whatever the game asks of the screen (a size asked on
    // the command line, screenshots, tests and benchmarks).
    bool fixedWindow = false;
    // Saves frame number screenshotFrame (the first frame is 1) as a PNG to screenshotFile; or, when
    // screenshotSeconds is not negative, the first frame drawn at least that many seconds of wall-clock time
    // after the first frame began, and then asks to quit. The game runs in real time, so the seconds pick the
    // same moment of a play on a slow machine as on a fast one, where a frame number would come late.
    std::filesystem::path screenshotFile;
    int64_t screenshotFrame = -1;
    double screenshotSeconds = -1.0;
    SdlAudioOptions audio;
    // Opens the window and its OpenGL context on a thread of their own, and has the driver build there every
    // shader variant a frame draws with (GlRenderer::WarmUp, for the window's size and the render scale and
    // multisampling of the first frame, which gives them), while the caller goes on making its scene: the
    // first frame waits for the window, its first draw for the renderer. Until the window is open the screen
    // is the size asked. A window or context that cannot be had is then thrown from the first frame instead
    // of the constructor. The game's start uses it; tests and benchmarks open in place.
    bool openInBackground = false;
};

// The real platform: an SDL2 window with an OpenGL context, input from SDL events with their
// timestamps (one press per key-down: held keys' repeats are dropped), the OpenAL sound device, frame pacing at the quality settings' target frame rate and
// vertical sync. Without a display server it uses SDL's offscreen video driver (EGL).
class SdlBackend : public Backend {
public:
    // Opens the window and context (or starts opening them, openInBackground); throws BackendError when
    // neither OpenGL 3.3 core nor OpenGL ES 3.0 can be had.
    explicit SdlBackend(SdlBackendOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    float BeginFrame() override;
    void GatherInput(InputFrame& frame) override;
    AudioDevice& Audio() override { return audio; }
    void Draw(Engine& engine) override;
    bool QuitRequested() const override { return quitRequested || (screenshotSaved && options.screenshotSeconds >= 0.0); }

    SdlAudioDevice& RealAudio() { return audio; }
    // Waits for the renderer when it is being made in the background.
    GlRenderer& Renderer();
    // Video driver in use ("x11", "wayland", "offscreen", ...).
    std::string VideoDriver() const;
    // True once the requested screenshot was saved; the error is kept when saving failed.
    bool ScreenshotSaved() const { return screenshotSaved; }
    const std::string& ScreenshotError() const { return screenshotError; }
    // CPU seconds the last Draw took (building the draw lists and issuing them, then the swap).
    double LastDrawSeconds() const { return lastDrawSeconds; }

    // Chooses SDL's offscreen video driver when no display server is reachable and no driver is set, and says so
    // on standard error once per run.
    static void UseOffscreenWithoutDisplay();

private:
    // Opens the window and a context for it, current on the calling thread; throws BackendError.
    void OpenWindowAndContext();
    // Makes the renderer on the calling thread, where the context is current; throws BackendError.
    void MakeRenderer();
    // What the first frame draws into: the window's drawable size, the render scale and multisampling.
    struct FrameTargets {
        int width = 1, height = 1;
        float renderScale = 1.0f;
        int antiAliasing = 0;
    };
    // Runs on the start thread: the window, then the renderer, each handed over through its promise; the
    // renderer's warm-up waits for the targets of the first frame (given once the scene is made and its
    // settings read). The context is released at the end for the main thread to take.
    void OpenInBackground(std::promise<void> windowOpen, std::promise<void> rendererMade,
                          std::future<FrameTargets> targets);
    // Main thread: waits for the window (rethrowing the start thread's failure), reads its size and gives the
    // start thread the first frame's targets.
    void TakeWindow();
    void GiveFirstFrameTargets();
    // Main thread: waits for the renderer and makes its context current here.
    void TakeRenderer();
    // Waits for the start thread, then closes what it or the constructor opened, and SDL's video.
    void CloseWindow();
    void ApplySettings();
    Vector2 ToScreen(float windowX, float windowY) const;
    double EventSeconds(Uint32 timestamp) const;

    SdlBackendOptions options;
    // Made by the start thread when opening in the background: the main thread reads them only once the
    // futures have been fulfilled (or the thread has ended).
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool es = false;
    std::unique_ptr<GlRenderer> renderer;
    std::thread starter;
    // Shared so that a failure is thrown again from every frame that asks.
    std::shared_future<void> windowOpened, rendererMade;
    std::promise<FrameTargets> firstFrameTargets;
    bool windowTaken = false, rendererTaken = false, firstFrameTargetsGiven = false;
    SdlAudioDevice audio;
    bool quitRequested = false;
    bool screenshotSaved = false;
    std::string screenshotError;
    int drawableWidth = 0, drawableHeight = 0;
    int appliedSwapInterval = -2;
    // The last key-down was a held key's repeat: the text it types next is no press either.
    bool isRepeatTyping = false;
    HeldKeys heldKeys; // by SDL key code
    int appliedScreenChanges = 0;
    // The clock of events: seconds since the tick startTicks began, when the performance counter read
    // startCounter; frameSeconds is the current frame's moment on it.
    Uint32 startTicks = 0;
    Uint64 startCounter = 0;
    double frameSeconds = 0.0;
    std::chrono::steady_clock::time_point firstFrameStart;
    std::chrono::steady_clock::time_point lastFrame;
    std::chrono::steady_clock::time_point nextDeadline;
    bool firstFrame = true;
    double lastDrawSeconds = 0.0;
    // Fingers held down: SDL finger id → the game's finger id, and what they reported last.
    struct Finger {
        int id;
        Vector2 position;
    };
    std::map<SDL_FingerID, Finger> fingers;
    std::vector<Touch> endedNextFrame;
    bool pointerHeld = false;
    Vector2 pointerPosition;
};

} // namespace engine
