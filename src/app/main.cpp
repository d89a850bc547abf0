#include "app/CommandLine.h"
#include "app/EndingLaunch.h"
#include "app/InputsFile.h"
#include "app/LatencyLaunch.h"
#include "app/PlayLaunch.h"
#include "app/ScriptedInputBackend.h"
#include "app/SessionResults.h"

#include "content/Content.h"
#include "content/EndingSceneBuilder.h"
#include "content/LatencySceneBuilder.h"
#include "content/PlaySceneBuilder.h"
#include "content/demo/DemoScene.h"
#include "core/Common.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The scene a run starts in.
std::string FirstScene(const orbeat::CommandLineOptions& options) {
    if (options.demo) return orbeat::DemoScene::Name;
    if (options.play) return orbeat::PlaySceneBuilder::sceneName;
    if (options.latencyTest) return orbeat::LatencySceneBuilder::sceneName;
    if (options.ending) return orbeat::EndingSceneBuilder::sceneName;
    return orbeat::Common::GetSceneName(orbeat::SceneType::WorldMap);
}

// Runs the first scene on backend for the asked number of frames; returns the exit code the game asked for.
int RunGame(engine::Backend& backend, const orbeat::CommandLineOptions& options, int64_t frames) {
    engine::Engine engine(backend);
    if (options.play) orbeat::PlayLaunch::Prepare(options);
    if (options.latencyTest) orbeat::LatencyLaunch::Prepare();
    if (options.ending) orbeat::EndingLaunch::Prepare();
    if (!options.demo) orbeat::SessionResults::Prepare(options);
    engine.LoadSceneImmediately(FirstScene(options));
    engine.Run(frames);
    return engine::Application::ExitCode();
}

// Says once, at the start, when the folder of the progress and settings files cannot take them; the run goes
// on with what it holds in memory.
void CheckDataFolder() {
    std::string problem;
    const std::filesystem::path& folder = engine::Files::PersistentDataPath();
    if (!engine::Files::PrepareFolder(folder, problem))
        std::fprintf(stderr, "orbeat: the data folder %s cannot be used (%s): progress and settings will not be saved\n",
                     folder.string().c_str(), problem.c_str());
}

// Reads the inputs file of a run that starts in firstScene into script; false (with a message) when it is
// unusable.
bool LoadInputs(const std::string& file, const std::string& firstScene, engine::InputScript& script) {
    std::string problem;
    const auto text = engine::Files::ReadRegularFile(file, orbeat::InputsFile::maxFileBytes, problem);
    if (!text) {
        std::fprintf(stderr, "orbeat: cannot read the inputs file %s: %s\n", file.c_str(), problem.c_str());
        return false;
    }
    std::string error;
    const auto blocks = orbeat::InputsFile::Parse(*text, firstScene, error);
    if (!error.empty()) {
        std::fprintf(stderr, "orbeat: inputs file %s, %s\n", file.c_str(), error.c_str());
        return false;
    }
    for (const auto& block : blocks) {
        script.BeginSceneBlock(block.sceneName);
        for (const auto& press : block.presses) {
            const bool song = press.clock == orbeat::PressClock::Song;
            if (press.holdSeconds > 0.0 && song)
                script.KeyHoldAtAudioTime(block.songPlayerName, press.seconds, press.holdSeconds, press.key);
            else if (press.holdSeconds > 0.0)
                script.KeyHoldAtSceneTime(press.seconds, press.holdSeconds, press.key);
            else if (song)
                script.KeyAtAudioTime(block.songPlayerName, press.seconds, press.key);
            else
                script.KeyAtSceneTime(press.seconds, press.key);
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = orbeat::CommandLine::Parse(arguments);
    if (!parsed.options) {
        std::fprintf(stderr, "orbeat: %s\n%s", parsed.error.c_str(), orbeat::CommandLine::Usage().c_str());
        return 2;
    }
    const orbeat::CommandLineOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(orbeat::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    const bool screenshot = !options.screenshotFile.empty();
    if (screenshot && options.headless) {
        std::fputs("orbeat: --screenshot draws with the window backend; leave out --headless\n", stderr);
        return 2;
    }
    if (screenshot && options.frames == 0) {
        std::fputs("orbeat: --screenshot needs at least one frame (--frames N with N of 1 or more)\n", stderr);
        return 2;
    }
    try {
        engine::Files::SetDataFolders(options.dataDir, options.appDataDir);
        if (!options.demo) CheckDataFolder();
        orbeat::Content::RegisterAll();
        orbeat::DemoScene::Register();
        if (options.headless) {
            engine::HeadlessBackend backend;
            if (!options.inputsFile.empty() && !LoadInputs(options.inputsFile, FirstScene(options), backend.Script()))
                return 2;
            return RunGame(backend, options, options.frames);
        }
        engine::SdlBackendOptions backendOptions;
        if (options.windowWidth > 0) {
            backendOptions.fixedWindow = true;
            backendOptions.width = options.windowWidth;
            backendOptions.height = options.windowHeight;
        }
        const bool timedScreenshot = options.screenshotSeconds >= 0.0;
        const int64_t frames = screenshot && !timedScreenshot && options.frames < 0 ? 1 : options.frames;
        if (screenshot) {
            backendOptions.hidden = true;
            backendOptions.screenshotFile = options.screenshotFile;
            backendOptions.screenshotFrame = frames;
            backendOptions.screenshotSeconds = options.screenshotSeconds;
        }
        engine::SdlBackend backend(backendOptions);
        int exitCode = 0;
        if (options.inputsFile.empty()) {
            exitCode = RunGame(backend, options, frames);
        } else {
            orbeat::ScriptedInputBackend scripted(backend);
            if (!LoadInputs(options.inputsFile, FirstScene(options), scripted.Script())) return 2;
            exitCode = RunGame(scripted, options, frames);
        }
        if (screenshot && !backend.ScreenshotSaved()) {
            std::fprintf(stderr, "orbeat: the screenshot was not saved%s%s\n", backend.ScreenshotError().empty() ? "" : ": ",
                         backend.ScreenshotError().c_str());
            return 1;
        }
        return exitCode;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orbeat: %s\n", error.what());
        return 1;
    }
    return 0;
}
