// Frames per second and CPU milliseconds per frame of the showcase scene with 2,000 extra meshes, drawn
// offscreen at 1280 × 720, with and without static batching, with the showcase's 4× multisampling and
// without; and the sound output's buffer and latency.
// Prints figures (no Google Benchmark loop: a frame is too heavy for it).

#include "content/demo/DemoScene.h"
#include "engine/Engine.h"
#include "engine/QualitySettings.h"
#include "engine/SceneManager.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/SdlBackend.h"

#include "OffscreenBench.h"

#include <cstdio>
#include <exception>

namespace {

void Measure(bool batch, int samples, int meshes, int frames) {
    engine::SceneManager::Register("RenderBench", [meshes, batch] { orbeat::DemoScene::Build(meshes, batch); });
    engine::SdlBackend backend(bench::OffscreenOptions());
    engine::Engine engine(backend);
    engine.LoadSceneImmediately("RenderBench");
    engine::QualitySettings::SetTargetFrameRate(0);
    engine::QualitySettings::SetVSyncCount(0);
    engine::QualitySettings::SetAntiAliasing(samples);
    for (int i = 0; i < 20; ++i) engine.RunFrame();
    const bench::FrameFigures figures = bench::TimeFrames(engine, backend, frames);
    const auto& stats = backend.Renderer().LastStats();
    std::printf("%-22s %7.1f fps  %6.2f ms main-thread CPU/frame  %6.2f ms of it in Draw  %7.2f ms all-thread CPU/frame  "
                "%5d draw calls  %5d meshes drawn  (%s, %d frames, %d×%d, %d× MSAA)\n",
                batch ? "static batching" : "no batching", figures.fps, figures.threadMs,
                figures.drawMs, figures.processMs, stats.drawCalls, stats.meshesDrawn,
                backend.VideoDriver().c_str(), frames, stats.renderWidth, stats.renderHeight, stats.samples);
}

void AudioFigures() {
    engine::SdlAudioDevice audio;
    std::printf("audio output: %s, %d Hz, %d frames per buffer, output latency %.1f ms (buffer), mix block %.1f ms\n",
                audio.SoundOn() ? "sound card" : "silent pump (no sound card)", audio.Frequency(), audio.BufferFrames(),
                audio.OutputLatency() * 1000.0, 1000.0 * audio.BufferFrames() / audio.Frequency());
}

} // namespace

int main() {
    try {
        const int meshes = 2000, frames = 150;
        std::printf("showcase scene + %d meshes, offscreen 1280x720\n", meshes);
        for (int samples : {4, 0}) {
            Measure(false, samples, meshes, frames);
            Measure(true, samples, meshes, frames);
        }
        AudioFigures();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "render_demo: %s\n", error.what());
        return 1;
    }
    return 0;
}
