#pragma once

#include "engine/Engine.h"
#include "support/TempFolder.h"
#include "engine/Files.h"
#include "engine/QualitySettings.h"
#include "engine/Resources.h"
#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

// A headless engine over temporary data folders (never the player's own), with the system language set to
// English unless a test says otherwise. Relaunch() ends the run and starts a new one, as a restart of the
// game would: every service is gone and reads its file again.
class PersistenceTest : public ::testing::Test {
protected:
    std::optional<support::TempFolder> tempFolder;
    std::filesystem::path root;
    std::filesystem::path persistent;
    std::filesystem::path applicationData;
    engine::HeadlessBackend backend;
    std::unique_ptr<engine::Engine> engine;

    void SetUp() override {
        tempFolder.emplace("persistence");
        root = tempFolder->Path();
        persistent = root / "persistent";
        applicationData = root / "application";
        std::filesystem::create_directories(persistent);
        std::filesystem::create_directories(applicationData);
        engine::Files::SetDataFolders(persistent, applicationData);
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(variable);
            savedEnvironment.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
        }
        SetSystemLanguage("en_US.UTF-8");
        engine::QualitySettings::SetLevel(0);
        engine::QualitySettings::SetAntiAliasing(0);
        engine::QualitySettings::SetVSyncCount(1);
        engine::QualitySettings::SetTargetFrameRate(30);
        engine::QualitySettings::SetRenderScale(1.0f);
        engine::Screen::SetResolutionTextsFromBackend({});
        engine::Screen::SetFullScreen(false);
        engine = std::make_unique<engine::Engine>(backend);
    }

    void TearDown() override {
        engine.reset();
        engine::Resources::ClearAdded();
        engine::Screen::SetResolutionTextsFromBackend({});
        engine::Screen::SetFullScreen(false);
        engine::Application::SetMobilePlatform(false);
        for (const auto& [variable, value] : savedEnvironment) {
            if (value) ::setenv(variable.c_str(), value->c_str(), 1);
            else ::unsetenv(variable.c_str());
        }
        tempFolder.reset();
    }

    void Relaunch() {
        engine.reset();
        engine = std::make_unique<engine::Engine>(backend);
    }

    static void SetSystemLanguage(const char* lang) {
        ::unsetenv("LANGUAGE");
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", lang, 1);
    }

    std::string ReadFile(const std::filesystem::path& file) const {
        return engine::Files::ReadAllText(file).value_or("<missing>");
    }
    void WriteFile(const std::filesystem::path& file, const std::string& content) const {
        ASSERT_TRUE(engine::Files::WriteAllText(file, content));
    }

    // Replaces the file with a marker that no store writes, so that WasRewritten tells whether the store
    // wrote the file since.
    void MarkFile(const std::filesystem::path& file) const { WriteFile(file, marker); }
    bool WasRewritten(const std::filesystem::path& file) const { return ReadFile(file) != marker; }

    static constexpr const char* marker = "marker: not written since";

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment;
};
