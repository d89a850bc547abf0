#include "app/CommandLine.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/headless/HeadlessBackend.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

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
    if (!options.headless) {
        std::fputs("orbeat: this build has no window backend yet; run with --headless\n", stderr);
        return 2;
    }
    try {
        engine::Files::SetDataFolders(options.dataDir, options.appDataDir);
        engine::HeadlessBackend backend;
        engine::Engine engine(backend);
        engine.Run(options.frames);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orbeat: %s\n", error.what());
        return 1;
    }
    return 0;
}
