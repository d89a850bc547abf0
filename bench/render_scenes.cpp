// Frames per second, CPU milliseconds per frame and draw calls of the game's own scenes drawn offscreen in
// a 1280 × 720 window with the real backend, at the full render resolution and at half of it (640 × 360,
// the settings' default): the world map's title on the first entry of a run; the world map of a new player
// in its hub; the whole map of a player who has cleared everything (every bridge open, every headstone
// with its stars, the ending's gate) seen from the hub, from a world's street and from the character board;
// and a play of stage 13 auto-played, measured in mid-play. Every map view must draw at least as fast as
// the play. Each view is measured several times, the views taking turns so that a busy machine slows them
// alike, and the median is printed. Prints figures (no Google Benchmark loop: a frame is too heavy for it).
//
// usage: bench_render_scenes [--runs N] [--frames N] [--breakdown]
//   --breakdown  also prints, for each view, the triangles in the camera's view by object name

#include "chart/StageInfo.h"
#include "chart/TrackShapes.h"
#include "content/Content.h"
#include "content/PlaySceneBuilder.h"
#include "content/WorldMapSceneBuilder.h"
#include "persistence/UserDataManager.h"
#include "world/WorldMapManager.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Frustum.h"
#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/QualitySettings.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/SdlBackend.h"

#include "OffscreenBench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using orbeat::TrackType;

struct View {
    const char* label;
    const char* scene;
    std::function<void()> prepare; // before the scene loads
    std::function<void()> settle;  // two frames into the warm-up
    int warmUp;
};

struct Figures {
    bench::FrameFigures frames;
    engine::GlRenderer::Stats stats;
};

// The stage with its shapes, chosen as the map's gate would choose it.
void ChooseTrack(TrackType type, int number) {
    orbeat::StageInfo& info = *orbeat::StageInfo::Ins();
    info.trackNumber = number;
    info.songSpeed = 10;
    info.SetTrackType(type);
    orbeat::TrackShapes::Apply(info, type, number);
}

// Every stage, tutorial and the special stage cleared with five stars, every step of the game done.
void ClearEverything() {
    orbeat::UserDataManager& store = *orbeat::UserDataManager::Ins();
    store.ResetAllUserData();
    for (int n = 0; n < 50; ++n) store.SetStageClearInfomation(n, 5, 120.0f, 15, TrackType::Stage);
    for (int n = 0; n < 5; ++n) store.SetStageClearInfomation(n, 5, 60.0f, 15, TrackType::Tutorial);
    store.SetStageClearInfomation(0, 5, 120.0f, 15, TrackType::Special);
    store.SetGameProgressIfNecessary(static_cast<orbeat::GameProgress>(511));
}

// Triangles of the meshes wholly or partly in the first camera's view, by the name of their object (and of
// its parent, which tells the combined meshes apart).
void PrintBreakdown(engine::Engine& engine, int width, int height) {
    std::vector<engine::Camera*> cameras = engine.FindObjectsOfType<engine::Camera>();
    std::erase_if(cameras, [](engine::Camera* c) { return !c->Enabled(); });
    if (cameras.empty()) return;
    const engine::Camera& camera = *cameras.front();
    const engine::Matrix4x4 viewProjection =
        engine::Matrix4x4::Perspective(camera.FieldOfView(), static_cast<float>(width) / static_cast<float>(height), camera.NearClipPlane(),
                                       camera.FarClipPlane()) *
        camera.WorldToCameraMatrix();
    const engine::Frustum frustum(viewProjection);
    std::map<std::string, std::pair<long long, int>> byName;
    for (engine::MeshRenderer* renderer : engine.FindObjectsOfType<engine::MeshRenderer>()) {
        if (!renderer->Enabled() || renderer->IsStaticBatched() || !renderer->SharedMaterial()) continue;
        const engine::MeshFilter* filter = renderer->GetComponent<engine::MeshFilter>();
        if (!filter || !filter->SharedMesh()) continue;
        const engine::Mesh& mesh = *filter->SharedMesh();
        if (!frustum.Intersects(engine::LocalToWorldMatrix(*renderer->GetTransform()), mesh.BoundsMin(), mesh.BoundsMax())) continue;
        const engine::Transform* parent = renderer->GetTransform()->Parent();
        std::string name = renderer->GetGameObject()->Name();
        if (parent) name = parent->GetGameObject()->Name() + "/" + name;
        auto& [triangles, count] = byName[name];
        triangles += static_cast<long long>(mesh.Indices().size() / 3);
        ++count;
    }
    std::vector<std::pair<std::string, std::pair<long long, int>>> rows(byName.begin(), byName.end());
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    for (const auto& [name, figures] : rows)
        if (figures.first >= 200) std::printf("    %7lld triangles  %4d meshes  %s\n", figures.first, figures.second, name.c_str());
}

// Loads the view's scene, lets it run its warm-up frames at renderScale, then draws frames and measures them.
Figures Measure(const View& view, float renderScale, int frames, bool breakdown) {
    engine::SdlBackend backend(bench::OffscreenOptions());
    engine::Engine engine(backend);
    view.prepare();
    engine.LoadSceneImmediately(view.scene);
    // The settings store applies its display settings as the scene starts: the view's come after them.
    for (int i = 0; i < view.warmUp; ++i) {
        if (i == 2 && view.settle) view.settle();
        engine::QualitySettings::SetTargetFrameRate(0);
        engine::QualitySettings::SetVSyncCount(0);
        engine::QualitySettings::SetRenderScale(renderScale);
        engine::QualitySettings::SetAntiAliasing(0);
        engine.RunFrame();
    }
    Figures figures;
    figures.frames = bench::TimeFrames(engine, backend, frames);
    figures.stats = backend.Renderer().LastStats();
    if (breakdown) PrintBreakdown(engine, figures.stats.renderWidth, figures.stats.renderHeight);
    return figures;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Walks from the hub's origin onto the character board.
void WalkToBoard() {
    orbeat::WorldMapManager* map = orbeat::WorldMapManager::Ins();
    for (int step = 0; step < 8 && map->CurrentTile() && map->CurrentTile()->mapTileType != orbeat::MapTileType::ChangeChar; ++step)
        map->MoveIfPossible(step % 2 == 0 ? engine::Vector3Int::Left() : engine::Vector3Int::Forward());
    if (!map->CurrentTile() || map->CurrentTile()->mapTileType != orbeat::MapTileType::ChangeChar)
        throw std::runtime_error("the walk from the origin did not reach the character board");
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5, frames = 100;
    bool breakdown = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--breakdown")) breakdown = true;
        else {
            std::fprintf(stderr, "usage: bench_render_scenes [--runs N] [--frames N] [--breakdown]\n");
            return 2;
        }
    }
    try {
        const std::filesystem::path data = std::filesystem::temp_directory_path() / ("orbeat-bench-scenes-" + std::to_string(::getpid()));
        engine::Files::SetDataFolders(data, data);
        orbeat::Content::RegisterAll();
        using orbeat::SceneType;
        const auto fromMap = [] { orbeat::StageInfo::Ins()->SetPreviousSceneType(SceneType::WorldMap); };
        const std::vector<View> views = {
            {"map, title", orbeat::WorldMapSceneBuilder::sceneName, [] {
                 orbeat::UserDataManager::Ins()->ResetAllUserData();
                 orbeat::StageInfo::Ins()->SetPreviousSceneType(SceneType::None);
             }, {}, 60},
            // Entered again from the map itself: no title, the character at the origin.
            {"map, hub (new player)", orbeat::WorldMapSceneBuilder::sceneName, [&] {
                 orbeat::UserDataManager::Ins()->ResetAllUserData();
                 fromMap();
             }, {}, 60},
            {"map, hub (all cleared)", orbeat::WorldMapSceneBuilder::sceneName, [&] {
                 ClearEverything();
                 fromMap();
             }, {}, 60},
            // Back from stage 24: in front of its gate in the third world's street.
            {"map, world 3 (all cleared)", orbeat::WorldMapSceneBuilder::sceneName, [] {
                 ClearEverything();
                 ChooseTrack(TrackType::Stage, 24);
                 orbeat::StageInfo::Ins()->SetPreviousSceneType(SceneType::Play);
             }, {}, 60},
            {"map, board (all cleared)", orbeat::WorldMapSceneBuilder::sceneName, [&] {
                 ClearEverything();
                 fromMap();
             }, WalkToBoard, 120},
            {"play, stage 13 mid-play", orbeat::PlaySceneBuilder::sceneName, [] {
                 orbeat::UserDataManager::Ins()->ResetAllUserData();
                 ChooseTrack(TrackType::Stage, 13);
                 orbeat::StageInfo::Ins()->SetIsAutoPlay(true);
             }, {}, 600},
        };
        for (const float scale : {1.0f, 0.5f}) {
            std::vector<std::vector<double>> fps(views.size()), cpu(views.size()), process(views.size()), draw(views.size());
            std::vector<engine::GlRenderer::Stats> stats(views.size());
            for (int run = 0; run < runs; ++run)
                for (size_t v = 0; v < views.size(); ++v) {
                    const bool printBreakdown = breakdown && run == 0;
                    if (printBreakdown) std::printf("  %s, %.0f%% resolution:\n", views[v].label, scale * 100.0f);
                    const Figures figures = Measure(views[v], scale, frames, printBreakdown);
                    fps[v].push_back(figures.frames.fps);
                    cpu[v].push_back(figures.frames.threadMs);
                    process[v].push_back(figures.frames.processMs);
                    draw[v].push_back(figures.frames.drawMs);
                    stats[v] = figures.stats;
                }
            for (size_t v = 0; v < views.size(); ++v)
                std::printf("%-28s %6.1f fps  %6.2f ms main-thread CPU/frame  %6.2f ms CPU of all threads  %6.2f ms in Draw  %4d draw calls  "
                            "%4d meshes drawn  %6lld triangles  %3d texts  (medians of %d runs of %d frames, %d×%d, %d× MSAA)\n",
                            views[v].label, Median(fps[v]), Median(cpu[v]), Median(process[v]), Median(draw[v]), stats[v].drawCalls, stats[v].meshesDrawn,
                            stats[v].trianglesDrawn, stats[v].textsDrawn, runs, frames, stats[v].renderWidth, stats[v].renderHeight,
                            stats[v].samples);
        }
        std::filesystem::remove_all(data);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_render_scenes: %s\n", error.what());
        return 1;
    }
    return 0;
}
