/*
 * Turns the command line into one run of the game and its exit code. Arguments are parsed first,
 * then the data folders are set and the content is registered, and then a headless or a window
 * backend is built and handed to GameRun::Run. On the window path the backend can be wrapped to
 * add scripted input. Bad arguments and inputs that cannot be loaded give 2, an exception or an
 * unsaved screenshot gives 1.
 */
#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "app/ScriptedInputBackend.h"

#include "content/Content.h"
#include "content/demo/DemoScene.h"
#include "music/MusicManager.h"
#include "engine/Files.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Reads the run's inputs file into script, or says why it cannot.
bool LoadInputs(const orbeat::CommandLineOptions& options, engine::InputScript& script) {
    std::string problem;
    if (orbeat::GameRun::LoadInputs(options.inputsFile, orbeat::GameRun::FirstScene(options), script, problem)) return true;
    std::fprintf(stderr, "orbeat: %s\n", problem.c_str());
    return false;
}

// The song of the play the run starts in, to be decoded while the window and the scene are made.
void PreloadSong(const orbeat::CommandLineOptions& options, engine::SdlAudioOptions& audio) {
    // Only a run started straight in a play has its song settled at this point.
    if (!options.play) return;
    const std::string song = orbeat::MusicManager::SongResourcePath(options.playTrackType, options.playTrackNumber);
    // A song file that is not found is left out here without an error.
    if (const auto file = engine::Resources::FindFile(song)) audio.preload.push_back({*file, song});
}

} // namespace

int main(int argc, char** argv) {
    // argv[0] is the program's name, so the arguments start one further on.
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
    try {
        engine::Files::SetDataFolders(options.dataDir, options.appDataDir);
        if (!options.demo) orbeat::GameRun::CheckDataFolder();
        orbeat::Content::RegisterAll();
        orbeat::DemoScene::Register();
        if (options.headless) {
            engine::HeadlessBackend backend;
            if (!options.inputsFile.empty() && !LoadInputs(options, backend.Script())) return 2;
            return orbeat::GameRun::Run(backend, options, options.frames);
        }
        engine::SdlBackendOptions backendOptions;
        PreloadSong(options, backendOptions.audio);
        // The window, the context and the shaders' first compiling take as long as making the first scene:
        // they go on beside it.
        backendOptions.openInBackground = true;
        if (options.windowWidth > 0) {
            backendOptions.fixedWindow = true;
            backendOptions.width = options.windowWidth;
            backendOptions.height = options.windowHeight;
        }
        const bool screenshot = !options.screenshotFile.empty();
        const bool timedScreenshot = options.screenshotSeconds >= 0.0;
        // An untimed screenshot needs a frame to be taken at: with a negative frame count the run
        // gets exactly 1 frame, while a count of 30 stays 30 and the shot is set for frame 30. A
        // timed screenshot keeps the count as given.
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
            exitCode = orbeat::GameRun::Run(backend, options, frames);
        } else {
            // Declared after backend, so it is destroyed first and does not outlive the backend it
            // refers to.
            orbeat::ScriptedInputBackend scripted(backend);
            if (!LoadInputs(options, scripted.Script())) return 2;
            exitCode = orbeat::GameRun::Run(scripted, options, frames);
        }
        // Checked after the run, since the picture is taken during it; a missing one overrides the
        // run's own exit code.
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
}
