#pragma once

#include "support/TempFolder.h"

#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace support {

// A fresh headless game per test: the headless backend and engine, the game's content registered
// (Content::RegisterAll), the settings and progress in a data folder of the test's own. Resources the test
// adds are dropped when it ends.
class HeadlessGame : public ::testing::Test {
protected:
    // `label` names the data folder ("orbeat-<label>-...").
    explicit HeadlessGame(const std::string& label);
    ~HeadlessGame() override;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }

    const TempFolder folder;
    const std::filesystem::path dataDir = folder.Path();
    engine::HeadlessBackend backend;
    engine::Engine engine{backend};
};

} // namespace support
