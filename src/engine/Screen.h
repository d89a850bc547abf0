#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// The window or screen the game draws into.
class Screen {
public:
    // Size of the drawing area in pixels.
    static int Width() { return width; }
    static int Height() { return height; }
    static bool FullScreen() { return fullScreen; }
    static int RefreshRate() { return refreshRate; }
    // Asks for a window size, full-screen mode and refresh rate; the real backend applies it.
    static void SetResolution(int w, int h, bool full, int refresh = 0) {
        width = w;
        height = h;
        fullScreen = full;
        refreshRate = refresh;
        isSizeAsked = true;
        ++changeCount;
    }
    // Switches between full screen and a window; the window keeps the size it had before.
    static void SetFullScreen(bool full) {
        fullScreen = full;
        isSizeAsked = false;
        ++changeCount;
    }
    // The last request asked for a size (SetResolution) rather than only the mode (SetFullScreen).
    static bool IsSizeAsked() { return isSizeAsked; }
    // Number of SetResolution calls so far (the backend applies new requests).
    static int ChangeCount() { return changeCount; }
    // The display modes the screen offers, as the player reads them ("1920 x 1080 @ 60Hz", without the rate
    // where the display gives none); the backend fills
    // the list, which stays empty where it offers no choice (headless).
    static const std::vector<std::string>& ResolutionTexts() { return resolutionTexts; }
    static void SetResolutionTextsFromBackend(std::vector<std::string> texts) { resolutionTexts = std::move(texts); }
    // Called by backends when the drawing area changes size.
    static void SetSizeFromBackend(int w, int h) {
        width = w;
        height = h;
    }

private:
    static inline int width = 1280;
    static inline int height = 720;
    static inline bool fullScreen = false;
    static inline int refreshRate = 60;
    static inline int changeCount = 0;
    static inline bool isSizeAsked = false;
    static inline std::vector<std::string> resolutionTexts;
};

} // namespace engine
