#pragma once

#include "app/CommandLine.h"

#include "engine/Backend.h"
#include "engine/headless/InputScript.h"

#include <cstdint>
#include <string>

namespace orbeat {

// One run of the game as the command line asks for it, on whichever backend main chose.
class GameRun {
public:
    // The scene a run starts in.
    static std::string FirstScene(const CommandLineOptions& options);
    // Runs the first scene on backend for frames frames (negative: until the game quits), the shared random
    // generator seeded with the options' seed when they give one; returns the exit code the game asked for.
    static int Run(engine::Backend& backend, const CommandLineOptions& options, int64_t frames);
    // Says once, on standard error, when the folder of the progress and settings files cannot take them; the
    // run goes on with what it holds in memory.
    static void CheckDataFolder();
    // Reads the inputs file of a run that starts in firstScene into script; false, with problem saying why,
    // when it is not a readable regular file of at most InputsFile::maxFileBytes or not a valid script.
    static bool LoadInputs(const std::string& file, const std::string& firstScene, engine::InputScript& script,
                           std::string& problem);
};

} // namespace orbeat
