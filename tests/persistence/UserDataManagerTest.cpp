/*
 * Exercises the progress store against real files, from loading and repair to updates, backups and
 * failed writes. A typical test plants a progress file, calls Relaunch, and lets the next Store()
 * call load it; then it compares the record in memory with GameData.json and looks for backups in
 * the application data folder. The order matters, because the file has to be in place before the
 * store is first asked for. Tests that loop over cases clear the files or relaunch between them,
 * since the store and both folders otherwise carry state from one case to the next.
 */
#include "PersistenceFixture.h"

#include "core/GameTypes.h"
#include "persistence/RecordJson.h"
#include "persistence/UserDataManager.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include <csignal>
#include <functional>
#include <random>

#include <sys/resource.h>

using namespace orbeat;
using nlohmann::json;

namespace {

// The values go into the JSON unchecked, so a test can plant a slot that breaks the store's
// ranges, such as 7 stars or -5 seconds.
json Slot(int stars, double playSecond, double clearSecond, int speedRecord) {
    return {{"stars", stars}, {"playSecond", playSecond}, {"clearSecond", clearSecond}, {"speedRecord", speedRecord}};
}

// Going through a vector makes the result an array even for a count of 0, which the tests for
// short lists rely on.
json Slots(size_t count) { return json(std::vector<json>(count, Slot(0, 0, 0, 0))); }

// The slots of each family that the progress file holds: one per track.
constexpr size_t stageSlots = stageTrackCount;
constexpr size_t tutorialSlots = tutorialTrackCount;
constexpr size_t specialSlots = specialTrackCount;

// A progress file in a compact layout that the store never writes, so a rewrite shows as changed bytes.
json ProgressFile(size_t stages = stageSlots, size_t tutorials = tutorialSlots, size_t specials = specialSlots) {
    // All six members are present and the default lengths match the track counts, so a load of the
    // unchanged result has nothing to repair. A test then changes just the part it is about.
    return {{"gameProgress", 0}, {"stageDatas", Slots(stages)}, {"tutorialDatas", Slots(tutorials)},
            {"specialDatas", Slots(specials)}, {"isFOS", false}, {"isFOC", false}};
}

// The progress file and its backups normally lie in different folders, so an empty application
// data folder shows that no backup was made there.
class UserDataTest : public PersistenceTest {
protected:
    std::filesystem::path GameDataPath() const { return persistent / "GameData.json"; }
    std::filesystem::path BackupPath(int slot) const {
        return applicationData / ("GameData_BackUp_" + std::to_string(slot) + ".json");
    }
    void WriteProgress(const json& file) { WriteFile(GameDataPath(), file.dump()); }
    // The instance is fetched on each call instead of being kept, so a call after Relaunch reaches
    // the store of the new run. The first such call also loads the progress file or creates it.
    UserDataManager& Store() { return *UserDataManager::Ins(); }
    // The file as the store would write its record now.
    std::string StoreAsWritten() { return RecordJson::Write(Store().Data()); }
    // Parses the file on disk and not the record in memory, so it proves that the defaults were
    // written as well as loaded.
    void ExpectFreshDefaultFile() {
        const GameData onDisk = RecordJson::ReadGameData(ReadFile(GameDataPath()));
        EXPECT_EQ(onDisk.stageDatas.size(), stageSlots);
        EXPECT_EQ(onDisk.tutorialDatas.size(), tutorialSlots);
        EXPECT_EQ(onDisk.specialDatas.size(), specialSlots);
        for (const auto* slots : {&onDisk.stageDatas, &onDisk.tutorialDatas, &onDisk.specialDatas})
            for (const StageData& slot : *slots) {
                EXPECT_EQ(slot.stars, 0);
                EXPECT_EQ(slot.playSecond, 0.0f);
                EXPECT_EQ(slot.clearSecond, 0.0f);
                EXPECT_EQ(slot.speedRecord, 0);
            }
        EXPECT_EQ(onDisk.gameProgress, GameProgress::None);
        EXPECT_FALSE(onDisk.isFOS);
        EXPECT_FALSE(onDisk.isFOC);
    }
};

} // namespace

TEST_F(UserDataTest, FirstStartWritesAFreshFile) {
    // This has to come before the first Store() call, which creates the file.
    ASSERT_FALSE(engine::Files::Exists(GameDataPath()));
    // Special slots are not part of this count, although the file holds them.
    EXPECT_EQ(Store().AllSlotCount(), stageTrackCount + tutorialTrackCount);
    ExpectFreshDefaultFile();
    EXPECT_EQ(ReadFile(GameDataPath()), StoreAsWritten());
    EXPECT_TRUE(std::filesystem::is_empty(applicationData)) << "a missing file is no reason for a backup";
    // The singleton is also a component of an engine object with this name; both ways have to lead
    // to the same instance.
    EXPECT_EQ(engine::Engine::Current().Find("UserDataManager")->GetComponent<UserDataManager>(), &Store());
}

TEST_F(UserDataTest, OutOfRangeValuesAreRepairedInOrderAndWrittenBackAtOnce) {
    struct Case {
        const char* name;
        json slot;
        StageData expected;
        bool isRewritten;
    };
    // Order decides the result when both times are too large: the play time is first cut to 59940
    // s (999 × 60), then the clear time is cut to the play time. So 70000 and 65000 both end at
    // 59940; comparing them first would have let 65000 through. The speed record is held to
    // 10..1000 only for a slot with at least one star, so a 3 without stars stays and a 3 with two
    // stars becomes 10.
    const Case cases[] = {
        {"stars above 5", Slot(7, 0, 0, 10), {5, 0, 0, 10}, true},
        {"negative stars", Slot(-1, 0, 0, 0), {0, 0, 0, 0}, true},
        {"clear time above play time", Slot(0, 100, 250, 0), {0, 100, 100, 0}, true},
        {"negative times", Slot(0, -5, -1, 0), {0, 0, 0, 0}, true},
        {"play time above 999 minutes", Slot(0, 70000, 0, 0), {0, 59940, 0, 0}, true},
        {"clear time against the repaired play time", Slot(0, 70000, 65000, 0), {0, 59940, 59940, 0}, true},
        {"low speed record without a star", Slot(0, 0, 0, 3), {0, 0, 0, 3}, false},
        {"low speed record of a clear", Slot(2, 10, 5, 3), {2, 10, 5, 10}, true},
        {"high speed record of a clear", Slot(1, 10, 5, 5000), {1, 10, 5, 1000}, true},
        {"high speed record without a star", Slot(0, 0, 0, 5000), {0, 0, 0, 5000}, false},
        {"everything in range", Slot(3, 100, 50, 15), {3, 100, 50, 15}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* array : {"stageDatas", "tutorialDatas", "specialDatas"}) {
            SCOPED_TRACE(array);
            json file = ProgressFile();
            file[array][0] = c.slot;
            // A value outside the slots, to show that repairing a slot leaves the rest of the
            // record alone.
            file["gameProgress"] = 5;
            WriteProgress(file);
            Relaunch();
            const GameData& data = Store().Data();
            // Picks the loaded list that matches the array planted above, because the same repairs
            // have to apply to all three families.
            const std::vector<StageData>& slots = std::string(array) == "stageDatas"      ? data.stageDatas
                                                  : std::string(array) == "tutorialDatas" ? data.tutorialDatas
                                                                                          : data.specialDatas;
            EXPECT_EQ(slots[0].stars, c.expected.stars);
            EXPECT_EQ(slots[0].playSecond, c.expected.playSecond);
            EXPECT_EQ(slots[0].clearSecond, c.expected.clearSecond);
            EXPECT_EQ(slots[0].speedRecord, c.expected.speedRecord);
            EXPECT_EQ(static_cast<int>(data.gameProgress), 5);
            // No update has been called since the load, so a changed file can only come from the
            // load itself.
            EXPECT_EQ(ReadFile(GameDataPath()) != file.dump(), c.isRewritten);
            if (c.isRewritten) {
                EXPECT_EQ(ReadFile(GameDataPath()), StoreAsWritten());
            }
            // Repairing values loses too little to call for a backup, unlike a file that cannot be
            // loaded.
            EXPECT_TRUE(std::filesystem::is_empty(applicationData));
        }
    }
}

TEST_F(UserDataTest, ShortArraysAreRebuiltAndLongArraysAreCarriedUnlessBothMeet) {
    struct Case {
        const char* name;
        size_t stages, tutorials, specials;
        bool isBackedUp;
        bool isRewritten;
        size_t loadedStages, loadedTutorials, loadedSpecials;
    };
    // Lists that are only too short are filled up to the track count and the file is rewritten.
    // Lists that are only too long are kept whole and the file is left untouched. One short list
    // together with one long list makes the file count as unloadable: it is backed up and replaced
    // by defaults.
    const Case cases[] = {
        {"two stages short", stageSlots - 2, tutorialSlots, specialSlots, false, true, stageSlots, tutorialSlots, specialSlots},
        {"no special slot", stageSlots, tutorialSlots, 0, false, true, stageSlots, tutorialSlots, specialSlots},
        {"every array short", 0, 0, 0, false, true, stageSlots, tutorialSlots, specialSlots},
        {"two stages more", stageSlots + 2, tutorialSlots, specialSlots, false, false, stageSlots + 2, tutorialSlots, specialSlots},
        {"long everywhere", stageSlots + 1, tutorialSlots + 1, specialSlots + 2, false, false, stageSlots + 1, tutorialSlots + 1,
         specialSlots + 2},
        {"two stages short and a tutorial more", stageSlots - 2, tutorialSlots + 1, specialSlots, true, true, stageSlots, tutorialSlots,
         specialSlots},
        {"no tutorials and a special slot more", stageSlots, 0, specialSlots + 1, true, true, stageSlots, tutorialSlots, specialSlots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a backup from an earlier case would still occupy slot 0 and mislead the
        // checks on it.
        std::filesystem::remove_all(applicationData);
        json file = ProgressFile(c.stages, c.tutorials, c.specials);
        file["gameProgress"] = 3;
        file["isFOS"] = true;
        file["isFOC"] = true;
        if (c.stages > 0) file["stageDatas"][0] = Slot(4, 120, 60, 12);
        // The marker sits in the last tutorial slot of the file, so for a list that is too long it
        // is in the extra slot and shows that carried slots keep their contents.
        if (c.tutorials > 0) file["tutorialDatas"][c.tutorials - 1] = Slot(1, 30, 30, 10);
        WriteProgress(file);
        Relaunch();
        const GameData& data = Store().Data();
        EXPECT_EQ(data.stageDatas.size(), c.loadedStages);
        EXPECT_EQ(data.tutorialDatas.size(), c.loadedTutorials);
        EXPECT_EQ(data.specialDatas.size(), c.loadedSpecials);
        EXPECT_EQ(engine::Files::Exists(BackupPath(0)), c.isBackedUp);
        EXPECT_EQ(ReadFile(GameDataPath()) != file.dump(), c.isRewritten);
        if (c.isBackedUp) {
            EXPECT_EQ(ReadFile(BackupPath(0)), file.dump());
            // Nothing of the old file survives here, not even the progress value and flags that
            // were readable, so the checks below do not apply.
            ExpectFreshDefaultFile();
            continue;
        }
        EXPECT_EQ(static_cast<int>(data.gameProgress), 3);
        EXPECT_TRUE(data.isFOS);
        EXPECT_TRUE(data.isFOC);
        if (c.stages > 0) {
            EXPECT_EQ(data.stageDatas[0].stars, 4);
        }
        if (c.tutorials > 0) {
            EXPECT_EQ(data.tutorialDatas[c.tutorials - 1].stars, 1);
        }
        // Looks at the slots added behind those from the file: with two stages missing, these are
        // the last two. For a full or longer list the loop has nothing to do.
        for (size_t i = std::max<size_t>(c.stages, 1); i < data.stageDatas.size(); ++i)
            EXPECT_EQ(data.stageDatas[i].stars, 0);
        // The next write keeps every slot, the carried ones included.
        Store().SetStageDefeatInfomation(1, 5.0f);
        EXPECT_EQ(RecordJson::ReadGameData(ReadFile(GameDataPath())).stageDatas.size(), c.loadedStages);
    }
}

TEST_F(UserDataTest, AnUnloadableFileGoesToTheLowestFreeBackupSlotAndSlot9IsReplacedLast) {
    struct Case {
        std::vector<int> taken;
        int expectedSlot;
    };
    // The lowest gap wins, not the slot after the highest: with 0 and 2 taken the backup goes to
    // 1, and with 1, 2 and 3 taken it goes to 0. Once all ten are taken, slot 9 is overwritten and
    // 0 to 8 stay.
    const Case cases[] = {
        {{}, 0}, {{0, 1}, 2}, {{0, 2}, 1}, {{1, 2, 3}, 0}, {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 9},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.taken));
        std::filesystem::remove_all(applicationData);
        // Each older backup has its own text, so one that was overwritten or moved to another slot
        // is noticed.
        for (int slot : c.taken) WriteFile(BackupPath(slot), "older backup " + std::to_string(slot));
        WriteFile(GameDataPath(), "{ damaged");
        Relaunch();
        ASSERT_NE(UserDataManager::Ins(), nullptr);
        EXPECT_EQ(ReadFile(BackupPath(c.expectedSlot)), "{ damaged");
        for (int slot : c.taken)
            if (slot != c.expectedSlot) {
                EXPECT_EQ(ReadFile(BackupPath(slot)), "older backup " + std::to_string(slot));
            }
        ExpectFreshDefaultFile();
    }
}

TEST_F(UserDataTest, DamagedFilesOfEveryKindAreBackedUpByteForByteAndReplaced) {
    // The fixed seed yields the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::string randomBytes(512, '\0');
    for (char& byte : randomBytes) byte = static_cast<char>(random() & 0xff);
    json wrongType = ProgressFile();
    wrongType["stageDatas"][3]["stars"] = "five";
    json nested = ProgressFile();
    nested["stageDatas"][3]["playSecond"] = {{"seconds", 10}};
    json fractional = ProgressFile();
    fractional["tutorialDatas"][0]["stars"] = 2.5;
    json huge = ProgressFile();
    // Valid JSON, but far beyond what an integer member can hold; it has to count as damage and
    // not be cut to the speed limit of 1000.
    huge["stageDatas"][0]["speedRecord"] = 1e30;
    json flagsAsText = ProgressFile();
    flagsAsText["isFOC"] = "false";
    std::string duplicate = ProgressFile().dump();
    // A json object cannot hold the same key twice, so the second member is inserted into the
    // text, right after the opening brace. The file then says isFOS is true first and false later.
    duplicate.insert(1, "\"isFOS\":true,");
    const std::string full = ProgressFile().dump();
    // The rows range from text that is no JSON at all to valid JSON with the wrong shape or type;
    // all of them must end in the same backup and the same defaults. The last row opens 100000
    // brackets, which would strain a parser that recurses once per level.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"not JSON", "this is not json"},
        {"random bytes", randomBytes},
        {"JSON null", "null"},
        {"an array", "[1, 2, 3]"},
        {"cut short", full.substr(0, full.size() / 2)},
        {"a string where a number belongs", wrongType.dump()},
        {"an object where a number belongs", nested.dump()},
        {"a fractional integer", fractional.dump()},
        {"a huge number", huge.dump()},
        {"a string where a flag belongs", flagsAsText.dump()},
        {"a member given twice", duplicate},
        {"a number outside 64 bits", R"({"gameProgress": 123456789012345678901234567890})"},
        {"nested far too deep", "{\"stageDatas\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(applicationData);
        WriteFile(GameDataPath(), content);
        Relaunch();
        // Called only for its effect: this is where the damaged file is read, backed up and
        // replaced.
        Store();
        EXPECT_EQ(ReadFile(BackupPath(0)), content);
        ExpectFreshDefaultFile();
        // The store has to stay usable after the replacement, so a clear is recorded and must
        // reach the new file.
        Store().SetStageClearInfomation(0, 3, 60.0f, 10);
        EXPECT_EQ(Store().GetStageStars(0), 3);
        EXPECT_EQ(ReadFile(GameDataPath()), StoreAsWritten());
    }
}

// One changed byte in any member name: the file is backed up byte for byte before it is rewritten, and
// everything else it holds is kept.
TEST_F(UserDataTest, ADamagedMemberNameKeepsTheRestAndBacksTheFileUp) {
    // Every value checked below differs from its default, so a lost member shows up as 0 or false.
    json progress = ProgressFile();
    progress["gameProgress"] = 3;
    progress["stageDatas"][7] = Slot(4, 300, 200, 15);
    progress["tutorialDatas"][1] = Slot(5, 90, 60, 10);
    progress["specialDatas"][0] = Slot(2, 50, 40, 12);
    progress["isFOC"] = true;
    const std::string names[] = {"gameProgress", "stageDatas",  "tutorialDatas", "specialDatas", "isFOS",
                                 "isFOC",        "stars",       "playSecond",    "clearSecond",  "speedRecord"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string text = progress.dump();
        // The quotes make the search match a whole name. Flipping the lowest bit of its middle
        // character keeps the JSON valid but makes the name unknown: isFOC becomes isGOC.
        const size_t at = text.find("\"" + name + "\"");
        ASSERT_NE(at, std::string::npos);
        // The first occurrence; the compact layout sorts the members, so a slot member's is in the special slot.
        text[at + 1 + name.size() / 2] ^= 0x01;
        std::filesystem::remove_all(applicationData);
        WriteFile(GameDataPath(), text);
        Relaunch();
        Store();
        EXPECT_EQ(ReadFile(BackupPath(0)), text);
        EXPECT_EQ(ReadFile(GameDataPath()), StoreAsWritten()) << "rewritten whole once backed up";
        const bool isList = name == "stageDatas" || name == "tutorialDatas" || name == "specialDatas";
        // Stage 7 loses its stars only when the name of the whole list is damaged. A damaged
        // \"stars\" hits just the one special slot, which is why only the special check below
        // names both.
        EXPECT_EQ(Store().GetStageStars(7), name == "stageDatas" ? 0 : 4);
        EXPECT_EQ(Store().GetStageStars(1, TrackType::Tutorial), name == "tutorialDatas" ? 0 : 5);
        EXPECT_EQ(Store().GetStageStars(0, TrackType::Special), name == "specialDatas" || name == "stars" ? 0 : 2);
        EXPECT_EQ(Store().IsFOC(), name != "isFOC");
        EXPECT_EQ(static_cast<int>(Store().GameProgress()), name == "gameProgress" ? 0 : 3);
        // A lost list comes back at full length; isList only chooses the message shown on failure.
        EXPECT_EQ(Store().Data().stageDatas.size(), 50u) << (isList ? "a lost list starts fresh" : "");
    }
}

TEST_F(UserDataTest, WithoutAnApplicationDataFolderTheBackupGoesNextToTheFile) {
    // A plain file takes the folder's place, so the folder can be neither used nor created and the
    // store has to fall back to the progress file's own folder.
    std::filesystem::remove_all(applicationData);
    WriteFile(applicationData, "a file where the folder should be");
    WriteFile(GameDataPath(), "{ damaged");
    Store();
    EXPECT_EQ(ReadFile(persistent / "GameData_BackUp_0.json"), "{ damaged");
    ExpectFreshDefaultFile();
}

TEST_F(UserDataTest, WhenNoBackupCanBeMadeTheDamagedFileIsNeverOverwritten) {
    std::filesystem::remove_all(applicationData);
    WriteFile(applicationData, "a file where the folder should be");
    // A directory under the fallback name blocks the second place too, so neither location can
    // take the backup.
    std::filesystem::create_directories(persistent / "GameData_BackUp_0.json");
    WriteFile(GameDataPath(), "{ damaged");
    // Capturing starts before the first Store() call so that messages from the load are caught
    // along with those from the updates.
    testing::internal::CaptureStderr();
    Store().SetStageClearInfomation(2, 4, 30.0f, 12);
    Store().ResetAllUserData();
    // The reset has cleared the stars, so the clear is repeated to show that the record in memory
    // still accepts updates while the file stays as it was.
    Store().SetStageClearInfomation(2, 4, 30.0f, 12);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile(GameDataPath()), "{ damaged");
    EXPECT_EQ(Store().GetStageStars(2), 4) << "the game goes on with a usable record";
    EXPECT_THAT(errors, testing::HasSubstr("no backup"));
}

TEST_F(UserDataTest, ClearsKeepTheBestResultAndFixTheClearTimeAtTheFirstClear) {
    Store().SetStageDefeatInfomation(7, 50.0f);
    Store().SetStageDefeatInfomation(7, 40.0f);
    // Defeats add play time, but the clear time stays 0 until the first clear.
    EXPECT_EQ(Store().GetStageClearMinutes(7), 0.0f);
    Store().SetStageClearInfomation(7, 3, 60.0f, 12);
    // The two defeats and the clear add up to 50 + 40 + 60 = 150 s, which is also fixed as the
    // clear time; 150 / 60 gives the 2.5 minutes below.
    EXPECT_EQ(Store().Data().stageDatas[7].playSecond, 150.0f);
    EXPECT_EQ(Store().Data().stageDatas[7].clearSecond, 150.0f);
    EXPECT_EQ(Store().GetStagePlayMinutes(7), 2.5f);
    EXPECT_EQ(Store().GetStageClearMinutes(7), 2.5f);
    EXPECT_EQ(Store().GetStageStars(7), 3);
    EXPECT_EQ(Store().GetSpeedRecord(7), 12);

    // Stars and speed record are kept as separate bests: this clear has fewer stars, so 3 stays,
    // but its speed of 15 replaces 12. The play time grows to 180 s while the clear time remains
    // 150 s.
    Store().SetStageClearInfomation(7, 2, 30.0f, 15);
    EXPECT_EQ(Store().Data().stageDatas[7].playSecond, 180.0f);
    EXPECT_EQ(Store().Data().stageDatas[7].clearSecond, 150.0f);
    EXPECT_EQ(Store().GetStageStars(7), 3);
    EXPECT_EQ(Store().GetSpeedRecord(7), 15);
    Store().SetStageClearInfomation(7, 5, 30.0f, 10);
    EXPECT_EQ(Store().GetStageStars(7), 5);
    EXPECT_EQ(Store().GetSpeedRecord(7), 15);

    Store().SetStageClearInfomation(2, 4, 20.0f, 10, TrackType::Tutorial);
    Store().SetStageClearInfomation(0, 1, 20.0f, 10, TrackType::Special);
    Store().SetStageClearInfomation(3, 2, 20.0f, 10, TrackType::Latency);
    EXPECT_EQ(Store().GetStageStars(2, TrackType::Tutorial), 4);
    EXPECT_EQ(Store().GetStageStars(0, TrackType::Special), 1);
    EXPECT_EQ(Store().GetStageStars(3), 2) << "the latency track type picks the stage slots";
    // Stage 2 is still empty although tutorial 2 was cleared, so the families do not share slots.
    EXPECT_EQ(Store().GetStageStars(2), 0);

    // A copy taken before the relaunch, so the comparison does not depend on the old store.
    // Comparing the written text covers all saved members at once.
    const GameData inMemory = Store().Data();
    Relaunch();
    EXPECT_EQ(RecordJson::Write(Store().Data()), RecordJson::Write(inMemory)) << "every update reached the file";
}

TEST_F(UserDataTest, EachUpdateWritesOnlyWhenItsRuleSaysSo) {
    struct Case {
        const char* name;
        std::function<void(UserDataManager&)> update;
        bool isWritten;
    };
    // A defeat inside the slots is written even when its time adds nothing. A number outside the
    // slots of its family changes and writes nothing. Progress flags are written only if at least
    // one of them is new: Latency is already set below, so Latency alone is skipped, while Latency
    // with Tutorial1 is written.
    const Case cases[] = {
        {"defeat with 0 s", [](auto& s) { s.SetStageDefeatInfomation(0, 0.0f); }, true},
        {"defeat with negative time", [](auto& s) { s.SetStageDefeatInfomation(0, -3.0f); }, true},
        {"defeat outside the slots", [](auto& s) { s.SetStageDefeatInfomation(stageTrackCount, 10.0f); }, false},
        {"defeat of the tutorial past the last", [](auto& s) { s.SetStageDefeatInfomation(tutorialTrackCount, 10.0f, TrackType::Tutorial); },
         false},
        {"clear of stage -1", [](auto& s) { s.SetStageClearInfomation(-1, 3, 10.0f, 10); }, false},
        {"clear of special 1", [](auto& s) { s.SetStageClearInfomation(1, 3, 10.0f, 10, TrackType::Special); }, false},
        {"flags already set", [](auto& s) { s.SetGameProgressIfNecessary(GameProgress::Latency); }, false},
        {"no flag", [](auto& s) { s.SetGameProgressIfNecessary(GameProgress::None); }, false},
        {"a new flag among set ones",
         [](auto& s) { s.SetGameProgressIfNecessary(GameProgress::Latency | GameProgress::Tutorial1); }, true},
        {"forced-open stages", [](auto& s) { s.SetForcedOpenStages(); }, true},
        {"forced-open characters", [](auto& s) { s.SetForcedOpenChars(); }, true},
        {"play time for all stages", [](auto& s) { s.AddPlayTimeAllStages(600.0f); }, true},
        {"reset", [](auto& s) { s.ResetAllUserData(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        // Gives each case a file on disk and two set flags to start from.
        Store().SetGameProgressIfNecessary(GameProgress::Latency | GameProgress::Tutorial0);
        const std::string before = StoreAsWritten();
        // The mark has to follow the setup, which writes the file itself, and precede the update
        // under test.
        MarkFile(GameDataPath());
        c.update(Store());
        EXPECT_EQ(WasRewritten(GameDataPath()), c.isWritten);
        if (c.isWritten) {
            EXPECT_EQ(ReadFile(GameDataPath()), StoreAsWritten());
        }
        if (!c.isWritten) {
            EXPECT_EQ(StoreAsWritten(), before);
        }
        // Makes the next relaunch start from defaults; otherwise the flags, switches and play time
        // of this case would carry over.
        std::filesystem::remove(GameDataPath());
    }
}

TEST_F(UserDataTest, ProgressFlagsAreAddedBitwise) {
    Store().SetGameProgressIfNecessary(GameProgress::Latency);
    Store().SetGameProgressIfNecessary(GameProgress::Tutorial0);
    // The two flags together give 3, so the second call added its bit and did not replace the
    // first.
    EXPECT_EQ(static_cast<int>(Store().GameProgress()), 3);
    EXPECT_TRUE(HasFlag(Store().GameProgress(), GameProgress::Latency));
    EXPECT_FALSE(HasFlag(Store().GameProgress(), GameProgress::Tutorial1));
    Store().SetForcedOpenStages();
    EXPECT_TRUE(Store().IsFOS());
    // The call is a switch: a second one turns the setting off again.
    Store().SetForcedOpenStages();
    EXPECT_FALSE(Store().IsFOS());
    Store().SetForcedOpenChars();
    EXPECT_TRUE(Store().IsFOC());
    Store().ResetAllUserData();
    EXPECT_EQ(Store().GameProgress(), GameProgress::None);
    EXPECT_FALSE(Store().IsFOC());
    ExpectFreshDefaultFile();
}

TEST_F(UserDataTest, PlayTimeNeverExceeds999Minutes) {
    // 40 × 2000 s would be 80000 s; the limit of 59940 s is reached with the 30th defeat.
    for (int i = 0; i < 40; ++i) Store().SetStageDefeatInfomation(4, 2000.0f);
    EXPECT_EQ(Store().Data().stageDatas[4].playSecond, UserDataManager::maxSeconds);
    // The first clear comes when the play time is already at its limit, so the clear time is fixed
    // at the limited value and not at 64940 s.
    Store().SetStageClearInfomation(4, 1, 5000.0f, 10);
    EXPECT_EQ(Store().Data().stageDatas[4].playSecond, UserDataManager::maxSeconds);
    EXPECT_EQ(Store().Data().stageDatas[4].clearSecond, UserDataManager::maxSeconds);
    EXPECT_EQ(Store().GetStagePlayMinutes(4), 999.0f);
    // Infinity must be ignored and not merely limited, or a single bad time would push the slot to
    // 999 minutes.
    Store().SetStageDefeatInfomation(5, std::numeric_limits<float>::infinity());
    Store().SetStageDefeatInfomation(5, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Store().Data().stageDatas[5].playSecond, 0.0f) << "times that are not numbers add nothing";

    Store().SetStageClearInfomation(6, 2, 10.0f, 10);
    Store().SetStageClearInfomation(0, 1, 10.0f, 10, TrackType::Tutorial);
    Store().SetStageDefeatInfomation(8, 59900.0f);
    // An uncleared stage gains 3 × 600 = 1800 s. Stage 8 starts at 59900 s and stops at the limit
    // in the first round. Special slot 0 is uncleared as well, yet it gains nothing.
    for (int i = 0; i < 3; ++i) Store().AddPlayTimeAllStages(600.0f);
    EXPECT_EQ(Store().Data().stageDatas[6].playSecond, 10.0f) << "cleared stages get no extra time";
    EXPECT_EQ(Store().Data().stageDatas[8].playSecond, UserDataManager::maxSeconds);
    EXPECT_EQ(Store().Data().stageDatas[0].playSecond, 1800.0f);
    EXPECT_EQ(Store().Data().tutorialDatas[0].playSecond, 10.0f);
    EXPECT_EQ(Store().Data().specialDatas[0].playSecond, 0.0f);
}

TEST_F(UserDataTest, StarTotalsCountStagesAndTutorialsOnly) {
    // The stage list is two slots longer than the track count, so slot 51 below is carried but
    // belongs to no track.
    json file = ProgressFile(52, 5, 1);
    file["stageDatas"][0] = Slot(5, 100, 50, 10);
    file["tutorialDatas"][1] = Slot(1, 10, 10, 10);
    file["specialDatas"][0] = Slot(5, 10, 10, 10);
    file["stageDatas"][51] = Slot(5, 10, 10, 10);
    WriteProgress(file);
    // The remembered totals stay 0 until the first count, even though the loaded file already
    // holds stars.
    EXPECT_EQ(Store().LastCheckGreenStars(), 0);
    // Starting at -1 shows that the call sets both results.
    int green = -1;
    int yellow = -1;
    Store().GetAllStarsCount(green, yellow);
    // The first star of a slot counts as green and the others as yellow. Stage 0 with 5 stars
    // gives 1 and 4, tutorial 1 with one star gives 1 and 0. Stage slot 51 and the special slot
    // have 5 stars each and are left out.
    EXPECT_EQ(green, 2);
    EXPECT_EQ(yellow, 4);
    EXPECT_EQ(Store().LastCheckGreenStars(), 2);
    EXPECT_EQ(Store().LastCheckYellowStars(), 4);

    for (int i = 0; i < stageTrackCount; ++i) Store().SetStageClearInfomation(i, 5, 1.0f, 10);
    for (int i = 0; i < tutorialTrackCount; ++i) Store().SetStageClearInfomation(i, 5, 1.0f, 10, TrackType::Tutorial);
    EXPECT_EQ(Store().LastCheckYellowStars(), 4) << "the totals are those of the latest count";
    Store().GetAllStarsCount(green, yellow);
    // With 5 stars in each counted slot, there is one green star and four yellow ones per slot.
    EXPECT_EQ(green, Store().AllSlotCount());
    EXPECT_EQ(yellow, 4 * Store().AllSlotCount());
}

TEST_F(UserDataTest, QueriesOutsideTheSlotsGiveZero) {
    // The last slot of each family is inside; the one past it and -1 are outside.
    Store().SetStageClearInfomation(stageTrackCount - 1, 3, 60.0f, 20);
    Store().SetStageClearInfomation(tutorialTrackCount - 1, 3, 60.0f, 20, TrackType::Tutorial);
    EXPECT_EQ(Store().GetStageStars(stageTrackCount - 1), 3);
    EXPECT_EQ(Store().GetStageStars(tutorialTrackCount - 1, TrackType::Tutorial), 3);
    // The last stage and tutorial slots now hold stars, times and a speed record, so a query one
    // past the end that fell back to the last slot would return them instead of zero.
    for (const auto& [number, type] : std::vector<std::pair<int, TrackType>>{{-1, TrackType::Stage},
                                                                             {stageTrackCount, TrackType::Stage},
                                                                             {tutorialTrackCount, TrackType::Tutorial},
                                                                             {specialTrackCount, TrackType::Special}}) {
        EXPECT_EQ(Store().GetStageStars(number, type), 0);
        EXPECT_EQ(Store().GetSpeedRecord(number, type), 0);
        EXPECT_EQ(Store().GetStagePlayMinutes(number, type), 0.0f);
        EXPECT_EQ(Store().GetStageClearMinutes(number, type), 0.0f);
    }
}

TEST_F(UserDataTest, AFailedWriteKeepsTheOldFileAndTheRecordAndIsReportedOnce) {
    Store().SetStageClearInfomation(1, 2, 30.0f, 10);
    const std::string before = ReadFile(GameDataPath());
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the store can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Too small for the progress file. Only the soft limit is lowered, so the process may raise it
    // again afterwards.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    testing::internal::CaptureStderr();
    Store().SetStageClearInfomation(1, 4, 30.0f, 10);
    Store().SetStageDefeatInfomation(2, 10.0f);
    const std::string errors = testing::internal::GetCapturedStderr();
    // The limit and the signal setting apply to the whole process, so both are put back before the
    // checks and before any further write.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    // The earlier file has to survive whole, with no half-written content, while the record in
    // memory already has the new 4 stars.
    EXPECT_EQ(ReadFile(GameDataPath()), before);
    EXPECT_EQ(Store().GetStageStars(1), 4);
    size_t reports = 0;
    for (size_t at = errors.find("could not write"); at != std::string::npos; at = errors.find("could not write", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << errors;
    // The next update after the failure writes the complete record, so the changes that could not
    // be saved earlier reach the file too.
    Store().SetStageDefeatInfomation(2, 10.0f);
    EXPECT_EQ(ReadFile(GameDataPath()), StoreAsWritten());
}
