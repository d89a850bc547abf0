#include "app/CommandLine.h"

#include "content/demo/DemoScene.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Runs the first scene on backend for the asked number of frames.
void RunGame(engine::Backend& backend, const orbeat::CommandLineOptions& options, int64_t frames) {
    engine::Engine engine(backend);
    if (options.demo) engine.LoadSceneImmediately(orbeat::DemoScene::Name);
    engine.Run(frames);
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
        orbeat::DemoScene::Register();
        if (options.headless) {
            engine::HeadlessBackend backend;
            RunGame(backend, options, options.frames);
            return 0;
        }
        engine::SdlBackendOptions backendOptions;
        const int64_t frames = screenshot && options.frames < 0 ? 1 : options.frames;
        if (screenshot) {
            backendOptions.hidden = true;
            backendOptions.screenshotFile = options.screenshotFile;
            backendOptions.screenshotFrame = frames;
        }
        engine::SdlBackend backend(backendOptions);
        RunGame(backend, options, frames);
        if (screenshot && !backend.ScreenshotSaved()) {
            std::fprintf(stderr, "orbeat: the screenshot was not saved%s%s\n", backend.ScreenshotError().empty() ? "" : ": ",
                         backend.ScreenshotError().c_str());
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orbeat: %s\n", error.what());
        return 1;
    }
    return 0;
}
