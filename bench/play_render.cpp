// Draw calls, triangles and CPU milliseconds of a frame of the longest stage (stage 40) in mid-play, drawn
// offscreen at 1280 × 720 with the real backend, at render scale 1.0 and at the scale the settings give by
// default. The play is auto-played; the figures are taken once its song has run 30 s. Prints figures (no
// Google Benchmark loop: a frame is too heavy for it).

#include "chart/StageInfo.h"
#include "chart/TrackShapes.h"
#include "content/Content.h"
#include "content/PlaySceneBuilder.h"
#include "music/MusicManager.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/QualitySettings.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/SdlBackend.h"

#include "OffscreenBench.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// Plays stage 40 until its song has run songSeconds, then draws frames and prints the figures; renderScale
// 0 keeps the settings' scale.
void Measure(const char* label, float renderScale, float songSeconds, int frames) {
    engine::SdlBackend backend(bench::OffscreenOptions());
    engine::Engine engine(backend);
    orbeat::StageInfo& info = *orbeat::StageInfo::Ins();
    info.trackNumber = 40;
    info.songSpeed = 10;
    info.SetTrackType(orbeat::TrackType::Stage);
    orbeat::TrackShapes::Apply(info, orbeat::TrackType::Stage, 40);
    info.SetIsAutoPlay(true);
    engine.LoadSceneImmediately(orbeat::PlaySceneBuilder::sceneName);
    engine::QualitySettings::SetTargetFrameRate(0);
    engine::QualitySettings::SetVSyncCount(0);
    for (;;) {
        engine.RunFrame();
        const orbeat::MusicManager* music = orbeat::MusicManager::Ins();
        if (music && music->IsPlaying() && music->SongModifiedTime() >= songSeconds) break;
    }
    if (renderScale > 0.0f) engine::QualitySettings::SetRenderScale(renderScale);
    for (int i = 0; i < 10; ++i) engine.RunFrame();
    const bench::FrameFigures figures = bench::TimeFrames(engine, backend, frames);
    const auto& stats = backend.Renderer().LastStats();
    std::printf("%-24s scale %.3f  %7.1f fps  %6.2f ms main-thread CPU/frame  %6.2f ms of it in Draw  %4d draw calls  "
                "%4d meshes drawn  %7lld triangles  (%s, %d frames, %d×%d)\n",
                label, engine::QualitySettings::RenderScale(), figures.fps, figures.threadMs, figures.drawMs, stats.drawCalls,
                stats.meshesDrawn, stats.trianglesDrawn,
                backend.VideoDriver().c_str(), frames, stats.renderWidth, stats.renderHeight);
}

} // namespace

int main() {
    try {
        const support::TempFolder folder{"bench-play-render"};
        const std::filesystem::path& data = folder.Path();
        engine::Files::SetDataFolders(data, data);
        orbeat::Content::RegisterAll();
        Measure("stage 40 mid-play", 1.0f, 30.0f, 200);
        Measure("stage 40 mid-play", 0.0f, 30.0f, 200);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_play_render: %s\n", error.what());
        return 1;
    }
    return 0;
}
