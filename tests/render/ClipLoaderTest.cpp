#include "support/RampWav.h"
#include "support/TempFolder.h"

#include "engine/sdl/ClipLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::AudioLoadState;

// Walking along the map's gates starts a preview load at every gate and lets the last one go at the next:
// loads nobody holds any more are skipped, so the clip wanted now (the play's song) is not kept waiting
// behind the songs of every gate passed.
TEST(ClipLoaderTest, ALoadLetGoBeforeItsTurnIsNeverDecoded) {
    const support::TempFolder folder{"clip-loader", true};
    const auto file = support::WriteRampWav(folder.Path() / "song.wav", 4000);

    std::mutex mutex;
    std::condition_variable released;
    bool go = false;
    std::vector<std::string> uploaded;
    engine::ClipLoader::DeviceHooks hooks;
    hooks.upload = [&](const engine::AudioClip& clip) {
        std::unique_lock lock(mutex);
        uploaded.push_back(clip.Name());
        // The first load holds the worker until every other load is queued.
        released.wait(lock, [&] { return go; });
        return 0u;
    };
    engine::ClipLoader loader(hooks);

    auto first = loader.Load(file, "first");
    auto passed = loader.Load(file, "passed by");
    auto wanted = loader.Load(file, "wanted");
    passed.reset();
    {
        std::lock_guard lock(mutex);
        go = true;
    }
    released.notify_all();
    for (int i = 0; i < 2000 && loader.Decoding() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(loader.Decoding(), 0u);
    loader.FinishReady();

    EXPECT_EQ(uploaded, (std::vector<std::string>{"first", "wanted"}));
    EXPECT_EQ(first->LoadState(), AudioLoadState::Loaded);
    EXPECT_EQ(wanted->LoadState(), AudioLoadState::Loaded);
    EXPECT_EQ(wanted->Samples(), 4000);
}

} // namespace
