// Frames per second, CPU milliseconds per frame and draw calls of the game's own scenes drawn offscreen at
// 1280 × 720 with the real backend: the world map's title on the first entry of a run, the world map in
// its hub (hub, star board, the first world's gates, as after the title or on coming back), and a play of
// stage 13 auto-played, measured in mid-play. The world map must draw at least as fast as a play. Prints figures (no Google Benchmark loop: a frame is too heavy for it).

#include "chart/StageInfo.h"
#include "chart/TrackShapes.h"
#include "content/Content.h"
#include "content/PlaySceneBuilder.h"
#include "content/WorldMapSceneBuilder.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/QualitySettings.h"
#include "engine/SceneManager.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/SdlBackend.h"

#include "OffscreenBench.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

namespace {

// Loads scene, lets it run warmUp frames, then draws frames and prints the figures.
void Measure(const char* label, const char* scene, const std::function<void()>& prepare, int warmUp, int frames) {
    engine::SdlBackend backend(bench::OffscreenOptions());
    engine::Engine engine(backend);
    prepare();
    engine.LoadSceneImmediately(scene);
    engine::QualitySettings::SetTargetFrameRate(0);
    engine::QualitySettings::SetVSyncCount(0);
    for (int i = 0; i < warmUp; ++i) engine.RunFrame();
    glFinish();
    const auto wallStart = std::chrono::steady_clock::now();
    const double threadStart = bench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    double drawSeconds = 0.0;
    for (int i = 0; i < frames; ++i) {
        engine.RunFrame();
        glFinish();
        drawSeconds += backend.LastDrawSeconds();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double thread = bench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
    const auto& stats = backend.Renderer().LastStats();
    std::printf("%-26s %7.1f fps  %6.2f ms main-thread CPU/frame  %6.2f ms of it in Draw  %5d draw calls  %5d meshes drawn  "
                "%7lld triangles  %4d texts  (%s, %d frames, %d×%d, %d× MSAA)\n",
                label, frames / wall, thread / frames * 1000.0, drawSeconds / frames * 1000.0, stats.drawCalls, stats.meshesDrawn,
                stats.trianglesDrawn, stats.textsDrawn, backend.VideoDriver().c_str(), frames, stats.renderWidth, stats.renderHeight, stats.samples);
}

} // namespace

int main() {
    try {
        const std::filesystem::path data = std::filesystem::temp_directory_path() / ("orbeat-bench-scenes-" + std::to_string(::getpid()));
        engine::Files::SetDataFolders(data, data);
        orbeat::Content::RegisterAll();
        const int frames = 200;
        Measure("world map, title", orbeat::WorldMapSceneBuilder::sceneName, [] {}, 60, frames);
        // Entered again from the map itself: no title, the character at the origin.
        Measure("world map, hub", orbeat::WorldMapSceneBuilder::sceneName,
                [] { orbeat::StageInfo::Ins()->SetPreviousSceneType(orbeat::SceneType::WorldMap); }, 60, frames);
        Measure("play, stage 13 mid-play", orbeat::PlaySceneBuilder::sceneName, [] {
            orbeat::StageInfo& info = *orbeat::StageInfo::Ins();
            info.trackNumber = 13;
            info.songSpeed = 10;
            info.SetTrackType(orbeat::TrackType::Stage);
            orbeat::TrackShapes::Apply(info, orbeat::TrackType::Stage, 13);
            info.SetIsAutoPlay(true);
        }, 600, frames);
        std::filesystem::remove_all(data);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_render_scenes: %s\n", error.what());
        return 1;
    }
    return 0;
}
