/*
 * Runs the game on SDL2: opens a window with an OpenGL context, paces the frames, turns SDL events
 * into the game's input and has the renderer draw. BeginFrame comes first in a frame, since it
 * sets the frameSeconds that GatherInput stamps on the input. With openInBackground a start thread
 * makes the window, the context and the renderer and hands them over through two promises, while a
 * third promise carries the first frame's targets the other way. TakeWindow and TakeRenderer are
 * the gates the main thread passes before it touches what that thread made.
 */
#include "engine/sdl/SdlBackend.h"

#include "engine/Engine.h"
#include "engine/QualitySettings.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/PngFile.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace engine {

namespace {

// Letters, digits and function keys are mapped by their distance from the first of their range, so
// KeyCode must list them consecutively: SDLK_c lies 2 past SDLK_a and gives the value 2 past
// KeyCode::A. Keys without a case become KeyCode::Other, and both Enter keys become Return.
KeyCode KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::Other;
    }
}

// Asks for OpenGL ES 3.0 or OpenGL 3.3 core. SDL keeps these attributes between calls, so profile
// and version are all set again before each attempt. On failure context is left null.
bool TryContext(SDL_Window* window, bool es, SDL_GLContext& context) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    context = SDL_GL_CreateContext(window);
    return context != nullptr;
}

} // namespace

void SdlBackend::UseOffscreenWithoutDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty DISPLAY or WAYLAND_DISPLAY counts as no display, but SDL_VIDEODRIVER counts as a
    // choice as soon as it is set, even to nothing.
    if ((display && *display) || (wayland && *wayland) || std::getenv("SDL_VIDEODRIVER")) return;
    // SDL reads the variable when its video starts, so this has to run before SDL_InitSubSystem.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Said once per run, like the silent sound, however many windows are opened.
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr, "orbeat: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); drawing offscreen, "
                         "no window is shown\n");
}

// The audio device is built from the member options, not from wanted, which has been moved from by
// then; options must therefore stay declared before audio in the class.
SdlBackend::SdlBackend(SdlBackendOptions wanted) : options(std::move(wanted)), audio(options.audio) {
    UseOffscreenWithoutDisplay();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw BackendError(std::string("cannot start SDL's video: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The modes of the display the window opens centred on.
    std::vector<std::string> modes;
    // SDL gives a negative count on failure, which leaves the list empty. Modes that differ just
    // in pixel format give the same text, such as "1920 x 1080 @ 60Hz", and are listed once.
    for (int i = 0; i < SDL_GetNumDisplayModes(0); ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0) continue;
        std::string text = std::to_string(mode.w) + " x " + std::to_string(mode.h);
        if (mode.refresh_rate > 0) text += " @ " + std::to_string(mode.refresh_rate) + "Hz";
        if (std::find(modes.begin(), modes.end(), text) == modes.end()) modes.push_back(std::move(text));
    }
    Screen::SetResolutionTextsFromBackend(std::move(modes));
    // Changes counted up to here are taken as applied; ApplySettings acts on later ones.
    appliedScreenChanges = Screen::ChangeCount();
    if (options.openInBackground) {
        // Stands in for the drawable size until TakeWindow reads the real one.
        drawableWidth = std::max(options.width, 1);
        drawableHeight = std::max(options.height, 1);
        Screen::SetSizeFromBackend(drawableWidth, drawableHeight);
        std::promise<void> windowOpen, rendererReady;
        // The futures are taken before the promises move to the start thread, which alone fulfils
        // them.
        windowOpened = windowOpen.get_future().share();
        rendererMade = rendererReady.get_future().share();
        starter = std::thread(&SdlBackend::OpenInBackground, this, std::move(windowOpen), std::move(rendererReady),
                              firstFrameTargets.get_future());
    } else {
        try {
            OpenWindowAndContext();
            MakeRenderer();
        } catch (const BackendError&) {
            // A constructor that throws gets no destructor call, so whatever was opened is closed
            // here.
            CloseWindow();
            throw;
        }
        TakeWindow();
        // The context was made on this thread and is already current, so TakeRenderer has nothing
        // to wait for.
        rendererTaken = true;
    }
    // The events' millisecond ticks and the frame's moment on one clock: wait for a tick to begin, so that
    // the performance counter's reading then is exactly that tick.
    const Uint32 before = SDL_GetTicks();
    // Spins for about a millisecond at most. Reading the counter anywhere within a tick would
    // shift event times against frame times by up to that much.
    while ((startTicks = SDL_GetTicks()) == before) {}
    startCounter = SDL_GetPerformanceCounter();
    lastFrame = std::chrono::steady_clock::now();
}

SdlBackend::~SdlBackend() { CloseWindow(); }

// Also called after a failed start, so each of the thread, renderer, context and window may be
// absent. The order matters: the thread ends first, the renderer goes while its context still
// exists, and the context goes before its window.
void SdlBackend::CloseWindow() {
    // Closed before any frame: the start thread may still wait for the first frame's targets.
    GiveFirstFrameTargets();
    if (starter.joinable()) starter.join();
    if (renderer) {
        // The start thread released the context when it finished and this thread never took it;
        // the renderer needs it current to delete its OpenGL objects.
        if (!rendererTaken) SDL_GL_MakeCurrent(window, context);
        renderer.reset();
    }
    SDL_StopTextInput();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::OpenWindowAndContext() {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window) throw BackendError(std::string("cannot open a window: ") + SDL_GetError());
    // es records which kind of context was obtained, and MakeRenderer passes it on to the
    // renderer.
    es = false;
    if (!TryContext(window, false, context)) {
        es = true;
        if (!TryContext(window, true, context))
            throw BackendError(std::string("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError());
    }
    SDL_GL_MakeCurrent(window, context);
}

// Turns a standard exception from the renderer into a BackendError, the type the constructor
// catches in order to close the window before throwing on.
void SdlBackend::MakeRenderer() {
    try {
        renderer = std::make_unique<GlRenderer>(es);
    } catch (const std::exception& error) {
        throw BackendError(error.what());
    }
}

void SdlBackend::OpenInBackground(std::promise<void> windowOpen, std::promise<void> rendererReady,
                                  std::future<FrameTargets> targets) {
    try {
        OpenWindowAndContext();
    } catch (...) {
        // Without a window there will be no renderer either, so both futures get the failure and a
        // wait on either one ends.
        windowOpen.set_exception(std::current_exception());
        rendererReady.set_exception(std::current_exception());
        return;
    }
    // Fulfilled before the renderer is made, so that the main thread can take the window and begin
    // its frame meanwhile.
    windowOpen.set_value();
    try {
        MakeRenderer();
        // Blocks until GiveFirstFrameTargets runs on the main thread, from TakeWindow or, when
        // closing early, from CloseWindow.
        const FrameTargets first = targets.get();
        renderer->WarmUp(first.width, first.height, first.renderScale, first.antiAliasing);
        // A context can be current on one thread at a time, so it is released before the promise
        // tells the main thread to take it.
        SDL_GL_MakeCurrent(window, nullptr);
        rendererReady.set_value();
    } catch (...) {
        // Released on failure too: a renderer whose warm-up failed still exists, and CloseWindow
        // makes the context current to destroy it.
        SDL_GL_MakeCurrent(window, nullptr);
        rendererReady.set_exception(std::current_exception());
    }
}

void SdlBackend::TakeWindow() {
    if (windowTaken) return;
    // Invalid when the window was opened in place. A failure is thrown from here before
    // windowTaken is set, so the next call throws it again.
    if (windowOpened.valid()) windowOpened.get();
    windowTaken = true;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    Screen::SetSizeFromBackend(drawableWidth, drawableHeight);
    SDL_StartTextInput();
    GiveFirstFrameTargets();
}

// Runs its body once, because a promise accepts a single value. The quality settings are read
// here, on the main thread, and passed by value to the start thread.
void SdlBackend::GiveFirstFrameTargets() {
    if (!options.openInBackground || firstFrameTargetsGiven) return;
    firstFrameTargetsGiven = true;
    firstFrameTargets.set_value(
        {std::max(drawableWidth, 1), std::max(drawableHeight, 1), QualitySettings::RenderScale(), QualitySettings::AntiAliasing()});
}

void SdlBackend::TakeRenderer() {
    if (rendererTaken) return;
    // Has to come before the wait below: it gives the start thread the targets its warm-up needs,
    // and without them both threads would wait for each other.
    TakeWindow();
    rendererMade.get();
    rendererTaken = true;
    SDL_GL_MakeCurrent(window, context);
}

GlRenderer& SdlBackend::Renderer() {
    TakeRenderer();
    return *renderer;
}

std::string SdlBackend::VideoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

// The window is changed just when the game's change count has moved, while the drawable size is
// read on each call, since a window change or the user may have altered it.
void SdlBackend::ApplySettings() {
    if (Screen::ChangeCount() != appliedScreenChanges) {
        appliedScreenChanges = Screen::ChangeCount();
        // A fixed or hidden window ignores the request, yet the count is already noted, so the
        // request is not kept for later.
        if (!options.fixedWindow && !options.hidden) {
            SDL_SetWindowFullscreen(window, Screen::FullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            if (!Screen::FullScreen() && Screen::IsSizeAsked())
                SDL_SetWindowSize(window, std::max(Screen::Width(), 1), std::max(Screen::Height(), 1));
        }
    }
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    Screen::SetSizeFromBackend(drawableWidth, drawableHeight);
}

// Waits for the frame's deadline and returns the seconds since the previous frame, 0 for the
// first. A start that failed in the background is thrown from here.
float SdlBackend::BeginFrame() {
    TakeWindow();
    using Clock = std::chrono::steady_clock;
    const int target = QualitySettings::TargetFrameRate();
    if (target > 0 && !firstFrame) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
        // Deadlines advance by whole periods rather than from the present moment, so a late frame
        // does not delay the ones after it. At 60 frames a second a period is about 16.7 ms; up to
        // four periods behind, roughly 67 ms, the following frames catch up without sleeping.
        nextDeadline += period;
        const auto now = Clock::now();
        // Fell far behind (a stall): start pacing afresh instead of rushing frames.
        if (now - nextDeadline > period * 4) nextDeadline = now;
        std::this_thread::sleep_until(nextDeadline);
    } else {
        // Keeps the deadline current while pacing is off, so that a target set later starts from
        // the last frame.
        nextDeadline = Clock::now();
    }
    const auto now = Clock::now();
    const float elapsed = firstFrame ? 0.0f : std::chrono::duration<float>(now - lastFrame).count();
    if (firstFrame) firstFrameStart = now;
    lastFrame = now;
    firstFrame = false;
    // The same moment as now, read on the counter whose zero is tick startTicks, so that it
    // compares with EventSeconds.
    frameSeconds = static_cast<double>(SDL_GetPerformanceCounter() - startCounter) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    audio.BeginFrame(now);
    ApplySettings();
    return elapsed;
}

// Signed arithmetic keeps an event stamped before startTicks slightly negative instead of wrapping
// to a huge value. With startTicks 1000, a timestamp of 1500 gives 0.5005 and one of 998 gives
// -0.0015.
double SdlBackend::EventSeconds(Uint32 timestamp) const {
    // A tick stands for the millisecond that follows it: its middle is nearest on average.
    return (static_cast<double>(static_cast<int64_t>(timestamp) - static_cast<int64_t>(startTicks)) + 0.5) / 1000.0;
}

// SDL counts window units from the top left, while the game counts drawable pixels from the bottom
// left. In a 640 x 360 window with 1280 x 720 pixels, (100, 50) becomes (200, 620).
Vector2 SdlBackend::ToScreen(float windowX, float windowY) const {
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    const float sx = static_cast<float>(drawableWidth) / static_cast<float>(std::max(windowWidth, 1));
    const float sy = static_cast<float>(drawableHeight) / static_cast<float>(std::max(windowHeight, 1));
    return {windowX * sx, static_cast<float>(drawableHeight) - windowY * sy};
}

void SdlBackend::GatherInput(InputFrame& frame) {
    TakeWindow();
    frame.timestamp = frameSeconds;
    // These ends are left out of touchOfFinger, so a new finger that reuses the id this frame gets
    // an entry of its own.
    for (const Touch& t : endedNextFrame) frame.touches.push_back(t);
    endedNextFrame.clear();
    std::map<int, size_t> touchOfFinger; // game finger id → index in frame.touches
    // The map holds indices because frame.touches may move its elements as it grows; the pointer
    // returned here is good until the next push_back.
    auto touchFor = [&](int id) -> Touch* {
        auto it = touchOfFinger.find(id);
        return it == touchOfFinger.end() ? nullptr : &frame.touches[it->second];
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            quitRequested = true;
            break;
        case SDL_KEYDOWN: {
            // A key held down repeats its key-down and the character it types; neither is a press, whether
            // SDL marks the repeat or not.
            const bool fresh = heldKeys.Down(static_cast<int>(event.key.keysym.sym));
            // Remembered for the text event that follows the key-down, which SDL sends separately
            // and without a repeat mark.
            isRepeatTyping = event.key.repeat != 0 || !fresh;
            if (isRepeatTyping) break;
            const KeyCode key = KeyFromSdl(event.key.keysym.sym);
            const double at = EventSeconds(event.key.timestamp);
            frame.keysDown.push_back({key, at});
            // Return and Backspace type no text events; the game counts them as typed characters.
            if (key == KeyCode::Return || key == KeyCode::Backspace) frame.Type(KeyTypedText(key), at);
            break;
        }
        case SDL_KEYUP:
            heldKeys.Up(static_cast<int>(event.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            if (isRepeatTyping) {
                // One repeat swallows one text event; a fresh key-down clears the flag as well.
                isRepeatTyping = false;
                break;
            }
            frame.Type(event.text.text, EventSeconds(event.text.timestamp));
            break;
        case SDL_MOUSEMOTION:
            pointerPosition = ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            pointerPosition = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // A press and release within one frame set both went-down and went-up and leave the
            // pointer not held; the timestamp kept is that of the later event.
            pointerHeld = event.type == SDL_MOUSEBUTTONDOWN;
            if (pointerHeld) frame.pointerWentDown = true;
            else frame.pointerWentUp = true;
            frame.pointerTimestamp = EventSeconds(event.button.timestamp);
            break;
        case SDL_FINGERDOWN: {
            // The game gets the smallest id no held finger uses: with 0 and 2 down, the next
            // finger becomes 1. Finger positions come as fractions of the window from its top, so
            // y 0.25 of 720 pixels becomes 540 from the bottom.
            int id = 0;
            while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second.id == id; })) ++id;
            const Vector2 position{event.tfinger.x * static_cast<float>(drawableWidth),
                                   (1.0f - event.tfinger.y) * static_cast<float>(drawableHeight)};
            fingers[event.tfinger.fingerId] = {id, position};
            touchOfFinger[id] = frame.touches.size();
            frame.touches.push_back({id, TouchPhase::Began, position, EventSeconds(event.tfinger.timestamp)});
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = fingers.find(event.tfinger.fingerId);
            // Movement or release of a finger whose press was not seen is dropped.
            if (it == fingers.end()) break;
            const Vector2 position{event.tfinger.x * static_cast<float>(drawableWidth),
                                   (1.0f - event.tfinger.y) * static_cast<float>(drawableHeight)};
            it->second.position = position;
            const int id = it->second.id;
            const double at = EventSeconds(event.tfinger.timestamp);
            Touch* existing = touchFor(id);
            if (event.type == SDL_FINGERUP) {
                // it is invalid from here on, which is why id was copied out first. The id is free
                // for the next finger at once.
                fingers.erase(it);
                if (existing && existing->phase == TouchPhase::Began) {
                    // Down and up within one frame: the game sees the touch begin now and end next frame.
                    existing->position = position;
                    endedNextFrame.push_back({id, TouchPhase::Ended, position, at});
                } else if (existing) {
                    *existing = {id, TouchPhase::Ended, position, at};
                } else {
                    touchOfFinger[id] = frame.touches.size();
                    frame.touches.push_back({id, TouchPhase::Ended, position, at});
                }
            } else if (existing) {
                // The phase stays as it is, so a touch that began and moved within one frame is
                // still reported as Began.
                existing->position = position;
                existing->timestamp = at;
            } else {
                touchOfFinger[id] = frame.touches.size();
                frame.touches.push_back({id, TouchPhase::Moved, position, at});
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Keys let go while another window has the keyboard send no key-up here.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) heldKeys.Clear();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
                Screen::SetSizeFromBackend(drawableWidth, drawableHeight);
            }
            break;
        default:
            break;
        }
    }
    const double now = frameSeconds;
    // A held finger without an event this frame is still reported, at its last position and with
    // the frame's time.
    for (const auto& [sdlId, finger] : fingers)
        if (!touchFor(finger.id)) frame.touches.push_back({finger.id, TouchPhase::Stationary, finger.position, now});
    frame.pointerHeld = pointerHeld;
    frame.pointerPosition = pointerPosition;
}

void SdlBackend::Draw(Engine& engine) {
    TakeRenderer();
    // The swap interval belongs to the context, current here from the first draw on.
    const int interval = QualitySettings::VSyncCount() > 0 ? 1 : 0;
    // appliedSwapInterval starts at -2, a value interval never takes, so the first Draw sets it.
    if (interval != appliedSwapInterval) {
        SDL_GL_SetSwapInterval(interval);
        appliedSwapInterval = interval;
    }
    const auto start = std::chrono::steady_clock::now();
    renderer->Render(engine, drawableWidth, drawableHeight);
    const bool timed = options.screenshotSeconds >= 0.0;
    const bool due = timed ? std::chrono::duration<double>(std::chrono::steady_clock::now() - firstFrameStart).count() >=
                                 options.screenshotSeconds
                           : Time::FrameCount() == options.screenshotFrame;
    if (!options.screenshotFile.empty() && !screenshotSaved && due) {
        // Read before the swap, after which OpenGL leaves the back buffer's contents undefined.
        // When writing fails, a timed screenshot is tried again at the next frame, as it stays
        // due.
        if (PngFile::Write(options.screenshotFile, renderer->ReadFrame(), screenshotError)) screenshotSaved = true;
    }
    SDL_GL_SwapWindow(window);
    lastDrawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace engine
