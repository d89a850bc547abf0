/*
 * Checks what lies between a parsed command line and a running game: loading an inputs file or
 * saying why it was refused, choosing the first scene, and seeding the random numbers. Files that
 * the tests need are written into a temporary folder owned by the fixture. The seed test plays
 * real headless runs and compares the numbers they drew.
 */
#include "app/GameRun.h"

#include "app/InputsFile.h"

#include "content/Content.h"
#include "support/TempFolder.h"

#include "engine/Files.h"
#include "engine/Random.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using orbeat::GameRun;

namespace {

class GameRunTest : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = folder / name;
        std::ofstream(file) << text;
        return file.string();
    }

    // Every draw of the shared generator in the first frames of a headless run of stage 3 (its path, its
    // monsters and items), with the seed of the command line when there is one.
    std::vector<double> Draws(std::optional<uint32_t> seed) {
        std::vector<std::string> arguments = {"--headless", "--play", "stage:3", "--frames", "5"};
        if (seed) arguments.insert(arguments.end(), {"--seed", std::to_string(*seed)});
        const auto parsed = orbeat::CommandLine::Parse(arguments);
        EXPECT_TRUE(parsed.options) << parsed.error;
        std::vector<double> draws;
        // The observer is shared by the whole program and holds a reference to the local list, so
        // it has to be taken off again before this function returns.
        engine::Random::SetDrawObserver([&draws](const engine::RandomDraw& draw) { draws.push_back(draw.result); });
        engine::HeadlessBackend backend;
        GameRun::Run(backend, *parsed.options, parsed.options->frames);
        engine::Random::SetDrawObserver({});
        return draws;
    }

    // Must stay declared above folder, which is initialised from it.
    const support::TempFolder tempFolder{"gamerun", true};
    const std::filesystem::path folder = tempFolder.Path();
};

} // namespace

TEST_F(GameRunTest, InputsFilesThatCannotBeReadAreRefusedWithTheReason) {
    const std::string file = Write("file", "1.0 space\n");
    const std::string pipe = (folder / "pipe").string();
    // Opening a pipe to read normally waits for a writer, and none ever comes here, so a loader
    // that opened it before looking at its kind would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = (folder / "huge.txt").string();
    // Gives the empty file a size of 16777217 bytes, one over the limit, without writing any
    // content.
    std::filesystem::resize_file(Write("huge.txt", ""), orbeat::InputsFile::maxFileBytes + 1);
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {folder.string(), "is a directory"},
        {"/dev/zero", "is a device, not a file"},
        {pipe, "is not a regular file"},
        {huge, "is larger than 16777216 bytes"},
        {(folder / "absent.txt").string(), "No such file or directory"},
        {file + "/below", "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        engine::InputScript script;
        std::string problem;
        EXPECT_FALSE(GameRun::LoadInputs(c.file, "PlayScene", script, problem));
        // Only the start is compared, so more text may follow the reason.
        EXPECT_EQ(problem.rfind("cannot read the inputs file " + c.file + ": " + c.reason, 0), 0u) << problem;
    }
}

TEST_F(GameRunTest, AScriptThatDoesNotReadIsRefusedNamingItsLine) {
    const std::string file = Write("bad.txt", "scene WorldMapScene\n1 right\nscene Nowhere\n2 space\n");
    engine::InputScript script;
    std::string problem;
    EXPECT_FALSE(GameRun::LoadInputs(file, "WorldMapScene", script, problem));
    EXPECT_EQ(problem.rfind("inputs file " + file + ", line 3: unknown scene \"Nowhere\"", 0), 0u) << problem;
}

TEST_F(GameRunTest, TheFirstSceneFollowsTheOptions) {
    const struct {
        std::vector<std::string> arguments;
        std::string scene;
    } cases[] = {
        {{}, "WorldMapScene"},
        {{"--play", "tutorial:1"}, "PlayScene"},
        {{"--latency-test"}, "LatencyScene"},
        {{"--ending"}, "EndingScene"},
        {{"--demo"}, "DemoScene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const auto parsed = orbeat::CommandLine::Parse(c.arguments);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(GameRun::FirstScene(*parsed.options), c.scene);
    }
}

TEST_F(GameRunTest, TheSeedMakesTheSamePlayAgainAndAnotherSeedAnotherOne) {
    engine::Files::SetDataFolders(folder, folder);
    orbeat::Content::RegisterAll();
    const std::vector<double> first = Draws(7);
    // Two empty or very short lists could match by chance and prove nothing about the seed.
    ASSERT_GT(first.size(), 20u);
    EXPECT_EQ(Draws(7), first);
    EXPECT_NE(Draws(8), first);
    // Without --seed the run must not fall back on the draws of seed 7.
    EXPECT_NE(Draws(std::nullopt), first);
}
