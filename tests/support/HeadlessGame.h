#pragma once

#include "support/TempFolder.h"

#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace support {

// A fresh headless game per test: the headless backend and engine, the game's content registered
// (Content::RegisterAll), the settings and progress in a data folder of the test's own. When the test ends
// the engine goes first (every object's destroy step runs with the test's resources still in place), then
// the resources the test added, then the folder.
class HeadlessGame : public ::testing::Test {
protected:
    // `label` names the data folder ("orbeat-<label>-..."); `makeFolder` makes it at once, for a test that
    // writes the game's files into it before the services read them.
    explicit HeadlessGame(const std::string& label, bool makeFolder = false);
    ~HeadlessGame() override;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    // Ends this run of the game and starts a new one on the same backend and data folder, as a restart of the
    // game would: every object and service is gone and the next scene is the run's first.
    void Relaunch();

    const TempFolder folder;
    const std::filesystem::path dataDir = folder.Path();
    engine::HeadlessBackend backend;

private:
    std::optional<engine::Engine> run{std::in_place, backend};

protected:
    // The running engine (after Relaunch, the new one in its place).
    engine::Engine& engine = *run;
};

} // namespace support
