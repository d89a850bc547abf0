// The longest frame of the world map while song previews start and stop, with the real backend drawing
// offscreen at 1280 × 720: the character stepping onto a gate's speed tile (MusicPreviewOn) and off it
// again (MusicPreviewOff), a different song each time. A preview that loads its song inside the frame
// shows as a frame far longer than the others. Prints figures (no Google Benchmark loop).

#include "content/Content.h"
#include "content/WorldMapSceneBuilder.h"
#include "core/GameTypes.h"
#include "world/WorldMapUIManager.h"

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/QualitySettings.h"
#include "engine/sdl/SdlBackend.h"

#include "OffscreenBench.h"
#include "support/TempFolder.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>


namespace {

using Clock = std::chrono::steady_clock;

struct Frames {
    std::vector<double> milliseconds;
    // Runs one frame after before() (the step that starts or stops a preview) and keeps its wall time.
    void Run(engine::Engine& engine, const std::function<void()>& before = {}) {
        const auto start = Clock::now();
        if (before) before();
        engine.RunFrame();
        glFinish();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    double Percentile(double share) const {
        std::vector<double> sorted = milliseconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, static_cast<size_t>(share * static_cast<double>(sorted.size())))];
    }
};

} // namespace

int main() {
    try {
        const support::TempFolder folder{"bench-preview"};
        const std::filesystem::path& data = folder.Path();
        engine::Files::SetDataFolders(data, data);
        orbeat::Content::RegisterAll();
        engine::SdlBackend backend(bench::OffscreenOptions());
        engine::Engine engine(backend);
        engine.LoadSceneImmediately(orbeat::WorldMapSceneBuilder::sceneName);
        engine::QualitySettings::SetTargetFrameRate(0);
        engine::QualitySettings::SetVSyncCount(0);
        for (int i = 0; i < 120; ++i) engine.RunFrame();
        orbeat::WorldMapUIManager& overlay = *orbeat::WorldMapUIManager::Ins();
        engine::AudioSource& preview = *overlay.previewAudioSource;

        const std::vector<std::pair<int, orbeat::TrackType>> tracks = {
            {0, orbeat::TrackType::Tutorial}, {0, orbeat::TrackType::Stage}, {1, orbeat::TrackType::Tutorial},
            {2, orbeat::TrackType::Stage},    {2, orbeat::TrackType::Tutorial}, {3, orbeat::TrackType::Stage},
            {3, orbeat::TrackType::Tutorial}, {4, orbeat::TrackType::Tutorial},
        };
        // songStarts: the frames in which a song began to play.
        Frames steady, around, songStarts;
        for (int i = 0; i < 120; ++i) steady.Run(engine);
        int started = 0, heard = 0;
        double waitMs = 0.0;
        for (int round = 0; round < 2; ++round) {
            for (const auto& [number, type] : tracks) {
                around.Run(engine, [&, number = number, type = type] { overlay.MusicPreviewOn(number, type); });
                ++started;
                // Until the song plays (at most three seconds), then a moment of it.
                const auto begin = Clock::now();
                while (!preview.IsPlaying() && Clock::now() - begin < std::chrono::seconds(3)) {
                    around.Run(engine);
                    if (preview.IsPlaying()) songStarts.milliseconds.push_back(around.milliseconds.back());
                }
                if (preview.IsPlaying()) {
                    ++heard;
                    waitMs += std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
                }
                for (int i = 0; i < 20; ++i) around.Run(engine);
                around.Run(engine, [&] { overlay.MusicPreviewOff(); });
                for (int i = 0; i < 20; ++i) around.Run(engine);
            }
        }
        std::printf("world map without previews:  longest frame %7.2f ms, median %6.2f ms (%zu frames)\n",
                    steady.Percentile(1.0), steady.Percentile(0.5), steady.milliseconds.size());
        std::printf("previews starting, stopping: longest frame %7.2f ms, 99th percentile %6.2f ms, median %6.2f ms (%zu frames)\n",
                    around.Percentile(1.0), around.Percentile(0.99), around.Percentile(0.5), around.milliseconds.size());
        std::printf("frames in which a song began: longest %7.2f ms, median %6.2f ms (%zu frames)\n", songStarts.Percentile(1.0),
                    songStarts.Percentile(0.5), songStarts.milliseconds.size());
        std::printf("previews heard: %d of %d, %.0f ms from the step to the song on average\n", heard, started,
                    heard > 0 ? waitMs / heard : 0.0);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_preview_hitch: %s\n", error.what());
        return 1;
    }
    return 0;
}
