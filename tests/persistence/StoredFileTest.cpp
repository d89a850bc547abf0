#include "PersistenceFixture.h"

#include "persistence/SettingManager.h"
#include "persistence/UserDataManager.h"

#include <filesystem>

// Temporary files left beside the stores' files by a kill mid-write are gone once the stores start, and the
// files themselves read as they were.
TEST_F(PersistenceTest, StoresRemoveTheTemporariesOfCutOffWritesAtStart) {
    orbeat::UserDataManager::Ins()->SetStageClearInfomation(4, 3, 50.0f, 10);
    orbeat::SettingManager::Ins();
    Relaunch();
    const char* stale[] = {".GameData.json.q8Rk2P", ".SettingData.json.0aZb1Y"};
    for (const char* name : stale) ASSERT_TRUE(engine::Files::WriteAllText(persistent / name, "{\"stageDa"));
    ASSERT_TRUE(engine::Files::WriteAllText(persistent / ".notes.txt.q8Rk2P", "the player's own"));

    EXPECT_EQ(orbeat::UserDataManager::Ins()->GetStageStars(4), 3);
    orbeat::SettingManager::Ins();
    for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(persistent / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(persistent / ".notes.txt.q8Rk2P"));
    EXPECT_TRUE(std::filesystem::exists(persistent / "GameData.json"));
    EXPECT_TRUE(std::filesystem::exists(persistent / "SettingData.json"));
}
