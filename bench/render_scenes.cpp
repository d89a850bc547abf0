// Frames per second, CPU milliseconds per frame and draw calls of the game's own scenes drawn offscreen in
// a 1280 × 720 window with the real backend, at the full render resolution and at half of it (640 × 360,
// the settings' default): the world map's title on the first entry of a run; the world map of a new player
// in its hub; the whole map of a player who has cleared everything (every bridge open, every headstone
// with its stars, the ending's gate) seen from the hub, from a world's street and from the character board;
// and a play of stage 13 auto-played, measured in mid-play from the same moment of its song however fast the
// frames come. Every map view must draw at least as fast as
// the play. With each view's draw calls come its texts (world and screen) and the calls that draw them
// (runs of texts, with the plain rectangles drawn in the screen texts' runs). Each view is measured
// several times, the views taking turns so that a busy machine slows them alike, and the median is
// printed. Prints figures (no Google Benchmark loop: a frame is too heavy for it).
//
// usage: bench_render_scenes [--runs N] [--frames N] [--breakdown] [--only TEXT] [--scale S] [--hide KIND]...
//   --breakdown  also prints, for each view, the triangles in the camera's view by kind of object
//   --only TEXT  measures only the views whose label contains TEXT
//   --scale S    measures only at render scale S (1 or 0.5)
//   --hide KIND  leaves out the meshes whose kind (as the breakdown names it) begins with KIND, or with
//                "texts" the world texts, to see what they cost

#include "chart/StageInfo.h"
#include "chart/TrackShapes.h"
#include "content/Content.h"
#include "content/PlaySceneBuilder.h"
#include "content/WorldMapSceneBuilder.h"
#include "persistence/UserDataManager.h"
#include "music/MusicManager.h"
#include "world/WorldMapManager.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Frustum.h"
#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/QualitySettings.h"
#include "engine/RenderSettings.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/TextLabel.h"
#include "engine/TransformMatrix.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/SdlBackend.h"

#include "OffscreenBench.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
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
    // After the warm-up's frames, frames go on until this holds (at most maxWarmUp in all): a play is
    // measured from one moment of its song, not from where a number of frames has brought it.
    std::function<bool()> ready = [] { return true; };
};

constexpr int maxWarmUp = 20000;
// Song seconds into the play at which its frames are measured.
constexpr float playMoment = 6.0f;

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

// The kind of a renderer's object: its name and its parent's with their digits dropped, so that the tiles,
// patches and stars of a kind share one row, and the name of its mesh where that is not a combined one.
std::string KindOf(const engine::MeshRenderer& renderer, const engine::Mesh& mesh) {
    std::string name = renderer.GetGameObject()->Name();
    if (const engine::Transform* parent = renderer.GetTransform()->Parent()) name = parent->GetGameObject()->Name() + "/" + name;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::string kind;
    for (size_t i = 0; i < name.size(); ++i)
        if (!digit(name[i]) && !(name[i] == '-' && i + 1 < name.size() && digit(name[i + 1]))) kind += name[i];
    if (mesh.Name() != "Combined Mesh") kind += " (" + mesh.Name() + ")";
    return kind;
}

// The mesh a renderer draws, if it draws one on its own.
const engine::Mesh* DrawnMesh(const engine::MeshRenderer& renderer) {
    if (!renderer.Enabled() || renderer.IsStaticBatched() || !renderer.SharedMaterial()) return nullptr;
    const engine::MeshFilter* filter = renderer.GetComponent<engine::MeshFilter>();
    return filter ? filter->SharedMesh().get() : nullptr;
}

// Triangles of the meshes wholly or partly in the first camera's view, by kind: all of them, those facing the
// camera (the ones the rasterizer bins and shades, a block of pixels at the least) and those of these that
// cover under 8 pixels.
void PrintBreakdown(engine::Engine& engine, int width, int height) {
    std::vector<engine::Camera*> cameras = engine.FindObjectsOfType<engine::Camera>();
    std::erase_if(cameras, [](engine::Camera* c) { return !c->Enabled(); });
    if (cameras.empty()) return;
    const engine::Camera& camera = *cameras.front();
    const engine::Matrix4x4 viewProjection =
        engine::Matrix4x4::Perspective(camera.FieldOfView(), static_cast<float>(width) / static_cast<float>(height), camera.NearClipPlane(),
                                       camera.FarClipPlane()) *
        camera.WorldToCameraMatrix();
    const engine::Vector3 eye = camera.GetTransform()->Position();
    const engine::Frustum frustum(viewProjection, eye, camera.CullsFogged() ? engine::RenderSettings::FogCompleteDistance() : 0.0f);
    struct Row {
        long long triangles = 0, facing = 0, small = 0;
        int meshes = 0;
    };
    std::map<std::string, Row> byKind;
    Row total;
    for (engine::MeshRenderer* renderer : engine.FindObjectsOfType<engine::MeshRenderer>()) {
        const engine::Mesh* drawn = DrawnMesh(*renderer);
        if (!drawn) continue;
        const engine::Mesh& mesh = *drawn;
        const engine::Matrix4x4 model = engine::LocalToWorldMatrix(*renderer->GetTransform());
        if (!frustum.Intersects(model, mesh.BoundsMin(), mesh.BoundsMax())) continue;
        Row& row = byKind[KindOf(*renderer, mesh)];
        ++row.meshes;
        const auto& indices = mesh.Indices();
        row.triangles += static_cast<long long>(indices.size() / 3);
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            engine::Vector3 world[3], screen[3]; // screen: pixels
            bool inFront = true;
            for (int k = 0; k < 3; ++k) {
                world[k] = model.MultiplyPoint(mesh.Positions()[indices[i + static_cast<size_t>(k)]]);
                float clip[4];
                viewProjection.TransformHomogeneous(world[k], clip);
                if (clip[3] <= camera.NearClipPlane()) inFront = false;
                const float w = clip[3] > 0.0f ? clip[3] : 1.0f;
                screen[k] = {(clip[0] / w * 0.5f + 0.5f) * static_cast<float>(width), (clip[1] / w * 0.5f + 0.5f) * static_cast<float>(height), 0.0f};
            }
            const engine::Vector3 normal = engine::Vector3::Cross(world[1] - world[0], world[2] - world[0]);
            const engine::Vector3 toEye = eye - world[0];
            // A triangle wound clockwise from its front has its cross product toward its front.
            if (!inFront || normal.x * toEye.x + normal.y * toEye.y + normal.z * toEye.z <= 0.0f) continue;
            const double area = 0.5 * std::fabs(static_cast<double>((screen[1].x - screen[0].x) * (screen[2].y - screen[0].y) -
                                                                    (screen[2].x - screen[0].x) * (screen[1].y - screen[0].y)));
            ++row.facing;
            if (area < 8.0) ++row.small;
        }
    }
    std::vector<std::pair<std::string, Row>> rows(byKind.begin(), byKind.end());
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.facing > b.second.facing; });
    std::printf("    %9s %9s %9s %6s  kind\n", "triangles", "facing", "under 8px", "meshes");
    for (const auto& [name, row] : rows) {
        total.triangles += row.triangles;
        total.facing += row.facing;
        total.small += row.small;
        total.meshes += row.meshes;
        if (row.triangles >= 200) std::printf("    %9lld %9lld %9lld %6d  %s\n", row.triangles, row.facing, row.small, row.meshes, name.c_str());
    }
    std::printf("    %9lld %9lld %9lld %6d  (all)\n", total.triangles, total.facing, total.small, total.meshes);
}

// What a run leaves out of the views to see what it costs: renderers whose kind (as the breakdown names it)
// begins with one of the texts, and with "texts" the world texts.
using Hidden = std::vector<std::string>;

void Hide(engine::Engine& engine, const Hidden& hidden) {
    for (engine::MeshRenderer* renderer : engine.FindObjectsOfType<engine::MeshRenderer>()) {
        const engine::Mesh* mesh = DrawnMesh(*renderer);
        if (!mesh) continue;
        const std::string kind = KindOf(*renderer, *mesh);
        if (std::any_of(hidden.begin(), hidden.end(), [&](const std::string& h) { return kind.rfind(h, 0) == 0; })) renderer->SetEnabled(false);
    }
    if (std::find(hidden.begin(), hidden.end(), "texts") != hidden.end())
        for (engine::TextLabel* label : engine.FindObjectsOfType<engine::TextLabel>()) label->SetEnabled(false);
}

// Loads the view's scene, lets it run its warm-up frames at renderScale, then draws frames and measures them.
Figures Measure(const View& view, float renderScale, int frames, bool breakdown, const Hidden& hidden) {
    engine::SdlBackend backend(bench::OffscreenOptions());
    engine::Engine engine(backend);
    view.prepare();
    engine.LoadSceneImmediately(view.scene);
    // The settings store applies its display settings as the scene starts: the view's come after them.
    for (int i = 0; i < view.warmUp || !view.ready(); ++i) {
        if (i == maxWarmUp) throw std::runtime_error(std::string(view.label) + ": not ready after " + std::to_string(maxWarmUp) + " frames");
        if (i == 2 && view.settle) view.settle();
        engine::QualitySettings::SetTargetFrameRate(0);
        engine::QualitySettings::SetVSyncCount(0);
        engine::QualitySettings::SetRenderScale(renderScale);
        engine::QualitySettings::SetAntiAliasing(0);
        engine.RunFrame();
    }
    Hide(engine, hidden);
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
    std::string only;
    std::vector<float> scales = {1.0f, 0.5f};
    Hidden hidden;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--breakdown")) breakdown = true;
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
        else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) scales = {static_cast<float>(std::atof(argv[++i]))};
        else if (!std::strcmp(argv[i], "--hide") && i + 1 < argc) hidden.emplace_back(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_render_scenes [--runs N] [--frames N] [--breakdown] [--only TEXT] [--scale S] [--hide KIND]...\n");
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
             }, {}, 2, [] {
                 const orbeat::MusicManager* music = orbeat::MusicManager::Ins();
                 return music && music->IsPlaying() && music->SongModifiedTime() >= playMoment;
             }},
        };
        for (const float scale : scales) {
            std::vector<std::vector<double>> fps(views.size()), cpu(views.size()), process(views.size()), draw(views.size());
            std::vector<engine::GlRenderer::Stats> stats(views.size());
            for (int run = 0; run < runs; ++run)
                for (size_t v = 0; v < views.size(); ++v) {
                    if (!std::strstr(views[v].label, only.c_str())) continue;
                    const bool printBreakdown = breakdown && run == 0;
                    if (printBreakdown) std::printf("  %s, %.0f%% resolution:\n", views[v].label, scale * 100.0f);
                    const Figures figures = Measure(views[v], scale, frames, printBreakdown, hidden);
                    fps[v].push_back(figures.frames.fps);
                    cpu[v].push_back(figures.frames.threadMs);
                    process[v].push_back(figures.frames.processMs);
                    draw[v].push_back(figures.frames.drawMs);
                    stats[v] = figures.stats;
                }
            for (size_t v = 0; v < views.size(); ++v) {
                if (fps[v].empty()) continue;
                std::printf("%-28s %6.1f fps  %6.2f ms main-thread CPU/frame  %6.2f ms CPU of all threads  %6.2f ms in Draw  %4d draw calls  "
                            "%4d meshes drawn  %6lld triangles  %3d texts in %2d calls  (medians of %d runs of %d frames, %d×%d, %d× MSAA)\n",
                            views[v].label, Median(fps[v]), Median(cpu[v]), Median(process[v]), Median(draw[v]), stats[v].drawCalls, stats[v].meshesDrawn,
                            stats[v].trianglesDrawn, stats[v].textsDrawn, stats[v].textCalls, runs, frames, stats[v].renderWidth, stats[v].renderHeight,
                            stats[v].samples);
            }
        }
        std::filesystem::remove_all(data);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_render_scenes: %s\n", error.what());
        return 1;
    }
    return 0;
}
