#include "engine/Application.h"
#include "engine/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/resource.h>

using engine::Files;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() / ("orbeat-files-" + std::to_string(::getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }
    size_t EntryCount() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
};

} // namespace

TEST_F(FilesTest, WriteReplacesTheWholeFileAndReadsItBack) {
    const fs::path file = folder / "nested" / "GameData.json";
    ASSERT_TRUE(Files::WriteAllText(file, "first, longer content"));
    ASSERT_TRUE(Files::WriteAllText(file, "second"));
    EXPECT_EQ(Files::ReadAllText(file).value_or(""), "second");
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_FALSE(Files::ReadAllText(folder / "absent.json").has_value());
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileIntactAndNoTemporaryFile) {
    const fs::path file = folder / "SettingData.json";
    ASSERT_TRUE(Files::WriteAllText(file, "old content"));
    // A file-size limit makes the write fail midway, as a full disk would.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = Files::WriteAllText(file, std::string(4096, 'x'));
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(Files::ReadAllText(file).value_or(""), "old content");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FilesTest, CopyRespectsOverwrite) {
    ASSERT_TRUE(Files::WriteAllText(folder / "a", "A"));
    ASSERT_TRUE(Files::WriteAllText(folder / "b", "B"));
    EXPECT_FALSE(Files::Copy(folder / "a", folder / "b", false));
    EXPECT_EQ(Files::ReadAllText(folder / "b").value_or(""), "B");
    EXPECT_TRUE(Files::Copy(folder / "a", folder / "b", true));
    EXPECT_EQ(Files::ReadAllText(folder / "b").value_or(""), "A");
}

TEST(ApplicationTest, SystemLanguageComesFromTheEnvironment) {
    struct Case {
        const char* language;
        const char* lang;
        engine::SystemLanguage expected;
    };
    const Case cases[] = {
        {"", "ko_KR.UTF-8", engine::SystemLanguage::Korean},
        {"", "en_US.UTF-8", engine::SystemLanguage::English},
        {"ko", "en_US.UTF-8", engine::SystemLanguage::Korean},
        {"", "de_DE.UTF-8", engine::SystemLanguage::Other},
        {"", "", engine::SystemLanguage::Other},
    };
    const std::string savedLang = std::getenv("LANG") ? std::getenv("LANG") : "";
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES"};
    std::string saved[3];
    for (int i = 0; i < 3; ++i) saved[i] = std::getenv(names[i]) ? std::getenv(names[i]) : "";
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    for (const Case& c : cases) {
        ::setenv("LANGUAGE", c.language, 1);
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(engine::Application::GetSystemLanguage(), c.expected) << c.language << " " << c.lang;
    }
    ::setenv("LANG", savedLang.c_str(), 1);
    for (int i = 0; i < 3; ++i) ::setenv(names[i], saved[i].c_str(), 1);
}
