/*
 * Checks how a run that ends after its first result reports files it could not save. Each case
 * sets the data folders, builds an engine, prepares the session results, lets the save managers
 * work, and then raises the result event by hand in place of a real play. The exit code and the
 * captured standard error must then tell which of progress, settings and result was lost. Engine,
 * event listeners and quit state outlive a single case unless EndRun clears them, so it runs after
 * each one.
 */
#include "app/CommandLine.h"
#include "app/SessionResults.h"
#include "support/TempFolder.h"

#include "persistence/SettingManager.h"
#include "persistence/UserDataManager.h"
#include "ui/PlayUIManager.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A run with --exit-after-result whose first play has just shown its result, over temporary folders.
class SessionResultsTest : public ::testing::Test {
protected:
    const support::TempFolder tempFolder{"session-results"};
    fs::path root = tempFolder.Path();
    engine::HeadlessBackend backend;
    std::unique_ptr<engine::Engine> engine;

    void SetUp() override {
        fs::create_directories(root);
        // A regular file where a folder is needed makes every path below it impossible to create,
        // even for a user whom permissions would not stop.
        ASSERT_TRUE(engine::Files::WriteAllText(root / "file", "not a folder"));
    }
    void TearDown() override {
        EndRun();
    }
    // Runs at the end of each case and once more in TearDown, so it has to bear being called
    // twice. The listeners are static: left in place, they would answer the next case's result as
    // well.
    void EndRun() {
        engine.reset();
        orbeat::PlayUIManager::OnResultShown.Clear();
        engine::Application::ResetQuit();
    }
};

// Makes the write of GameData.json (several kilobytes) fail midway, as a full disk would, while it runs; the
// few lines said on standard error still fit.
void WithFullDisk(const std::function<void()>& write) {
    // The default action of this signal ends the process; ignored, the write that passes the limit
    // just fails.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Only the soft limit is lowered, so it can be raised again afterwards without special rights.
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    write();
    // The limit goes back before the handler, so no write can meet the small limit with the deadly
    // default in force.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
}

TEST_F(SessionResultsTest, TheRunEndsWithAFailureNamingWhatWasNotSaved) {
    struct Case {
        const char* name;
        const char* dataFolder;  // below root
        const char* resultFile;  // below root; empty: no --result-json
        std::function<void()> duringPlay; // what happens to the files before the result
        int exitCode;
        std::vector<std::string> said;    // parts of standard error
        std::vector<std::string> notSaid;
    };
    const std::string progressLost = "the progress was not saved";
    const std::string settingsLost = "the settings were not saved";
    const std::string resultLost = "the result of play 1 was not saved";
    auto defeat = [] { orbeat::UserDataManager::Ins()->SetStageDefeatInfomation(3, 40.0f); };
    const Case cases[] = {
        {"everything saved", "data", "result.json", defeat, 0, {}, {progressLost, settingsLost, resultLost}},
        {"result file below a file", "data", "file/result.json", defeat, 1, {resultLost + ": cannot write"},
         {progressLost, settingsLost}},
        {"data folder below a file", "file/data", "result.json", defeat, 1,
         {progressLost + ": " + (root / "file/data/GameData.json").string() + " could not be written", settingsLost,
          "there is no such file yet"},
         {resultLost, "the previous file is kept"}},
        {"data folder below a file, no result file", "file/data", "", nullptr, 1, {progressLost, settingsLost}, {}},
        {"progress cut short by a full disk", "data", "result.json", [defeat] { WithFullDisk(defeat); }, 1,
         {progressLost, "could not write " + (root / "data/GameData.json").string() + "; the previous file is kept"},
         {settingsLost, resultLost}},
        {"a full disk, then a write that succeeds", "data", "", [defeat] {
             // The first save fails and the second succeeds. The expected exit code is 0 with no
             // word of lost progress, so an earlier failure must not outlast a later good save.
             WithFullDisk(defeat);
             defeat();
         }, 0, {},
         {progressLost}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Files::SetDataFolders(root / c.dataFolder, root / c.dataFolder);
        engine = std::make_unique<engine::Engine>(backend);
        orbeat::CommandLineOptions options;
        options.exitAfterResult = true;
        if (*c.resultFile) options.resultJsonFile = (root / c.resultFile).string();
        orbeat::SessionResults::Prepare(options);
        // Capturing starts before the managers are first used, so that what they say on loading or
        // saving is included.
        testing::internal::CaptureStderr();
        orbeat::SettingManager::Ins();
        orbeat::UserDataManager::Ins();
        // One case has no step here, and calling an empty std::function would throw.
        if (c.duringPlay) c.duringPlay();
        orbeat::PlayResult result;
        result.trackNumber = 3;
        orbeat::PlayUIManager::OnResultShown.Invoke(result);
        const std::string said = testing::internal::GetCapturedStderr();
        // Checked straight after the event, without running a frame: the quit must be asked for
        // while the event is handled.
        EXPECT_TRUE(engine::Application::IsQuitting());
        EXPECT_EQ(engine::Application::ExitCode(), c.exitCode) << said;
        for (const std::string& part : c.said) EXPECT_NE(said.find(part), std::string::npos) << part << " in:\n" << said;
        for (const std::string& part : c.notSaid) EXPECT_EQ(said.find(part), std::string::npos) << part << " in:\n" << said;
        EndRun();
        std::error_code ignored;
        // Removes only the data folder, so the next case starts without saved progress, while the
        // plain file stays for the cases that need it. The error code form does not throw.
        fs::remove_all(root / "data", ignored);
    }
}

} // namespace
