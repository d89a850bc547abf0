#pragma once

namespace engine {

// Rendering quality as the game sets it. The real backend applies these values when it draws; the headless
// backend only keeps them, so tests can read what was set.
class QualitySettings {
public:
    // Quality level 0 to 3 (what each level turns on is the renderer's choice).
    static int Level() { return level; }
    static void SetLevel(int value) { level = value < 0 ? 0 : (value > 3 ? 3 : value); }
    // Multisample count: 0, 2, 4 or 8.
    static int AntiAliasing() { return antiAliasing; }
    static void SetAntiAliasing(int samples) { antiAliasing = samples; }
    // 0: no vertical sync, 1: every vertical blank.
    static int VSyncCount() { return vSyncCount; }
    static void SetVSyncCount(int value) { vSyncCount = value; }
    // Frames per second to pace at; 0 or less: as fast as possible (or the vertical sync).
    static int TargetFrameRate() { return targetFrameRate; }
    static void SetTargetFrameRate(int value) { targetFrameRate = value; }
    // Fraction of the window's pixels rendered (0.375 to 1.0).
    static float RenderScale() { return renderScale; }
    static void SetRenderScale(float value) { renderScale = value; }
    static float ShadowDistance() { return shadowDistance; }
    static void SetShadowDistance(float value) { shadowDistance = value; }

private:
    static inline int level = 0;
    static inline int antiAliasing = 0;
    static inline int vSyncCount = 1;
    static inline int targetFrameRate = 60;
    static inline float renderScale = 1.0f;
    static inline float shadowDistance = 40.0f;
};

} // namespace engine
