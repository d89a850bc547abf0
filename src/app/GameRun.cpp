/*
 * Carries the parsed options into the engine: Run creates it, lets the launch helpers prepare what
 * the chosen start needs, loads the first scene and runs the frames. LoadInputs turns a script
 * file into calls on an InputScript, using the same first scene for the lines that name none.
 * CheckDataFolder only reports, so a run goes on after it.
 */
#include "app/GameRun.h"

#include "app/EndingLaunch.h"
#include "app/InputsFile.h"
#include "app/LatencyLaunch.h"
#include "app/PlayLaunch.h"
#include "app/SessionResults.h"

#include "content/EndingSceneBuilder.h"
#include "content/LatencySceneBuilder.h"
#include "content/PlaySceneBuilder.h"
#include "content/demo/DemoScene.h"
#include "core/Common.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Random.h"

#include <cstdio>
#include <filesystem>

namespace orbeat {

std::string GameRun::FirstScene(const CommandLineOptions& options) {
    // The rules of CommandLine refuse each pair of these four flags, so for parsed options the
    // order of the tests decides nothing.
    if (options.demo) return DemoScene::Name;
    if (options.play) return PlaySceneBuilder::sceneName;
    if (options.latencyTest) return LatencySceneBuilder::sceneName;
    if (options.ending) return EndingSceneBuilder::sceneName;
    return Common::GetSceneName(SceneType::WorldMap);
}

int GameRun::Run(engine::Backend& backend, const CommandLineOptions& options, int64_t frames) {
    engine::Engine engine(backend);
    // The engine seeds the shared generator afresh; a seed of the command line replaces that one.
    if (options.seed) engine::Random::InitState(*options.seed);
    // The preparations come after the engine exists and before the first scene loads.
    if (options.play) PlayLaunch::Prepare(options);
    if (options.latencyTest) LatencyLaunch::Prepare();
    if (options.ending) EndingLaunch::Prepare();
    if (!options.demo) SessionResults::Prepare(options);
    engine.LoadSceneImmediately(FirstScene(options));
    engine.Run(frames);
    return engine::Application::ExitCode();
}

void GameRun::CheckDataFolder() {
    std::string problem;
    const std::filesystem::path& folder = engine::Files::PersistentDataPath();
    if (!engine::Files::PrepareFolder(folder, problem))
        std::fprintf(stderr, "orbeat: the data folder %s cannot be used (%s): progress and settings will not be saved\n",
                     folder.string().c_str(), problem.c_str());
}

bool GameRun::LoadInputs(const std::string& file, const std::string& firstScene, engine::InputScript& script,
                         std::string& problem) {
    std::string reason;
    const auto text = engine::Files::ReadRegularFile(file, InputsFile::maxFileBytes, reason);
    if (!text) {
        problem = "cannot read the inputs file " + file + ": " + reason;
        return false;
    }
    std::string error;
    const auto blocks = InputsFile::Parse(*text, firstScene, error);
    // The error text decides, not the list: a script of comments alone gives an empty list and is
    // still valid.
    if (!error.empty()) {
        problem = "inputs file " + file + ", " + error;
        return false;
    }
    for (const auto& block : blocks) {
        script.BeginSceneBlock(block.sceneName);
        for (const auto& press : block.presses) {
            const bool song = press.clock == PressClock::Song;
            // Clock and hold pick one of four calls. A script's "hold 0" leaves holdSeconds at 0
            // and so goes in as a plain press.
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

} // namespace orbeat
