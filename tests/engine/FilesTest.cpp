/*
 * Exercises the file helpers on a real file system and the choice of system language from
 * environment variables. Each file test works in its own temporary folder, writes its starting
 * files there and then checks both the returned result and what is left on disk. Two tests change
 * state of the whole process, the file-size limit and the environment, and put back what they
 * saved before they end.
 */
#include "engine/Application.h"
#include "engine/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

using engine::Files;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    // Must stay declared above folder, which is initialised from it.
    const support::TempFolder tempFolder{"files", true};
    fs::path folder = tempFolder.Path();
    // Counts direct entries only, dot files included, so a leftover temporary shows up in the
    // number.
    size_t EntryCount() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
};

} // namespace

TEST_F(FilesTest, WriteReplacesTheWholeFileAndReadsItBack) {
    const fs::path file = folder / "nested" / "GameData.json";
    ASSERT_TRUE(Files::WriteAllText(file, "first, longer content"));
    // Shorter than the first text on purpose: writing over it without truncating would read back
    // as "second longer content". The first write also has to create the missing "nested" folder.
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
    // With SIGXFSZ at its default action, passing the limit would end the process; ignored, the
    // write returns an error instead. Only the soft limit is lowered, because an unprivileged
    // process may raise that again up to the hard one.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked after the limit is restored, since the limit applies to every
    // file this process writes, test reports included.
    const bool written = Files::WriteAllText(file, std::string(4096, 'x'));
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(Files::ReadAllText(file).value_or(""), "old content");
    // The one entry is SettingData.json itself.
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FilesTest, CopyRespectsOverwrite) {
    ASSERT_TRUE(Files::WriteAllText(folder / "a", "A"));
    ASSERT_TRUE(Files::WriteAllText(folder / "b", "B"));
    // A refused copy must return false and also leave the target's bytes alone.
    EXPECT_FALSE(Files::Copy(folder / "a", folder / "b", false));
    EXPECT_EQ(Files::ReadAllText(folder / "b").value_or(""), "B");
    EXPECT_TRUE(Files::Copy(folder / "a", folder / "b", true));
    EXPECT_EQ(Files::ReadAllText(folder / "b").value_or(""), "A");
}

TEST_F(FilesTest, OnlyReadableRegularFilesWithinTheLimitAreRead) {
    ASSERT_TRUE(Files::WriteAllText(folder / "ten", "0123456789"));
    ASSERT_TRUE(Files::WriteAllText(folder / "eleven", "0123456789A"));
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    struct Case {
        fs::path file;
        const char* problem; // empty: read
    };
    // The limit of 10 bytes is inclusive: "ten" holds exactly 10 and is read, "eleven" holds 11
    // and is refused.
    const Case cases[] = {
        {folder / "ten", ""},
        {folder / "eleven", "is larger than 10 bytes"},
        {folder, "is a directory"},
        {"/dev/zero", "is a device, not a file"},
        {folder / "pipe", "is not a regular file"},
        {folder / "absent", "No such file or directory"},
        {folder / "ten" / "below a file", "Not a directory"},
        {"/proc/self/mem", "Input/output error"}, // a regular file whose bytes cannot be read, even by root
    };
    for (const Case& c : cases) {
        std::string problem;
        const auto content = Files::ReadRegularFile(c.file, 10, problem);
        EXPECT_EQ(content.has_value(), *c.problem == '\0') << c.file;
        // On success the problem must stay empty, which the first case checks.
        EXPECT_EQ(problem, c.problem) << c.file;
    }
    std::string problem;
    EXPECT_EQ(Files::ReadRegularFile(folder / "ten", 10, problem).value_or(""), "0123456789");
    EXPECT_FALSE(Files::ReadAllText(folder).has_value());
}

TEST_F(FilesTest, StaleTemporariesOfOneFileGoAndEverythingElseStays) {
    const fs::path file = folder / "GameData.json";
    ASSERT_TRUE(Files::WriteAllText(file, "progress"));
    // A temporary's name is a dot, the file's name, another dot and exactly six letters or digits.
    const char* stale[] = {".GameData.json.a1B2c3", ".GameData.json.XXXXXX"};
    // Each name misses the pattern in one way: five characters, seven, a hyphen among the six,
    // another file's name, no leading dot, and the file itself.
    const char* kept[] = {".GameData.json.a1B2c", ".GameData.json.a1B2c3d", ".GameData.json.a1B-c3",
                          ".SettingData.json.a1B2c3", "GameData.json.a1B2c3", "GameData.json"};
    for (const char* name : stale) ASSERT_TRUE(Files::WriteAllText(folder / name, "cut off"));
    for (const char* name : kept) ASSERT_TRUE(Files::WriteAllText(folder / name, "other"));
    // "Folder" has six letters, so the name fits the pattern and only being a directory saves it.
    fs::create_directory(folder / ".GameData.json.Folder");
    EXPECT_EQ(Files::RemoveStaleTemporaries(file), 2);
    for (const char* name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder / ".GameData.json.Folder"));
    // A parent folder that does not exist counts as nothing to remove.
    EXPECT_EQ(Files::RemoveStaleTemporaries(folder / "absent" / "GameData.json"), 0);
}

TEST_F(FilesTest, AFolderIsPreparedOrTheReasonIsGiven) {
    ASSERT_TRUE(Files::WriteAllText(folder / "file", "x"));
    struct Case {
        fs::path folder;
        bool usable;
    };
    // An existing folder is as usable as one still to be made, while a regular file blocks both
    // its own path and anything below it. Folders cannot be created in /proc, even by root.
    const Case cases[] = {
        {folder / "new" / "nested", true},
        {folder, true},
        {folder / "file", false},
        {folder / "file" / "below", false},
        {"/proc/orbeat-cannot-be-made", false},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(Files::PrepareFolder(c.folder, problem), c.usable) << c.folder;
        // The reason is filled in exactly when the folder is unusable.
        EXPECT_EQ(problem.empty(), c.usable) << c.folder << ": " << problem;
    }
    EXPECT_TRUE(fs::is_directory(folder / "new" / "nested"));
}

TEST(ApplicationTest, SystemLanguageComesFromTheEnvironment) {
    struct Case {
        const char* language;
        const char* lang;
        engine::SystemLanguage expected;
    };
    // A non-empty LANGUAGE wins over LANG, so "ko" with en_US.UTF-8 gives Korean; an empty one
    // leaves the choice to LANG.
    const Case cases[] = {
        {"", "ko_KR.UTF-8", engine::SystemLanguage::Korean},
        {"", "en_US.UTF-8", engine::SystemLanguage::English},
        {"ko", "en_US.UTF-8", engine::SystemLanguage::Korean},
        {"", "de_DE.UTF-8", engine::SystemLanguage::Other},
        {"", "", engine::SystemLanguage::Other},
    };
    // Copied into strings because a later setenv may invalidate the pointer getenv returned.
    const std::string savedLang = std::getenv("LANG") ? std::getenv("LANG") : "";
    // LC_ALL and LC_MESSAGES normally take precedence over LANG, so they are cleared before the
    // cases run, or the machine's own settings could decide the outcome.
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
